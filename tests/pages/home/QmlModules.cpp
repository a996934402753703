// The QML modules the home page imports, linked in statically as in the app.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orvane_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ComponentsPlugin)
