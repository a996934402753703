// The QML modules the shell's views import, linked in statically as in the app. Imported once
// for the whole program, so the view tests batch with the rest.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orvane_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orvane_ComponentsPlugin)
