#pragma once

#include <span>
#include <string_view>

namespace orvane {

// One entry of the icon glyph table.
struct IconRow
{
    std::string_view name;
    char32_t codePoint;
};

// The whole table, sorted by name (generated). Icons::named() searches it; apart from that
// only the table's own tests read it whole.
extern const std::span<const IconRow> iconRows;

} // namespace orvane
