/*
 * Pins the JSON form of a playback report in both directions. Small helpers build a report, the
 * record conversion turns it into an ordered JSON value, and the dumped text is compared character
 * by character, so key order counts as much as the values. Reading runs from text through the
 * parser to the record's own conversion, which is strict about plain numbers and flags but lenient
 * about optional members. Numbers that JSON cannot hold must make encoding fail.
 */
#include "core/registry/JsonText.h"
#include "server/ORVXEmbyPlaybackData.h"

#include "model/ModelJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using namespace orvane;

namespace {

// Either the parser or the conversion may fail in here, so the refusal cases below parse first and
// put only the conversion inside EXPECT_THROW.
ORVXEmbyPlaybackData decode(const std::string& text)
{
    return orvane::parseJson<OrderedJson>(text).get<ORVXEmbyPlaybackData>();
}

// What the tracking service puts into a report at a position in seconds.
ORVXEmbyPlaybackData reportAt(qint64 seconds, std::optional<QString> itemId)
{
    ORVXEmbyPlaybackData data;
    data.ItemId = itemId;
    data.MediaSourceId = QStringLiteral("src");
    data.PlaySessionId = QStringLiteral("sess");
    data.PlaybackRate = 1;
    data.VolumeLevel = 100;
    // One second is ten million ticks: 754 seconds give 7540000000, which no longer fits 32 bits.
    // The seconds must not be negative, because the cast would wrap them to a huge position.
    const quint64 ticks = static_cast<quint64>(seconds) * 10'000'000ULL;
    data.PositionTicks = ticks;
    data.SeekableRanges = QList<ORVXSeekableRange>{{0, static_cast<qint64>(ticks)}};
    return data;
}

// reportAt leaves both indexes unset, and unset indexes are not written. The report comes in by
// value, so the caller's copy stays as it was.
ORVXEmbyPlaybackData withStreams(ORVXEmbyPlaybackData data, qint64 audio, qint64 subtitle)
{
    data.AudioStreamIndex = audio;
    data.SubtitleStreamIndex = subtitle;
    return data;
}

} // namespace

TEST(PlaybackData, ReportsWriteEveryNumberAndOnlyPresentTexts)
{
    // Report keys stand in byte order, which puts PlaySessionId before PlaybackRate because a
    // capital S sorts before a small b; a range keeps start before end. PlaybackRate and
    // VolumeLevel are doubles, yet whole values are expected as 1 and 100, not 1.0 and 100.0.
    const struct
    {
        const char* what;
        ORVXEmbyPlaybackData data;
        std::string json;
    } cases[] = {
        // No stream indexes while they are unknown: a server keeps a sent index as the
        // viewer's choice.
        {"start report", reportAt(0, QStringLiteral("item1")),
         R"({"CanSeek":false,"IsMuted":false,"IsPaused":false,"ItemId":"item1",)"
         R"("MaxStreamingBitrate":0,"MediaSourceId":"src","PlaySessionId":"sess","PlaybackRate":1,)"
         R"("PlaybackStartTimeTicks":0,"PlaylistIndex":0,"PlaylistLength":0,"PositionTicks":0,)"
         R"("SeekableRanges":[{"start":0,"end":0}],"SubtitleOffset":0,"VolumeLevel":100})"},
        {"no item id", reportAt(754, std::nullopt),
         R"({"CanSeek":false,"IsMuted":false,"IsPaused":false,)"
         R"("MaxStreamingBitrate":0,"MediaSourceId":"src","PlaySessionId":"sess","PlaybackRate":1,)"
         R"("PlaybackStartTimeTicks":0,"PlaylistIndex":0,"PlaylistLength":0,"PositionTicks":7540000000,)"
         R"("SeekableRanges":[{"start":0,"end":7540000000}],"SubtitleOffset":0,"VolumeLevel":100})"},
        {"streams known", withStreams(reportAt(0, QStringLiteral("i")), 1, 3),
         R"({"AudioStreamIndex":1,"CanSeek":false,"IsMuted":false,"IsPaused":false,"ItemId":"i",)"
         R"("MaxStreamingBitrate":0,"MediaSourceId":"src","PlaySessionId":"sess","PlaybackRate":1,)"
         R"("PlaybackStartTimeTicks":0,"PlaylistIndex":0,"PlaylistLength":0,"PositionTicks":0,)"
         R"("SeekableRanges":[{"start":0,"end":0}],"SubtitleOffset":0,"SubtitleStreamIndex":3,"VolumeLevel":100})"},
        {"plain record", ORVXEmbyPlaybackData{},
         R"({"CanSeek":false,"IsMuted":false,"IsPaused":false,"MaxStreamingBitrate":0,)"
         R"("PlaybackRate":0,"PlaybackStartTimeTicks":0,"PlaylistIndex":0,"PlaylistLength":0,"PositionTicks":0,)"
         R"("SubtitleOffset":0,"VolumeLevel":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(modeljson::record(c.data).dump(), c.json);
    }
}

TEST(PlaybackData, ReadsBackWhatItWritesAndRefusesMissingNumbers)
{
    ORVXEmbyPlaybackData data = reportAt(12, QStringLiteral("i"));
    // The inner lists differ in length, so reading must not assume pairs.
    data.BufferedRanges = QList<QList<qint64>>{{0, 5}, {9}};
    data.PlaybackRate = 1.25;
    data.VolumeLevel = 0.5;
    data.SubtitleOffset = -2.5;
    // This is above the largest signed 64-bit number; a detour through qint64 or double would
    // change it.
    data.PositionTicks = std::numeric_limits<quint64>::max();
    data.PlayMethod = QStringLiteral("DirectStream");
    data.RepeatMode = QStringLiteral("RepeatNone");
    data.IsPaused = true;
    // -1 is a present value and is written, unlike an unset index.
    data.AudioStreamIndex = -1;

    const std::string written = modeljson::record(data).dump();
    // Encoding the decoded record again checks every written member at once, as one lost or
    // altered in reading would change the second text.
    EXPECT_EQ(modeljson::record(decode(written)).dump(), written);

    // Nulls of optional fields read as nothing.
    const ORVXEmbyPlaybackData sparse =
        decode(R"({"AudioStreamIndex":0,"CanSeek":true,"EventName":null,)"
               R"("IsMuted":false,"IsPaused":false,"MaxStreamingBitrate":0,)"
               R"("PlaybackRate":1,"PlaybackStartTimeTicks":0,"PlaylistIndex":0,)"
               R"("PlaylistLength":0,"PositionTicks":5,"SubtitleOffset":0,)"
               R"("SubtitleStreamIndex":0,"VolumeLevel":1})");
    EXPECT_FALSE(sparse.EventName);
    EXPECT_TRUE(sparse.CanSeek);
    EXPECT_EQ(sparse.PositionTicks, 5u);

    // The stream indexes may be left out.
    OrderedJson withoutStreams = orvane::parseJson<OrderedJson>(written);
    withoutStreams.erase("AudioStreamIndex");
    withoutStreams.erase("SubtitleStreamIndex");
    EXPECT_FALSE(withoutStreams.get<ORVXEmbyPlaybackData>().AudioStreamIndex);

    const struct
    {
        const char* key;
        std::optional<OrderedJson> value; // nothing: the key is left out
    } refused[] = {
        {"VolumeLevel", OrderedJson(nullptr)},
        {"PositionTicks", OrderedJson(-1)},
        {"CanSeek", OrderedJson("yes")},
        {"PlaylistIndex", OrderedJson(1.5)},
        {"CanSeek", std::nullopt},
    };
    // Each round spoils one key of a freshly parsed, otherwise valid report, so the failure can
    // only come from that key.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.key);
        OrderedJson json = orvane::parseJson<OrderedJson>(written);
        // A JSON null is still a held value, so the VolumeLevel row writes null, while the last
        // row removes its key.
        if (c.value)
            json[c.key] = *c.value;
        else
            json.erase(c.key);
        EXPECT_THROW(json.get<ORVXEmbyPlaybackData>(), nlohmann::json::exception);
    }
}

// A value that cannot be written makes encoding throw, also straight into a new value, and
// leaves nothing behind (the sanitizer build checks for the half-built object).
TEST(PlaybackData, AReportThatCannotBeWrittenThrows)
{
    const struct
    {
        const char* what;
        double ORVXEmbyPlaybackData::*field;
        double value;
    } cases[] = {
        {"rate NaN", &ORVXEmbyPlaybackData::PlaybackRate, std::numeric_limits<double>::quiet_NaN()},
        {"volume infinite", &ORVXEmbyPlaybackData::VolumeLevel, std::numeric_limits<double>::infinity()},
        {"offset -infinite", &ORVXEmbyPlaybackData::SubtitleOffset, -std::numeric_limits<double>::infinity()},
    };
    // nlohmann's dump would write NaN and infinity as null, so the failure has to come from the
    // record's conversion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ORVXEmbyPlaybackData data = reportAt(3, QStringLiteral("i"));
        data.*c.field = c.value;
        EXPECT_THROW(OrderedJson json = data, nlohmann::json::exception);
        // to_json is called directly because plain assignment would convert into a temporary
        // first, and the old content would survive whatever to_json did.
        OrderedJson existing = {{"kept", true}};
        EXPECT_THROW(to_json(existing, data), nlohmann::json::exception);
        EXPECT_EQ(existing, OrderedJson({{"kept", true}}));
    }
}
