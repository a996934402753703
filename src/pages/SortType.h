#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

namespace orvane {

// The six orders of the album grid: by name, by date added and by release date, each in a
// first direction and its reverse.
enum class SortType
{
    name,
    nameReverse,
    dateAdd,
    dateAddReverse,
    dateRelease,
    dateReleaseReverse,
};

namespace sorttype {

inline constexpr std::array<SortType, 6> allCases{
    SortType::name,           SortType::nameReverse, SortType::dateAdd,
    SortType::dateAddReverse, SortType::dateRelease, SortType::dateReleaseReverse,
};

QString rawValue(SortType type);
// Only the six raw values, matched exactly: letter case and suffix count.
std::optional<SortType> fromRawValue(QStringView text);

// The order after the viewer chose the menu row of `primary` and `reverse`: the same row again
// flips its direction, any other row starts at its first order.
SortType switched(SortType current, SortType primary, SortType reverse);

// One row of the sort menu: its symbol, the string-table key of its label and its two orders.
struct SortMenuRow
{
    const char* symbol;
    const char* labelKey;
    SortType first;
    SortType second;
};

inline constexpr std::array<SortMenuRow, 3> menuRows{
    SortMenuRow{"character.textbox", "按名称", SortType::name, SortType::nameReverse},
    SortMenuRow{"calendar", "按添加日期", SortType::dateAdd, SortType::dateAddReverse},
    SortMenuRow{"calendar.badge.clock", "按发布日期", SortType::dateRelease, SortType::dateReleaseReverse},
};

// "arrow.up" on the row of the current first order, "arrow.down" on the row of the current
// second order, nothing on the other rows.
QString arrowSymbol(const SortMenuRow& row, SortType current);

} // namespace sorttype

// Hashes the raw value's text, as equality goes by it.
size_t qHash(SortType type, size_t seed = 0);

} // namespace orvane
