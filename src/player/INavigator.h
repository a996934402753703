#pragma once

#include <QVariant>

#include <memory>

namespace orvane {

// One navigation stack as the code below the shell sees it: the play launchers, deep links
// and the remote's Menu button move between pages through it.
class INavigator
{
public:
    virtual ~INavigator() = default;

    // Pushes one route value. Over the player it takes the player's place instead: the
    // player's play ends first, as with Back, and Back from the new page goes to the page
    // under the player.
    virtual void navigate(const QVariant& route) = 0;
    // Pops one page; on the stack's root page it leaves the application.
    virtual void back() = 0;

protected:
    INavigator() = default;
    INavigator(const INavigator&) = default;
    INavigator& operator=(const INavigator&) = default;
};

// The navigator of the stack shown last: empty until a stack is shown, never cleared after.
// Read and written on the GUI thread only.
std::shared_ptr<INavigator> currentNavigator();
void setCurrentNavigator(std::shared_ptr<INavigator> navigator);

} // namespace orvane
