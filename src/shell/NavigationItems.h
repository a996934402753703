#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The navigation items as QML lists them: each case's raw value and emoji icon, in
// declaration order.
class NavigationItems : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Maps with "rawValue" and "icon".
    Q_PROPERTY(QVariantList allCases READ allCases CONSTANT)

public:
    using QObject::QObject;

    static QVariantList allCases();
};

} // namespace orvane
