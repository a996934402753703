/*
 * Converts playback reports, their queue items and their seekable ranges to and from JSON through
 * the to_json and from_json functions that nlohmann finds by argument type. Members written
 * without a condition are read back with requiredMember, those written by writeIfSet with
 * optionalMember, so the two directions have to change together. Each reader fills a local record
 * and assigns it to the target as its last step.
 */
#include "server/ORVXEmbyPlaybackData.h"

#include "model/ModelJson.h"

namespace orvane {

using namespace modeljson;

namespace {

// Gives readList the same value-and-key signature as the simple readers, so that it can itself
// serve as the element reader for the nested lists of BufferedRanges.
QList<qint64> readInt64List(const Json& value, std::string_view key)
{
    return readList<qint64>(value, key, readInt64);
}

Json int64Lists(const QList<QList<qint64>>& lists)
{
    // Starts as an explicit array because a default-constructed Json is null: no lists must give
    // [], not null. The inner arrays need the same for an empty list. Two lists holding 0, 50 and
    // 80, 120 become [[0,50],[80,120]]; nothing here requires an inner list to be a pair.
    Json array = Json::array();
    for (const QList<qint64>& list : lists) {
        Json inner = Json::array();
        for (qint64 value : list)
            inner.push_back(value);
        array.push_back(std::move(inner));
    }
    return array;
}

} // namespace

void to_json(nlohmann::ordered_json& json, const ORVXSeekableRange& range)
{
    writeObject(json, [&](Json& object) {
        object["start"] = range.start;
        object["end"] = range.end;
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXSeekableRange& range)
{
    expectObject(json, "seekable range");
    // Reading into a local keeps the caller's range whole: if "end" throws after "start" was read,
    // the old values of both remain.
    ORVXSeekableRange read;
    read.start = requiredMember(json, "start", readInt64);
    read.end = requiredMember(json, "end", readInt64);
    range = read;
}

void to_json(nlohmann::ordered_json& json, const ORVXPlayingQueueItem& item)
{
    // Either id may be unset on its own, hence the conditional writes here and the optional reads
    // in from_json.
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "Id", item.Id);
        writeIfSet(object, "PlaylistItemId", item.PlaylistItemId);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXPlayingQueueItem& item)
{
    expectObject(json, "queue item");
    ORVXPlayingQueueItem read;
    read.Id = optionalMember(json, "Id", readText);
    read.PlaylistItemId = optionalMember(json, "PlaylistItemId", readText);
    item = read;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyPlaybackData& data)
{
    // Wraps an optional index's number as a Json value for writeIfSet; the text members are passed
    // without such a converter.
    const auto integer = [](qint64 value) { return Json(value); };
    writeObject(json, [&](Json& object) {
        writeIfSet(object, "AudioStreamIndex", data.AudioStreamIndex, integer);
        writeIfSet(object, "BufferedRanges", data.BufferedRanges, int64Lists);
        object["CanSeek"] = data.CanSeek;
        writeIfSet(object, "EventName", data.EventName);
        // The lambda fixes the list type recordList is called with, since the bare name of a
        // function that serves several list types cannot be deduced as an argument. SeekableRanges
        // does the same below.
        writeIfSet(object, "NowPlayingQueue", data.NowPlayingQueue,
                   [](const QList<ORVXPlayingQueueItem>& list) { return recordList(list); });
        object["IsMuted"] = data.IsMuted;
        object["IsPaused"] = data.IsPaused;
        writeIfSet(object, "ItemId", data.ItemId);
        object["MaxStreamingBitrate"] = data.MaxStreamingBitrate;
        writeIfSet(object, "MediaSourceId", data.MediaSourceId);
        writeIfSet(object, "PlaySessionId", data.PlaySessionId);
        writeIfSet(object, "PlayMethod", data.PlayMethod);
        // The floating-point members go through number() together with their key, unlike the
        // integers. Assigned directly, a NaN or an infinity would be dumped by nlohmann as null.
        object["PlaybackRate"] = number(data.PlaybackRate, "PlaybackRate");
        object["PlaybackStartTimeTicks"] = data.PlaybackStartTimeTicks;
        object["PlaylistIndex"] = data.PlaylistIndex;
        object["PlaylistLength"] = data.PlaylistLength;
        object["PositionTicks"] = data.PositionTicks;
        writeIfSet(object, "RepeatMode", data.RepeatMode);
        writeIfSet(object, "SeekableRanges", data.SeekableRanges,
                   [](const QList<ORVXSeekableRange>& list) { return recordList(list); });
        object["SubtitleOffset"] = number(data.SubtitleOffset, "SubtitleOffset");
        writeIfSet(object, "SubtitleStreamIndex", data.SubtitleStreamIndex, integer);
        object["VolumeLevel"] = number(data.VolumeLevel, "VolumeLevel");
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyPlaybackData& data)
{
    expectObject(json, "playback report");
    ORVXEmbyPlaybackData read;
    read.AudioStreamIndex = optionalMember(json, "AudioStreamIndex", readInt64);
    // Two levels of reading: the outer readList hands each element to readInt64List, which reads
    // the numbers inside it. This undoes int64Lists.
    read.BufferedRanges = optionalMember(json, "BufferedRanges", [](const Json& value, std::string_view key) {
        return readList<QList<qint64>>(value, key, readInt64List);
    });
    read.CanSeek = requiredMember(json, "CanSeek", readBool);
    read.EventName = optionalMember(json, "EventName", readText);
    read.NowPlayingQueue = optionalMember(json, "NowPlayingQueue", readRecordList<ORVXPlayingQueueItem>);
    read.IsMuted = requiredMember(json, "IsMuted", readBool);
    read.IsPaused = requiredMember(json, "IsPaused", readBool);
    read.ItemId = optionalMember(json, "ItemId", readText);
    read.MaxStreamingBitrate = requiredMember(json, "MaxStreamingBitrate", readInt64);
    read.MediaSourceId = optionalMember(json, "MediaSourceId", readText);
    read.PlaySessionId = optionalMember(json, "PlaySessionId", readText);
    read.PlayMethod = optionalMember(json, "PlayMethod", readText);
    read.PlaybackRate = requiredMember(json, "PlaybackRate", readDouble);
    read.PlaybackStartTimeTicks = requiredMember(json, "PlaybackStartTimeTicks", readInt64);
    read.PlaylistIndex = requiredMember(json, "PlaylistIndex", readInt64);
    read.PlaylistLength = requiredMember(json, "PlaylistLength", readInt64);
    // Read as unsigned, while the other integers of the report, PlaybackStartTimeTicks among them,
    // go through readInt64.
    read.PositionTicks = requiredMember(json, "PositionTicks", readUInt64);
    read.RepeatMode = optionalMember(json, "RepeatMode", readText);
    read.SeekableRanges = optionalMember(json, "SeekableRanges", readRecordList<ORVXSeekableRange>);
    read.SubtitleOffset = requiredMember(json, "SubtitleOffset", readDouble);
    read.SubtitleStreamIndex = optionalMember(json, "SubtitleStreamIndex", readInt64);
    read.VolumeLevel = requiredMember(json, "VolumeLevel", readDouble);
    // Reached once every member has been read, so a report that throws halfway leaves data as it
    // was.
    data = read;
}

} // namespace orvane
