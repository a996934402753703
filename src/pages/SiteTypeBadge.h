#pragma once

#include "components/SiteItem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The badge the site editor shows for a site's type: the site card's picture and colour of
// that type, Emby's for a site without a known type.
class SiteTypeBadge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `rawType` is the stored type text ("emby", "189cloud", ...).
    Q_INVOKABLE static orvane::SiteItem badge(const QString& rawType);
};

} // namespace orvane
