#pragma once

#include <span>

namespace orvane {

class RootTabs;
class RouteDestinations;

// What a page module adds to the shell at start-up: the pages of its root tabs and the pages
// of the route values it opens. The shell never links the pages; the app hands each module's
// registration to registerPageModules().
using PageModule = void (*)(RootTabs& tabs, RouteDestinations& routes);

// Runs the registrations in order: a later module's page for the same tab or route type
// replaces an earlier one, so a real page takes over from a placeholder registered first.
void registerPageModules(std::span<const PageModule> modules, RootTabs& tabs, RouteDestinations& routes);

} // namespace orvane
