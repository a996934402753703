#pragma once

#include "engine/ORVXSeekableRangeModel.h"

#include <mpv/client.h>

namespace orvane {

class ORVXMPVHelper
{
public:
    // The ranges of a "demuxer-cache-state" map: the first "seekable-ranges" entry whose
    // value is an array; in each element only double "start" and "end" count. Anything
    // else (a missing key, another value kind, no map at all) gives no ranges, never a
    // failure.
    static ORVXSeekableRangeList getSeekableRanges(const mpv_node* node);
};

} // namespace orvane
