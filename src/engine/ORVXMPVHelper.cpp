/*
 * Copies the seekable ranges out of a libmpv node tree into plain values: getSeekableRanges()
 * finds the array, rangeFrom() converts each element, and the node is only read, never freed here.
 */
#include "engine/ORVXMPVHelper.h"

#include <cstring>

namespace orvane {

namespace {

ORVXSeekableRangeModel rangeFrom(const mpv_node& element)
{
    ORVXSeekableRangeModel range;
    if (element.format != MPV_FORMAT_NODE_MAP || !element.u.list)
        return range;
    const mpv_node_list& fields = *element.u.list;
    for (int i = 0; i < fields.num; ++i) {
        const mpv_node& value = fields.values[i];
        // The format is checked before the union is read: u.double_ is the valid member only for
        // MPV_FORMAT_DOUBLE.
        if (value.format != MPV_FORMAT_DOUBLE || !fields.keys || !fields.keys[i])
            continue;
        if (std::strcmp(fields.keys[i], "start") == 0)
            range.start = value.u.double_;
        else if (std::strcmp(fields.keys[i], "end") == 0)
            range.end = value.u.double_;
    }
    return range;
}

} // namespace

ORVXSeekableRangeList ORVXMPVHelper::getSeekableRanges(const mpv_node* node)
{
    ORVXSeekableRangeList ranges;
    if (!node || node->format != MPV_FORMAT_NODE_MAP || !node->u.list)
        return ranges;
    const mpv_node_list& map = *node->u.list;
    for (int i = 0; i < map.num; ++i) {
        const mpv_node& value = map.values[i];
        if (!map.keys || !map.keys[i] || std::strcmp(map.keys[i], "seekable-ranges") != 0)
            continue;
        if (value.format != MPV_FORMAT_NODE_ARRAY || !value.u.list)
            continue;
        // Keeps the array's order and length: an element that is no map still adds a range with
        // its default values, so three elements give three ranges.
        for (int j = 0; j < value.u.list->num; ++j)
            ranges.append(rangeFrom(value.u.list->values[j]));
        break;
    }
    return ranges;
}

} // namespace orvane
