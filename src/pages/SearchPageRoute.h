#pragma once

namespace orvane {

class RouteDestinations;

// A SearchPageArgs opens a fresh search page over the material background.
void registerSearchPageRoute(RouteDestinations& routes);

} // namespace orvane
