#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The root navigation items: what the store's active item and page-loaded flags speak of.
// Each has a raw text (its identity) and a one-character emoji icon.
enum class NavigationItem
{
    home,
    search,
    star,
    history,
    liveTV,
    drive,
    web,
    account,
    setting,
    download,
};

namespace navigationitem {
// Every item in declaration order.
QList<NavigationItem> allCases();
QString rawValue(NavigationItem item);
QString icon(NavigationItem item);
// Exact match of a raw text; nothing for any other text.
std::optional<NavigationItem> fromRawValue(const QString& rawValue);
} // namespace navigationitem

} // namespace orvane
