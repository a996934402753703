#pragma once

#include "core/platform/ORVXVolumeControlView.h"

namespace orvane {

// The system output volume as the player sees it, read from and written to the shared
// volume view host.
struct SystemSound
{
    static float volume() { return ORVXVolumeControlView::shared().volume(); }
    static void setVolume(float volume) { ORVXVolumeControlView::shared().setVolume(volume); }
};

} // namespace orvane
