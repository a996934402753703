#pragma once

#include "shell/RootTab.h"

#include <QString>

namespace orvane {

// One tab of the older tab bar: its tab, title and icon name.
struct BottomTabItem
{
    RootTab id;
    QString title;
    QString icon;
};

} // namespace orvane
