#pragma once

#include "settings/AppearancesSettings.h"
#include "shell/QmlShared.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// The appearance settings the pages read (scroll bars, loading animation, card effect), as
// a QML singleton of Orvane.Pages: the store's own library sits below QML.
struct AppearancesSettingsForPages
{
    Q_GADGET
    QML_FOREIGN(orvane::AppearancesSettings)
    QML_NAMED_ELEMENT(AppearancesSettings)
    QML_SINGLETON

public:
    static AppearancesSettings* create(QQmlEngine*, QJSEngine*)
    {
        return qmlShared(AppearancesSettings::shared());
    }
};

} // namespace orvane
