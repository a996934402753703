#pragma once

#include "model/ORVXAlbumModel.h"
#include "model/ORVXMediaModel.h"

#include <QList>
#include <QMap>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The lists the pages show for one media server, held as one JSON document. A new
// snapshot holds empty lists; a designated initialiser with std::nullopt leaves a field
// holding nothing, which is then not written.
struct ORVXDataSourceModelV2
{
    using MediaList = QList<ORVXMediaModel>;
    // Keyed by a library, series or season id.
    using MediaListMap = QMap<QString, MediaList>;

    std::optional<QList<ORVXAlbumModel>> albums = QList<ORVXAlbumModel>{};
    std::optional<MediaList> resume = MediaList{};
    std::optional<MediaList> favorites = MediaList{};
    std::optional<MediaList> recommendations = MediaList{};
    // Library id to the library's items.
    std::optional<MediaListMap> albumMedias = MediaListMap{};
    // Series id to the series' seasons.
    std::optional<MediaListMap> seriesSeasons = MediaListMap{};
    // Season id to the season's episodes.
    std::optional<MediaListMap> seasonEpisodes = MediaListMap{};
    // Library id to the library's latest items.
    std::optional<MediaListMap> albumLatestMedias = MediaListMap{};
};

// Reading never leaves a field holding nothing: an absent or null key gives an empty
// list or map.
void to_json(nlohmann::ordered_json& json, const ORVXDataSourceModelV2& snapshot);
void from_json(const nlohmann::ordered_json& json, ORVXDataSourceModelV2& snapshot);

} // namespace orvane
