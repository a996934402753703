#pragma once

namespace orvane {

class RootTabs;
class RouteDestinations;

// The live-TV page as a page module: the page of the live tab, and the page a LiveTVPageArgs
// route value opens, over the material background.
void registerLiveTVPages(RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
