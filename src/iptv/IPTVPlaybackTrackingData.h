#pragma once

#include "model/IPTVChannel.h"
#include "model/ORVXMediaPlaybackTrackingData.h"

#include <memory>

namespace orvane {

// A channel as the player's tracking data: the channel's id as the item id and a media
// record with its shown name and category.
struct IPTVPlaybackTrackingData : ORVXMediaPlaybackTrackingData
{
    explicit IPTVPlaybackTrackingData(std::shared_ptr<IPTVChannel> channel);

    std::shared_ptr<IPTVChannel> channel;
};

} // namespace orvane
