#include "model/ORVXDataSourceModelV2.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

namespace {

using MediaList = ORVXDataSourceModelV2::MediaList;
using MediaListMap = ORVXDataSourceModelV2::MediaListMap;

Json mediaListMap(const MediaListMap& map)
{
    Json object = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        object[it.key().toStdString()] = recordList(it.value());
    return object;
}

MediaListMap readMediaListMap(const Json& value, std::string_view key)
{
    return readMap<MediaList>(value, key, readRecordList<ORVXMediaModel>);
}

} // namespace

void to_json(nlohmann::ordered_json& json, const ORVXDataSourceModelV2& snapshot)
{
    json = Json::object();
    writeIfSet(json, "albums", snapshot.albums, recordList<ORVXAlbumModel>);
    writeIfSet(json, "resume", snapshot.resume, recordList<ORVXMediaModel>);
    writeIfSet(json, "favorites", snapshot.favorites, recordList<ORVXMediaModel>);
    writeIfSet(json, "recommendations", snapshot.recommendations, recordList<ORVXMediaModel>);
    writeIfSet(json, "albumMedias", snapshot.albumMedias, mediaListMap);
    writeIfSet(json, "seriesSeasons", snapshot.seriesSeasons, mediaListMap);
    writeIfSet(json, "seasonEpisodes", snapshot.seasonEpisodes, mediaListMap);
    writeIfSet(json, "albumLatestMedias", snapshot.albumLatestMedias, mediaListMap);
}

void from_json(const nlohmann::ordered_json& json, ORVXDataSourceModelV2& snapshot)
{
    expectObject(json, "snapshot");
    ORVXDataSourceModelV2 read;
    read.albums =
        optionalMember(json, "albums", readRecordList<ORVXAlbumModel>).value_or(QList<ORVXAlbumModel>{});
    read.resume = optionalMember(json, "resume", readRecordList<ORVXMediaModel>).value_or(MediaList{});
    read.favorites = optionalMember(json, "favorites", readRecordList<ORVXMediaModel>).value_or(MediaList{});
    read.recommendations =
        optionalMember(json, "recommendations", readRecordList<ORVXMediaModel>).value_or(MediaList{});
    read.albumMedias = optionalMember(json, "albumMedias", readMediaListMap).value_or(MediaListMap{});
    read.seriesSeasons = optionalMember(json, "seriesSeasons", readMediaListMap).value_or(MediaListMap{});
    read.seasonEpisodes = optionalMember(json, "seasonEpisodes", readMediaListMap).value_or(MediaListMap{});
    read.albumLatestMedias =
        optionalMember(json, "albumLatestMedias", readMediaListMap).value_or(MediaListMap{});
    snapshot = std::move(read);
}

} // namespace orvane
