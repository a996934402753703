#pragma once

namespace orvane {

// The pages of the player's side panel.
enum class SidePanelType
{
    subtitle,
    audio,
    video,
    track,
    playlist,
};

} // namespace orvane
