#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// A stretch of the item the player can seek in, in ticks of 100 ns.
struct ORVXSeekableRange
{
    qint64 start = 0;
    qint64 end = 0;
};

// One entry of a play queue. The tracking service sends no queue: one server kind numbers
// queue entries itself and the other needs none for a single item.
struct ORVXPlayingQueueItem
{
    std::optional<QString> Id;
    std::optional<QString> PlaylistItemId;
};

// The body of a playback report (start, progress, stop). The field names are the server's
// keys, so the record reads like the report it becomes.
struct ORVXEmbyPlaybackData
{
    // The server's index of the audio and subtitle streams the viewer has on; left out while
    // unknown, since a server remembers a sent index as the viewer's choice.
    std::optional<qint64> AudioStreamIndex;
    std::optional<QList<QList<qint64>>> BufferedRanges;
    bool CanSeek = false;
    std::optional<QString> EventName;
    std::optional<QList<ORVXPlayingQueueItem>> NowPlayingQueue;
    bool IsMuted = false;
    bool IsPaused = false;
    std::optional<QString> ItemId;
    qint64 MaxStreamingBitrate = 0;
    std::optional<QString> MediaSourceId;
    std::optional<QString> PlaySessionId;
    std::optional<QString> PlayMethod;
    double PlaybackRate = 0;
    qint64 PlaybackStartTimeTicks = 0;
    qint64 PlaylistIndex = 0;
    qint64 PlaylistLength = 0;
    quint64 PositionTicks = 0;
    std::optional<QString> RepeatMode;
    std::optional<QList<ORVXSeekableRange>> SeekableRanges;
    double SubtitleOffset = 0;
    std::optional<qint64> SubtitleStreamIndex;
    double VolumeLevel = 0;
};

// Numbers and Booleans are always written and required when read, except the two stream
// indexes; optional fields are written only when present and read as nothing when missing or
// null. A rate or volume that is not finite cannot be written and throws.
void to_json(nlohmann::ordered_json& json, const ORVXSeekableRange& range);
void from_json(const nlohmann::ordered_json& json, ORVXSeekableRange& range);
void to_json(nlohmann::ordered_json& json, const ORVXPlayingQueueItem& item);
void from_json(const nlohmann::ordered_json& json, ORVXPlayingQueueItem& item);
void to_json(nlohmann::ordered_json& json, const ORVXEmbyPlaybackData& data);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyPlaybackData& data);

} // namespace orvane
