/*
 * Answers each lookup from one constant table that pairs an item with its raw text and icon.
 * Lookups by item index the table directly, while the lookup by text scans it, so both directions
 * agree by construction.
 */
#include "shell/NavigationItem.h"

#include <array>

namespace orvane::navigationitem {

namespace {
struct Row
{
    NavigationItem item;
    const char* rawValue;
    const char* icon;
};

// UTF-8 texts.
constexpr std::array<Row, 10> rows{{
    {NavigationItem::home, "\u4e3b\u9875", "\U0001F33A"},
    {NavigationItem::search, "search", "\U0001F50D"},
    {NavigationItem::star, "favorites", "\U0001F497"},
    {NavigationItem::history, "history", "\U0001F9ED"},
    {NavigationItem::liveTV, "\u76f4\u64ad", "\U0001F4FA"},
    {NavigationItem::drive, "cloud_drive", "\U0001F4BF"},
    {NavigationItem::web, "web", "\U0001F310"},
    {NavigationItem::account, "account", "\U0001F300"},
    {NavigationItem::setting, "settings", "\U0001F4E6"},
    {NavigationItem::download, "downloads", "\U0001F4E5"},
}};

// The item's number is the index, unchecked, so the rows must stay in the enum's declaration
// order: star is 2 and finds the third row.
const Row& rowOf(NavigationItem item)
{
    return rows[std::size_t(item)];
}
} // namespace

QList<NavigationItem> allCases()
{
    QList<NavigationItem> items;
    for (const Row& row : rows)
        items.append(row.item);
    return items;
}

QString rawValue(NavigationItem item)
{
    return QString::fromUtf8(rowOf(item).rawValue);
}

QString icon(NavigationItem item)
{
    return QString::fromUtf8(rowOf(item).icon);
}

// Compares the raw text, not the enumerator's name: "favorites" gives star, while "star" gives
// nothing.
std::optional<NavigationItem> fromRawValue(const QString& text)
{
    for (const Row& row : rows) {
        if (text == QString::fromUtf8(row.rawValue))
            return row.item;
    }
    return std::nullopt;
}

} // namespace orvane::navigationitem
