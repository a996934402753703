/*
 * Passes page navigation on through two weak links: the free functions check that the navigator
 * still lives, and its methods check that the router does. A call through a broken link is dropped
 * silently.
 */
#include "shell/Navigator.h"

#include "shell/RouterHolder.h"

namespace orvane {

Navigator::Navigator(RouterHolder* target)
    : target_(target)
{}

void Navigator::navigate(const QVariant& route)
{
    if (target_)
        target_->navigate(route);
}

void Navigator::back()
{
    if (target_)
        target_->back();
}

void navigate(const WeakRef<Navigator>& navigator, const QVariant& route)
{
    if (Navigator* target = navigator.value())
        target->navigate(route);
}

void back(const WeakRef<Navigator>& navigator)
{
    if (Navigator* target = navigator.value())
        target->back();
}

} // namespace orvane

#include "moc_Navigator.cpp"
