/*
 * Finds a glyph by a binary search over the name table, which must therefore stay sorted by the
 * same byte order the comparison uses.
 */
#include "icons/Icons.h"

#include "icons/IconRows.h"

#include <algorithm>

namespace orvane {

std::optional<QString> Icons::named(QStringView name)
{
    // Names are ASCII: anything else is no name of the table.
    std::string key;
    key.reserve(size_t(name.size()));
    for (const QChar character : name) {
        if (character.unicode() > 0x7f)
            return std::nullopt;
        key.push_back(char(character.unicode()));
    }
    const auto row =
        std::lower_bound(iconRows.begin(), iconRows.end(), key,
                         [](const IconRow& entry, const std::string& wanted) { return entry.name < wanted; });
    // The search gives the first name not below the key, which may be a different one.
    if (row == iconRows.end() || row->name != key)
        return std::nullopt;
    // A code point above 0xFFFF becomes two UTF-16 units.
    return QString::fromUcs4(&row->codePoint, 1);
}

} // namespace orvane
