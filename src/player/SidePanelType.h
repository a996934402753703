#pragma once

#include <QString>

#include <optional>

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

// The page with that case name ("playlist"); nothing for any other text.
inline std::optional<SidePanelType> sidePanelTypeFromName(const QString& name)
{
    static constexpr struct
    {
        const char* name;
        SidePanelType type;
    } pages[] = {{"subtitle", SidePanelType::subtitle},
                 {"audio", SidePanelType::audio},
                 {"video", SidePanelType::video},
                 {"track", SidePanelType::track},
                 {"playlist", SidePanelType::playlist}};
    for (const auto& page : pages) {
        if (name == QLatin1String(page.name))
            return page.type;
    }
    return std::nullopt;
}

} // namespace orvane
