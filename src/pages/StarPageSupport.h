#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What the favourites page's QML asks of C++: the store's favourites load.
class StarPageSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Loads the favourites again through the shared store; returns at once.
    Q_INVOKABLE static void reload();
};

} // namespace orvane
