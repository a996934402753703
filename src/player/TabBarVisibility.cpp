/*
 * Holds one unowned pointer that starts null; installing another instance replaces it, and
 * destroying the replaced one leaves the newer installed.
 */
#include "player/TabBarVisibility.h"

namespace orvane {

namespace {
TabBarVisibility*& installed()
{
    static TabBarVisibility* visibility = nullptr;
    return visibility;
}
} // namespace

TabBarVisibility::~TabBarVisibility()
{
    if (installed() == this)
        installed() = nullptr;
}

TabBarVisibility* TabBarVisibility::shared()
{
    return installed();
}

void TabBarVisibility::installShared(TabBarVisibility* visibility)
{
    installed() = visibility;
}

} // namespace orvane
