/*
 * Fills the player's tracking data from a channel's id, shown name and category; the channel must
 * not be null, as it is dereferenced at once.
 */
#include "iptv/IPTVPlaybackTrackingData.h"

namespace orvane {

IPTVPlaybackTrackingData::IPTVPlaybackTrackingData(std::shared_ptr<IPTVChannel> channel_)
    : channel(std::move(channel_))
{
    mediaId = channel->id;
    ORVXMediaModel model;
    model.id = channel->id;
    model.title = channel->displayName();
    model.overview = QStringLiteral("IPTV频道: ") + channel->effectiveCategory();
    media = std::move(model);
}

} // namespace orvane
