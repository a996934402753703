#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// One library or collection as the home page lists it.
struct ORVXAlbumModel
{
    std::optional<QString> id;
    std::optional<QString> url;
    std::optional<QString> title;
    // The collection type as the server names it ("movies", "tvshows", "music"...).
    std::optional<QString> type;
    // The library's picture, an image URL.
    std::optional<QString> backdrop;

    std::optional<QString> ID() const { return id; }
};

void to_json(nlohmann::ordered_json& json, const ORVXAlbumModel& album);
void from_json(const nlohmann::ordered_json& json, ORVXAlbumModel& album);

} // namespace orvane
