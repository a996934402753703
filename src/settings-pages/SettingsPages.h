#pragma once

namespace orvane {

class RootTabs;
class RouteDestinations;

// Makes the settings list the settings tab's root page and gives the settings route value
// its pages.
void registerSettingsPages(RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
