#pragma once

#include <QVariant>

namespace orvane {

// A selectable entry of a list: the entry itself and whether it is chosen.
struct PlayerMediaSelectItemModel
{
    bool isSelected = false;
    QVariant item;
};

} // namespace orvane
