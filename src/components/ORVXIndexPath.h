#pragma once

namespace orvane {

// A place in a sectioned list: the section, then the item (or row) within it.
struct ORVXIndexPath
{
    int section = 0;
    int item = 0;

    friend bool operator==(const ORVXIndexPath&, const ORVXIndexPath&) = default;
};

} // namespace orvane
