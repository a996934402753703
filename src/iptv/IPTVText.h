#pragma once

#include "shell/StringTable.h"

namespace orvane {

// A shown text of the live-TV screens, by its key in the app's string table.
inline QString iptvText(const char* key)
{
    return StringTable::shared().text(QString::fromUtf8(key));
}

} // namespace orvane
