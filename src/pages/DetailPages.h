#pragma once

namespace orvane {

class RouteDestinations;

// The media detail page for an item (a MediaItem or the record itself) and the season page
// for a SeasonPageArgs, each over the material background.
void registerDetailPages(RouteDestinations& routes);

} // namespace orvane
