#pragma once

namespace orvane {

// Hide and show requests for the root tab bar, from the player page and the settings list.
// The shell's tab-bar state implements it and installs itself; with none installed the
// requests go nowhere.
class TabBarVisibility
{
public:
    // Forgets the installed instance when it is this one.
    virtual ~TabBarVisibility();

    // Writes only when the value changes, so observers are not woken for nothing.
    virtual void setVisible(bool visible) = 0;

    // The installed instance, or null. Not owned. GUI thread only.
    static TabBarVisibility* shared();
    static void installShared(TabBarVisibility* visibility);

protected:
    TabBarVisibility() = default;
    TabBarVisibility(const TabBarVisibility&) = delete;
    TabBarVisibility& operator=(const TabBarVisibility&) = delete;
};

} // namespace orvane
