/*
 * Exposes the settings stores to QML without adding anything to the stores' own classes. Each
 * gadget struct names one store as its foreign type, and its static create() answers the engine's
 * request for the singleton. Each create() passes on the store's shared() instance, so a page
 * edits the same object that C++ code reads.
 */
#pragma once

#include "settings/AppearancesSettings.h"
#include "settings/AudioSettings.h"
#include "settings/CloudSyncSettings.h"
#include "settings/OtherSettings.h"
#include "settings/VideoSettings.h"
#include "shell/QmlShared.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// The stores the pages edit, as QML singletons of Orvane.Settings: the stores' own library
// sits below QML.
struct OtherSettingsForQml
{
    // A gadget's meta-object is enough to carry the registration macros, so the struct need not be
    // a QObject.
    Q_GADGET
    QML_FOREIGN(orvane::OtherSettings)
    QML_NAMED_ELEMENT(OtherSettings)
    QML_SINGLETON

public:
    // Both parameters are unnamed because the same store is returned whichever engine asks.
    static OtherSettings* create(QQmlEngine*, QJSEngine*) { return qmlShared(OtherSettings::shared()); }
};

struct VideoSettingsForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::VideoSettings)
    QML_NAMED_ELEMENT(VideoSettings)
    QML_SINGLETON

public:
    static VideoSettings* create(QQmlEngine*, QJSEngine*) { return qmlShared(VideoSettings::shared()); }
};

struct AudioSettingsForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::AudioSettings)
    QML_NAMED_ELEMENT(AudioSettings)
    QML_SINGLETON

public:
    static AudioSettings* create(QQmlEngine*, QJSEngine*) { return qmlShared(AudioSettings::shared()); }
};

struct AppearancesSettingsForQml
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

struct CloudSyncSettingsForQml
{
    Q_GADGET
    QML_FOREIGN(orvane::CloudSyncSettings)
    QML_NAMED_ELEMENT(CloudSyncSettings)
    QML_SINGLETON

public:
    static CloudSyncSettings* create(QQmlEngine*, QJSEngine*)
    {
        return qmlShared(CloudSyncSettings::shared());
    }
};

} // namespace orvane
