#include "ContentPages.h"

#include "pages/DetailPages.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerContentPages(RootTabs&, RouteDestinations& routes)
{
    // Each page registers its tab or its route value here as it lands.
    registerDetailPages(routes);
}

} // namespace orvane
