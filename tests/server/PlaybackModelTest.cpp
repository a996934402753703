/*
 * Checks how a server's playback answer is decoded and how buildSource then turns its addresses
 * into ones that can be played. Most tests make a model, by hand or from JSON, call buildSource,
 * which changes the model in place, and read the first media source back. Called with a server and
 * a kind, buildSource completes relative addresses; given a stream request as well, it also picks
 * between the original file and a conversion and records the method. Absent and empty texts are
 * different results throughout.
 */
#include "../model/ServerFixtures.h"

#include "core/registry/JsonText.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include "model/ModelJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace orvane;

namespace {

ORVXEmbyPlaybackModel decodeModel(const std::string& text)
{
    return orvane::parseJson<OrderedJson>(text).get<ORVXEmbyPlaybackModel>();
}

// Gives an absent text a visible form, so that a failed comparison prints it and it cannot be
// mistaken for an empty text.
std::string show(const std::optional<QString>& text)
{
    return text ? text->toStdString() : std::string("<absent>");
}

// Must stay the same text that show returns for an absent value, since the tables below use it to
// demand absence.
const char* const kAbsent = "<absent>";

// Sets both marks that buildSource looks for, the external flag and the "External" delivery
// method. A test that needs a stream left alone takes one of them away again.
ORVXEmbyMediaStream externalSubtitle(std::optional<QString> deliveryUrl)
{
    ORVXEmbyMediaStream stream;
    stream.isExternal = true;
    stream.deliveryMethod = QStringLiteral("External");
    stream.deliveryUrl = std::move(deliveryUrl);
    return stream;
}

// One call of buildSource with the texts expected afterwards. A null deliveryUrl means the stream
// is not looked at, whereas kAbsent means that its address must be missing.
struct BuildCase
{
    const char* what;
    QString server;
    QString type;
    ORVXEmbyMediaSource source;
    const char* directStreamUrl;
    const char* deliveryUrl; // of the source's first stream, when it has one
};

ORVXEmbyMediaSource source(std::optional<QString> id, std::optional<QString> directStreamUrl,
                           std::optional<QString> path, QList<ORVXEmbyMediaStream> streams = {})
{
    ORVXEmbyMediaSource s;
    // A plain source starts with empty texts rather than none, so passing std::nullopt really
    // clears the member, and an empty QString stays a case of its own.
    s.ID = std::move(id);
    s.directStreamUrl = std::move(directStreamUrl);
    s.path = std::move(path);
    // Every source gets the same relative conversion address, so the test can check that a call
    // without a stream request leaves it alone.
    s.transcodingUrl = QStringLiteral("/videos/1/master.m3u8?x=1");
    // Without streams the member stays absent instead of becoming an empty list, so callers must
    // not dereference it.
    if (!streams.isEmpty())
        s.mediaStreams = streams;
    return s;
}

} // namespace

TEST(PlaybackModel, BuildSourceMakesServerRelativeAddressesAbsoluteOnce)
{
    const QString relative = QStringLiteral("/videos/1/stream.mkv?Static=true&MediaSourceId=a");
    // Serves both as a stream address and as a subtitle address; in either place it has to come
    // out unchanged.
    const QString otherHost = QStringLiteral("https://cdn.example.test/a.mkv");
    const BuildCase cases[] = {
        {"emby form drops one final slash", "http://h:8096/", "emby", source("1", relative, std::nullopt),
         "http://h:8096/emby/videos/1/stream.mkv?Static=true&MediaSourceId=a", nullptr},
        {"any other kind joins directly", "http://h:8096/", "jellyfin", source("1", relative, std::nullopt),
         "http://h:8096/videos/1/stream.mkv?Static=true&MediaSourceId=a", nullptr},
        {"the kind is matched exactly", "http://h", "Emby", source("1", relative, std::nullopt),
         "http://h/videos/1/stream.mkv?Static=true&MediaSourceId=a", nullptr},
        {"a double final slash keeps one", "http://h//", "emby", source("1", "/v", std::nullopt),
         "http://h//emby/v", nullptr},
        {"an absolute address is kept", "http://h", "emby", source("1", otherHost, std::nullopt),
         "https://cdn.example.test/a.mkv", nullptr},
        {"a protocol-relative text is dropped, then the fallback", "http://h", "emby",
         source("7", "//evil.test/x", std::nullopt),
         "http://h/emby/Videos/7/stream?Static=true&MediaSourceId=7", nullptr},
        {"a text naming a user part is dropped", "http://h", "jellyfin",
         source(std::nullopt, "@evil.test/x", "/srv/a.mkv"), kAbsent, nullptr},
        {"a web path is played as it is", "http://h", "emby",
         source("1", std::nullopt, "https://remote.test/a.mkv"), "https://remote.test/a.mkv", nullptr},
        {"a path that only starts like a web address falls back to the stream route", "http://h", "emby",
         source("5", std::nullopt, "https%://cdn.example.net/f.mp4"),
         "http://h/emby/Videos/5/stream?Static=true&MediaSourceId=5", nullptr},
        {"a server file path falls back to the stream route", "http://h/", "emby",
         source("42", std::nullopt, "/srv/media/a.mkv"),
         "http://h/emby/Videos/42/stream?Static=true&MediaSourceId=42", nullptr},
        {"no id, no fallback", "http://h", "emby", source(std::nullopt, std::nullopt, "/srv/a.mkv"), kAbsent,
         nullptr},
        {"an empty id, no fallback", "http://h", "emby", source(QString(), std::nullopt, std::nullopt),
         kAbsent, nullptr},
        {"external subtitle joined", "http://h", "emby",
         source("1", "/v", std::nullopt, {externalSubtitle(QStringLiteral("/videos/1/sub.srt"))}),
         "http://h/emby/v", "http://h/emby/videos/1/sub.srt"},
        {"external subtitle without an address stays without", "http://h", "jellyfin",
         source("1", "/v", std::nullopt, {externalSubtitle(std::nullopt)}), "http://h/v", kAbsent},
        {"external subtitle with an absolute address is kept", "http://h", "emby",
         source("1", "/v", std::nullopt, {externalSubtitle(otherHost)}), "http://h/emby/v",
         "https://cdn.example.test/a.mkv"},
    };

    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        ORVXEmbyPlaybackModel model;
        model.mediaSources = QList<ORVXEmbyMediaSource>{c.source};
        model.buildSource(c.server, c.type);
        const ORVXEmbyMediaSource& built = model.mediaSources->first();
        EXPECT_EQ(show(built.directStreamUrl), c.directStreamUrl);
        // The check also guards the dereference, because rows with a null deliveryUrl have no
        // stream list.
        if (c.deliveryUrl) {
            EXPECT_EQ(show(built.mediaStreams->first().deliveryUrl), c.deliveryUrl);
        }
        // Neither the conversion address nor the path is rewritten here, even in rows where the
        // path supplied the address to play.
        EXPECT_EQ(show(built.transcodingUrl), "/videos/1/master.m3u8?x=1");
        EXPECT_EQ(built.path, c.source.path);

        // A second call must not prefix anything again.
        ORVXEmbyPlaybackModel again = model;
        again.buildSource(c.server, c.type);
        EXPECT_EQ(show(again.mediaSources->first().directStreamUrl), c.directStreamUrl);
        if (c.deliveryUrl) {
            EXPECT_EQ(show(again.mediaSources->first().mediaStreams->first().deliveryUrl), c.deliveryUrl);
        }
    }
}

TEST(PlaybackModel, BuildSourceTouchesOnlyExternalDeliveredStreams)
{
    // Each of the first two streams fails just one of the two conditions, which shows that both
    // are needed; the third meets both.
    ORVXEmbyMediaStream notExternal = externalSubtitle(QStringLiteral("/a.srt"));
    notExternal.isExternal = false;
    ORVXEmbyMediaStream embedded = externalSubtitle(QStringLiteral("/b.srt"));
    embedded.deliveryMethod = QStringLiteral("Embed");
    ORVXEmbyMediaStream external = externalSubtitle(QStringLiteral("/c.srt"));

    ORVXEmbyPlaybackModel model;
    model.mediaSources =
        QList<ORVXEmbyMediaSource>{source("1", "/v", std::nullopt, {notExternal, embedded, external})};
    model.buildSource(QStringLiteral("http://h"));

    const QList<ORVXEmbyMediaStream>& streams = *model.mediaSources->first().mediaStreams;
    EXPECT_EQ(show(streams[0].deliveryUrl), "/a.srt");
    EXPECT_EQ(show(streams[1].deliveryUrl), "/b.srt");
    EXPECT_EQ(show(streams[2].deliveryUrl), "http://h/emby/c.srt");
}

TEST(PlaybackModel, DecodesAnswersAndRefusesOnlyMembersOfTheWrongType)
{
    // "Extra" here and "Unknown" in the answer below are members the records do not know; they
    // have to be skipped, not refused.
    const std::string stream = R"({"Codec":"subrip","IsInterlaced":false,"IsDefault":true,"IsForced":false,)"
                               R"("IsHearingImpaired":false,"Type":"Subtitle","DeliveryMethod":"External",)"
                               R"("DeliveryUrl":"/videos/1/sub.srt","Index":3,"IsExternal":true,"Extra":1})";
    const ORVXEmbyPlaybackModel model =
        decodeModel(R"({"PlaySessionId":"s1","Unknown":[1],"MediaSources":[{"Id":"a",)"
                    R"("Container":"mkv","Name":null,"MediaStreams":[)" +
                    stream + "]}]}");
    // Stops the test when the list is missing, since the next line dereferences it.
    ASSERT_TRUE(model.mediaSources);
    const ORVXEmbyMediaSource& decoded = model.mediaSources->first();
    EXPECT_EQ(show(model.sessionId), "s1");
    EXPECT_EQ(show(decoded.ID), "a");
    EXPECT_EQ(show(decoded.container), "mkv");
    // A decoded source has nothing, not empty text, where the answer has nothing.
    EXPECT_FALSE(decoded.name);
    EXPECT_FALSE(decoded.directStreamUrl);
    EXPECT_EQ(decoded.mediaStreams->first().index, 3);
    EXPECT_TRUE(decoded.mediaStreams->first().isDefault);
    EXPECT_FALSE(decoded.mediaStreams->first().language);

    // Written and read back, the record is the same.
    const ORVXEmbyPlaybackModel again = decodeModel(modeljson::record(model).dump());
    // The comparison is between two encoded records, not with the input text, because unknown
    // members and the null name are already gone after the first decoding.
    EXPECT_EQ(modeljson::record(again), modeljson::record(model));

    // Only a member of the wrong type, or an answer that is not an object, is refused.
    const struct
    {
        const char* what;
        std::string json;
    } refused[] = {
        {"a Boolean as text", R"({"MediaSources":[{"MediaStreams":[{"IsInterlaced":"no"}]}]})"},
        {"an index with a fraction", R"({"MediaSources":[{"MediaStreams":[{"Index":1.5}]}]})"},
        {"a flag of a source as a number", R"({"MediaSources":[{"SupportsDirectPlay":1}]})"},
        {"not an object", "[1,2]"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // All the texts are well-formed JSON, so the parser has nothing to object to and the
        // failure comes from the conversion. One bad member deep inside a stream is enough to
        // refuse the whole answer.
        EXPECT_THROW(decodeModel(c.json), nlohmann::json::exception);
    }

    // An answer without media sources is valid. buildSource must cope with the absent list and
    // must not create an empty one.
    ORVXEmbyPlaybackModel empty = decodeModel(R"({"PlaySessionId":"s"})");
    empty.buildSource(QStringLiteral("http://h"), QStringLiteral("jellyfin"));
    EXPECT_FALSE(empty.mediaSources);
}

// Plain records differ from decoded ones: a plain source holds empty texts, which are written as
// "", while a decoded source has nothing where the answer had nothing. Unset lists give no key, so
// a plain model is written as {}. A stream always writes its flags and index, even at false and 0.
TEST(PlaybackModel, PlainRecordsHoldTheirDefaults)
{
    const ORVXEmbyMediaSource source;
    EXPECT_EQ(modeljson::record(source).dump(),
              R"({"Id":"","Container":"","DirectStreamUrl":"","Path":"","TranscodingUrl":"","Name":""})");
    EXPECT_EQ(
        modeljson::record(ORVXEmbyMediaStream{}).dump(),
        R"({"IsInterlaced":false,"IsDefault":false,"IsForced":false,"IsHearingImpaired":false,"Index":0,"IsExternal":false})");
    EXPECT_EQ(modeljson::record(ORVXEmbyPlaybackModel{}).dump(), "{}");
}

// Servers leave out stream members they have nothing to say about; each takes the value its
// meaning gives instead of making the whole answer unreadable.
TEST(PlaybackModel, MissingStreamMembersTakeTheirMeaning)
{
    // Every flag is true and the index is 4, so a false or a 0 read later can only come from the
    // missing member and not from the text.
    const std::string full = R"({"Codec":"aac","IsInterlaced":true,"IsDefault":true,"IsForced":true,)"
                             R"("IsHearingImpaired":true,"Index":4,"IsExternal":true})";
    const struct
    {
        const char* member;
        bool ORVXEmbyMediaStream::*flag; // nothing for "Index"
    } cases[] = {
        {"IsInterlaced", &ORVXEmbyMediaStream::isInterlaced},
        {"IsDefault", &ORVXEmbyMediaStream::isDefault},
        {"IsForced", &ORVXEmbyMediaStream::isForced},
        {"IsHearingImpaired", &ORVXEmbyMediaStream::isHearingImpaired},
        {"IsExternal", &ORVXEmbyMediaStream::isExternal},
        {"Index", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // A null and a left-out key must read the same, so each member is tried both ways on a
        // freshly parsed stream.
        for (const bool asNull : {false, true}) {
            OrderedJson stream = orvane::parseJson<OrderedJson>(full);
            if (asNull)
                stream[c.member] = nullptr;
            else
                stream.erase(c.member);
            // The stream is wrapped in a complete answer, so the test also shows that the missing
            // member does not spoil the source around it.
            const ORVXEmbyPlaybackModel model =
                decodeModel(R"({"MediaSources":[{"Id":"a","MediaStreams":[)" + stream.dump() + "]}]}");
            const ORVXEmbyMediaStream& read = model.mediaSources->first().mediaStreams->first();
            // A missing flag reads as false while the index keeps its 4; a missing index reads as
            // 0. The codec is checked in both branches to show that the other members are still
            // read.
            if (c.flag) {
                EXPECT_FALSE(read.*c.flag);
                EXPECT_EQ(read.index, 4);
            } else {
                EXPECT_EQ(read.index, 0);
            }
            EXPECT_EQ(show(read.codec), "aac");
        }
    }
}

// What each kind of answer is played through: the original file when the server allows it,
// the server's own conversion when it does not, an address the server gives as it is.
TEST(PlaybackModel, StreamAddressFollowsWhatTheSourceAllows)
{
    // This text is not part of the request, so it has to match the session id inside the fixtures;
    // changing it there means changing it here.
    const QString session = QStringLiteral("PlaySessionId=9b2c4d6e8f0a1b3c");
    // The space in the device id shows the escaping: it must arrive as dev%201. The item id m1
    // goes into the path, while the source's own id src1 goes into the query.
    const ORVXStreamRequest request{QStringLiteral("m1"), QStringLiteral("dev 1"), QStringLiteral("t0k")};
    // Direct play builds a new address from the request and the source. The other two kinds keep
    // the query the server gave, which is why they carry DeviceId=d1 and not the device of the
    // request; only the server, and /emby for that kind, is put in front.
    const struct
    {
        const char* what;
        const char* fixture;
        const char* type;
        const char* server;
        QString address;
        QString method;
    } cases[] = {
        {"direct play", "jellyfin-playback.json", "jellyfin", "http://h:8096",
         "http://h:8096/Videos/m1/stream.mkv?Static=true&MediaSourceId=src1&DeviceId=dev%201&" + session +
             "&api_key=t0k",
         playmethod::directPlay},
        {"direct play, final slash", "jellyfin-playback.json", "jellyfin", "http://h:8096/",
         "http://h:8096/Videos/m1/stream.mkv?Static=true&MediaSourceId=src1&DeviceId=dev%201&" + session +
             "&api_key=t0k",
         playmethod::directPlay},
        {"direct play on Emby", "emby47-playback.json", "emby", "http://h:8096/",
         "http://h:8096/emby/Videos/m1/stream.mkv?Static=true&MediaSourceId=src1&DeviceId=dev%201&" +
             session + "&api_key=t0k",
         playmethod::directPlay},
        {"transcode only", "jellyfin-playback-transcode.json", "jellyfin", "http://h:8096/",
         "http://h:8096/videos/m1/master.m3u8?DeviceId=d1&MediaSourceId=src1&VideoCodec=h264&AudioCodec=aac&"
         "PlaySessionId=9b2c4d6e8f0a1b3c&ApiKey=t0k&TranscodeReasons=ContainerNotSupported",
         playmethod::transcode},
        {"transcode only on Emby", "jellyfin-playback-transcode.json", "emby", "http://h:8096",
         "http://h:8096/emby/videos/m1/"
         "master.m3u8?DeviceId=d1&MediaSourceId=src1&VideoCodec=h264&AudioCodec=aac&"
         "PlaySessionId=9b2c4d6e8f0a1b3c&ApiKey=t0k&TranscodeReasons=ContainerNotSupported",
         playmethod::transcode},
        {"the server's direct-stream address", "emby-playback.json", "emby", "http://h:8096/",
         "http://h:8096/emby/videos/m1/original.mkv?DeviceId=d1&MediaSourceId=src1&" + session +
             "&api_key=t0k",
         playmethod::directStream},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Decoded anew for each row, because buildSource overwrites the addresses in the model and
        // several rows share a fixture.
        ORVXEmbyPlaybackModel model = decodeModel(test::serverFixture(c.fixture).toStdString());
        model.buildSource(QLatin1String(c.server), QLatin1String(c.type), request);
        const ORVXEmbyMediaSource& built = model.mediaSources->first();
        // The chosen address ends up in directStreamUrl whichever way was picked, even for a
        // conversion, and playMethod alone tells the ways apart.
        EXPECT_EQ(show(built.directStreamUrl), c.address.toStdString());
        EXPECT_EQ(show(built.playMethod), c.method.toStdString());
    }

    // Direct stream without direct play; no address at all when the server allows nothing.
    ORVXEmbyPlaybackModel remux = decodeModel(test::serverFixture("jellyfin-playback.json").toStdString());
    // The same fixture gives direct play in the first row, so clearing this flag shows that direct
    // play goes before direct stream when both are allowed.
    remux.mediaSources->first().supportsDirectPlay = false;
    remux.buildSource(QStringLiteral("http://h"), QStringLiteral("jellyfin"), request);
    EXPECT_EQ(show(remux.mediaSources->first().playMethod), "DirectStream");
    ORVXEmbyPlaybackModel refused =
        decodeModel(test::serverFixture("jellyfin-playback-transcode.json").toStdString());
    // The conversion address was the only way left in this fixture. Once it is gone, no stream
    // route is made up in its place, and the method must be absent together with the address.
    refused.mediaSources->first().transcodingUrl.reset();
    refused.buildSource(QStringLiteral("http://h"), QStringLiteral("jellyfin"), request);
    EXPECT_FALSE(refused.mediaSources->first().directStreamUrl);
    EXPECT_FALSE(refused.mediaSources->first().playMethod);
}
