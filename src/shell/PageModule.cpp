/*
 * Calls each module's registration with the same two tables, in span order.
 */
#include "shell/PageModule.h"

namespace orvane {

void registerPageModules(std::span<const PageModule> modules, RootTabs& tabs, RouteDestinations& routes)
{
    for (PageModule module : modules)
        module(tabs, routes);
}

} // namespace orvane
