#pragma once

namespace orvane {

class RouteDestinations;

// The album page for an AlbumPageArgs (also wrapped in a RouteArg), over the material
// background.
void registerAlbumPage(RouteDestinations& routes);

} // namespace orvane
