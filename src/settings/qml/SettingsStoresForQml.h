#pragma once

#include "settings/OtherSettings.h"
#include "shell/QmlShared.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// The stores the pages edit, as QML singletons of Orvane.Settings: the stores' own library
// sits below QML.
struct OtherSettingsForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::OtherSettings)
    QML_NAMED_ELEMENT(OtherSettings)
    QML_SINGLETON

public:
    static OtherSettings* create(QQmlEngine*, QJSEngine*) { return qmlShared(OtherSettings::shared()); }
};

} // namespace orvane
