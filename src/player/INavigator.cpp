/*
 * Holds the navigator last set in a function-local static, built on first use and shared by the
 * getter and the setter.
 */
#include "player/INavigator.h"

namespace orvane {

namespace {
std::shared_ptr<INavigator>& currentNavigatorSlot()
{
    static std::shared_ptr<INavigator> navigator;
    return navigator;
}
} // namespace

std::shared_ptr<INavigator> currentNavigator()
{
    return currentNavigatorSlot();
}

void setCurrentNavigator(std::shared_ptr<INavigator> navigator)
{
    currentNavigatorSlot() = std::move(navigator);
}

} // namespace orvane
