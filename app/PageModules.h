#pragma once

#include "shell/PageModule.h"

#include <span>

namespace orvane {

// The page modules of the app, in the order they register.
std::span<const PageModule> appPageModules();

// Stands in for every root tab's page until the module that builds it registers it.
void registerPlaceholderPages(RootTabs& tabs, RouteDestinations& routes);

// The full-screen player, opened by a typed address or by the play launchers.
void registerPlayerPage(RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
