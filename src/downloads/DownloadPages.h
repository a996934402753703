#pragma once

namespace orvane {

class RootTabs;
class RouteDestinations;

// The download page as a page module: the page of the download tab, and the page a
// DownloadPageArgs route value opens, over the material background.
void registerDownloadPages(RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
