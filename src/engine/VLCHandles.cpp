/*
 * Ties each libvlc handle type to its matching release call, which the smart pointers make when
 * the last owner lets go.
 */
#include "engine/VLCHandles.h"

#include <vlc/vlc.h>

namespace orvane {

void VLCInstanceRelease::operator()(libvlc_instance_t* instance) const
{
    libvlc_release(instance);
}

void VLCMediaPlayerRelease::operator()(libvlc_media_player_t* player) const
{
    libvlc_media_player_release(player);
}

void VLCMediaRelease::operator()(libvlc_media_t* media) const
{
    libvlc_media_release(media);
}

VLCMedia adoptVLCMedia(libvlc_media_t* media)
{
    // Unlike a unique_ptr, a shared_ptr built from null with a deleter still calls that deleter,
    // so null is turned away here.
    if (!media)
        return {};
    return VLCMedia(media, VLCMediaRelease());
}

} // namespace orvane
