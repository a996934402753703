#pragma once

namespace orvane {

class RootTabs;
class RouteDestinations;

// The page module of the content pages: the home, favourites, history and search tabs and
// the destinations a card opens.
void registerContentPages(RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
