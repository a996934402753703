/*
 * Builds a new shared IPTVChannel on each call, with name and stream URL through its constructor
 * and five further fields by assignment.
 */
#include "iptv/M3UChannel.h"

#include "model/IPTVChannel.h"

namespace orvane {

std::shared_ptr<IPTVChannel> M3UChannel::toIPTVChannel() const
{
    auto channel = std::make_shared<IPTVChannel>(name, streamUrl);
    channel->logoUrl = logoUrl;
    channel->category = category;
    channel->tvgId = tvgId;
    channel->tvgName = tvgName;
    channel->groupTitle = groupTitle;
    return channel;
}

} // namespace orvane
