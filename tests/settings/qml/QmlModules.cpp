// The QML modules the pages import, linked in statically as in the app.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orvane_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_CorePlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_EnginePlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ServerPlugin)
