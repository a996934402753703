#pragma once

#include "model/ORVXMediaModel.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane {

// The playback-information answer of the media-server client, defined by that client.
struct ORVXEmbyPlaybackModel;

// What the player is handed so that it can report the playback of a media-server item.
// Not stored anywhere, so it has no JSON form.
struct ORVXMediaPlaybackTrackingData
{
    // The item id that playback reports name.
    std::optional<QString> mediaId;
    std::optional<ORVXMediaModel> media;
    std::shared_ptr<ORVXEmbyPlaybackModel> ref;
};

} // namespace orvane
