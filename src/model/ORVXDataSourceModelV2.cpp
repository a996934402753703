/*
 * Stores a whole snapshot as one JSON object and reads it back. Plain lists go through the shared
 * record list helpers, and maps from an id to a list go through the two local helpers, which apply
 * the same list conversion to each entry. A field holding nothing is not written and comes back as
 * an empty list or map, so a round trip does not preserve that difference.
 */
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
    // The outer key is passed down to each list, so an entry that is not an array is reported as,
    // for example, "albumMedias" and not by its id.
    return readMap<MediaList>(value, key, readRecordList<ORVXMediaModel>);
}

} // namespace

void to_json(nlohmann::ordered_json& json, const ORVXDataSourceModelV2& snapshot)
{
    writeObject(json, [&](Json& object) {
        // An empty list counts as present and is written as [].
        writeIfSet(object, "albums", snapshot.albums, recordList<ORVXAlbumModel>);
        writeIfSet(object, "resume", snapshot.resume, recordList<ORVXMediaModel>);
        writeIfSet(object, "favorites", snapshot.favorites, recordList<ORVXMediaModel>);
        writeIfSet(object, "recommendations", snapshot.recommendations, recordList<ORVXMediaModel>);
        writeIfSet(object, "albumMedias", snapshot.albumMedias, mediaListMap);
        writeIfSet(object, "seriesSeasons", snapshot.seriesSeasons, mediaListMap);
        writeIfSet(object, "seasonEpisodes", snapshot.seasonEpisodes, mediaListMap);
        writeIfSet(object, "albumLatestMedias", snapshot.albumLatestMedias, mediaListMap);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXDataSourceModelV2& snapshot)
{
    expectObject(json, "snapshot");
    ORVXDataSourceModelV2 read;
    // The local starts with empty lists, but assigning the result of optionalMember directly would
    // replace them with nothing when the key is absent, hence value_or on each field. One
    // unreadable record anywhere throws, and snapshot then keeps its old content.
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
