// The QML modules the list pages import, linked in statically as in the app.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orvane_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ComponentsPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_PlayerPlugin)
