#include <QCoreApplication>
#pragma once


namespace orvane {

// A shown text of the live-TV screens, by its key in the app's string table.
inline QString iptvText(const char* key)
{
    return QCoreApplication::translate("Orvane", qUtf8Printable(QString::fromUtf8(key)));
}

} // namespace orvane
