#include "ContentPages.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerContentPages(RootTabs&, RouteDestinations&)
{
    // Each page registers its tab or its route value here as it lands.
}

} // namespace orvane
