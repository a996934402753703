/*
 * Finds the page for a route value by its type id and lets the registered builder make it, and
 * separately lists the pages to be made ahead.
 */
#include "shell/RouteDestinations.h"

#include "shell/RouteArg.h"

namespace orvane {

RouteDestinations& RouteDestinations::shared()
{
    static RouteDestinations table;
    return table;
}

void RouteDestinations::add(QMetaType type, Builder builder)
{
    rows_[type.id()] = std::move(builder);
}

void RouteDestinations::keepReady(const RoutePage& page)
{
    // A second row for a page replaces the first.
    keptReady_.removeIf([&](const RoutePage& kept) { return kept.component == page.component; });
    // A replaced page moves to the end of the list.
    keptReady_.append(page);
}

void RouteDestinations::clear()
{
    rows_.clear();
    keptReady_.clear();
}

std::optional<RoutePage> RouteDestinations::page(const QVariant& value) const
{
    // One wrapper is taken off, so the builder gets the inner value without source or ns.
    const QVariant& target =
        value.metaType() == QMetaType::fromType<RouteArg>() ? value.value<RouteArg>().data : value;
    const auto row = rows_.find(target.metaType().id());
    if (row == rows_.end())
        return std::nullopt;
    return row->second(target);
}

} // namespace orvane
