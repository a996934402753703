#pragma once

namespace orvane {

class RootTabs;
class RouteDestinations;

// The page module of the drive tab: the drive browser, with the add-drive dialog and the
// management page as its sheets.
void registerDrivePages(RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
