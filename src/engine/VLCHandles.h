#pragma once

#include <memory>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;

namespace orvane {

// libvlc's reference-counted handles, each released exactly once by its owner.
struct VLCInstanceRelease
{
    void operator()(libvlc_instance_t* instance) const;
};
struct VLCMediaPlayerRelease
{
    void operator()(libvlc_media_player_t* player) const;
};
struct VLCMediaRelease
{
    void operator()(libvlc_media_t* media) const;
};

using VLCInstance = std::unique_ptr<libvlc_instance_t, VLCInstanceRelease>;
using VLCMediaPlayer = std::unique_ptr<libvlc_media_player_t, VLCMediaPlayerRelease>;
// Media are shared between the engine and the calls that read them on libvlc's threads.
using VLCMedia = std::shared_ptr<libvlc_media_t>;

// Takes over one reference to `media` (none: an empty handle).
VLCMedia adoptVLCMedia(libvlc_media_t* media);

} // namespace orvane
