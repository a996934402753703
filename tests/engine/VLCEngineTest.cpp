// The libvlc engine: the options it gives libvlc, and real libvlc playing clips headless
// from the fixture HTTP server (headers on the wire, audio sources, tracks, events, start
// position, frames).
#include "Printers.h"
#include "RecordingDelegate.h"
#include "StartCases.h"

#include "core/platform/Log.h"
#include "engine/ORVXDummyDelegate.h"
#include "engine/ORVXVLCPlayerViewModel.h"
#include "engine/VLCFrameSink.h"
#include "engine/VLCPlayOptions.h"
#include "settings/AudioSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/OtherSettings.h"
#include "support/FixtureHttpServer.h"
#include "support/LanguageScope.h"
#include "support/LoadScale.h"
#include "support/RestoredPreferences.h"
#include "support/TestMedia.h"
#include "support/Wait.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>

#include <atomic>
#include <functional>

using namespace orvane;
using test::FixtureHttpServer;
using test::RecordingDelegate;
using test::TestMedia;
using test::waitUntil;
using Event = RecordingDelegate::Event;

namespace {

// Upper limit for one wait on real playback. The stall test passes a longer limit of its own,
// because about fifteen seconds of its clip play before the awaited event can come.
constexpr auto vlcPlayTimeout = std::chrono::seconds(20);

// The sources default to none, so most cases give just the http entries. All other fields keep
// PlayerOption's defaults.
PlayerOption optionWith(QMap<QString, QString> http, QList<PlayerSourceModel> sources = {})
{
    PlayerOption option;
    option.http = std::move(http);
    option.source = std::move(sources);
    return option;
}

// The tests use two types: 1 for the video itself, which never becomes a slave, and 2 for a
// separate sound source, which does.
PlayerSourceModel source(quint64 type, const QString& url)
{
    PlayerSourceModel model;
    model.type = type;
    model.url = url;
    return model;
}

// One engine drawing into a sink, with a recording delegate, on a machine without sound.
struct VlcPlayer
{
    // Members are destroyed in reverse order, so the struct lets go of the engine before the sink
    // it draws into and the delegate it reports to.
    std::shared_ptr<VLCFrameSink> sink = std::make_shared<VLCFrameSink>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ORVXVLCPlayerViewModel> engine;

    VlcPlayer()
    {
        // Until setDelegate() runs, events go to a dummy receiver. The delegate is therefore set
        // here, before a test can load anything and lose its first events.
        engine = ORVXVLCPlayerViewModel::initWithLayer(sink, {QStringLiteral("--aout=dummy")});
        engine->setDelegate(delegate);
    }

    // Stops playback while sink and delegate are still members in place; they are released after
    // this body has run.
    ~VlcPlayer() { engine->stop(); }

    // Asks about events already recorded as well as new ones, so an event that came before the
    // call ends the wait at once. A test that awaits the same kind of event a second time must
    // call delegate->clear() in between.
    bool waitFor(PlayEventType type, const std::function<bool(const Event&)>& matches = {}) const
    {
        return waitUntil([&] { return delegate->has(type, matches); }, vlcPlayTimeout);
    }
};

// Tells a progress event that carries a position from the empty one that marks the start of
// playing. Duration events carry their value under the same key.
bool hasTime(const Event& event)
{
    return event.data.contains("time");
}

// The key is checked first because a missing value also converts to 0, and 0 is a real state here
// (not paused, or buffering over). Without the check an event with no state would match state 0.
bool stateIs(const Event& event, int state)
{
    return event.data.contains("state") && event.data.value("state").toInt() == state;
}

QStringList ids(const PlayerTrackList& tracks)
{
    QStringList list;
    for (const PlayerTrackModel& track : tracks)
        list.append(track.ID);
    return list;
}

// Options

TEST(VLCPlayOptions, MediaOptionsOfEachLoad)
{
    // Carries user information, a query and a fragment, so the expected values below show what is
    // cut off: the referrer keeps scheme, host, port and path, the origin stops after the port.
    const QUrl url("http://user:pw@media.example:8096/Videos/1/stream.mkv?api_key=SECRET&Static=true#t");
    const QString agent = QStringLiteral("Agent/1");
    const QString referrer = QStringLiteral(":http-referrer=http://media.example:8096/Videos/1/stream.mkv");
    const QString origin = QStringLiteral(":http-origin=http://media.example:8096");
    const QString caching = QStringLiteral(":network-caching=10000");

    struct Case
    {
        const char* name;
        QStringList options;
        QStringList expected;
    };
    // An option's own usable entries replace the defaults as a group: giving a user agent alone
    // also drops referrer and origin. An origin is cut to scheme and host, a referrer loses its
    // query, a proxy yields no option, and an agent with a line break is left out with no default
    // in its place. An empty map or a lone authorization counts as a plain load. Start-time loads
    // carry no origin, and a start of 0 adds no start-time option.
    const Case cases[] = {
        {"plain load",
         VLCPlayOptions::forLoad(url, agent),
         {":http-user-agent=Agent/1", referrer, origin, caching}},
        {"option with empty http",
         VLCPlayOptions::forOption(url, agent, optionWith({})),
         {":http-user-agent=Agent/1", referrer, origin, caching}},
        {"option with only a user agent",
         VLCPlayOptions::forOption(url, agent, optionWith({{"user-agent", "Own/2"}})),
         {":http-user-agent=Own/2", caching}},
        {"option with every entry",
         VLCPlayOptions::forOption(url, agent,
                                   optionWith({{"Origin", "https://site.example/page?token=T"},
                                               {"referrer", "https://site.example/page?token=T"},
                                               {"proxy", "http://elsewhere.example:3128"},
                                               {"user-agent", "Bad\r\nX-Injected: 1"}})),
         {":http-origin=https://site.example", ":http-referrer=https://site.example/page", caching}},
        // Credentials go into the URL instead (withCredentials()); the load is a plain one.
        {"option with only an authorization",
         VLCPlayOptions::forOption(url, agent, optionWith({{"Authorization", "Basic dTpw"}})),
         {":http-user-agent=Agent/1", referrer, origin, caching}},
        {"start at 0",
         VLCPlayOptions::forStartTime(url, agent, 0),
         {":http-user-agent=Agent/1", referrer, caching}},
        {"start at 95",
         VLCPlayOptions::forStartTime(url, agent, 95),
         {":http-user-agent=Agent/1", referrer, caching, ":start-time=95"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are compared in order too, so moving an option in the engine's code fails the
        // case even if the set stays the same.
        EXPECT_EQ(c.options, c.expected);
    }
}

TEST(VLCPlayOptions, BasicCredentialsBecomeTheURLsUserInformation)
{
    struct Case
    {
        const char* name;
        QString url;
        QMap<QString, QString> http;
        QString expected;
    };
    // The header name and the word "Basic" match in any letter case. Whatever cannot be turned
    // into a user and password leaves the URL as it was: another token type, text that does not
    // decode, a decoded value without a colon, or a URL that is not http or https.
    const Case cases[] = {
        {"basic",
         "http://127.0.0.1:8/a b.mkv",
         {{"Authorization", "Basic ZGVtbzpzZTpjcmV0"}},
         "http://demo:se:cret@127.0.0.1:8/a%20b.mkv"},
        {"header name in another case",
         "https://h/x.mkv",
         {{"authorization", "basic dTpw"}},
         "https://u:p@h/x.mkv"},
        {"a bearer token cannot travel so",
         "http://h/x.mkv",
         {{"Authorization", "Bearer t"}},
         "http://h/x.mkv"},
        {"not base64", "http://h/x.mkv", {{"Authorization", "Basic !!!"}}, "http://h/x.mkv"},
        {"no colon", "http://h/x.mkv", {{"Authorization", "Basic dXNlcg=="}}, "http://h/x.mkv"},
        {"another scheme", "rtsp://h/live", {{"Authorization", "Basic dTpw"}}, "rtsp://h/live"},
        {"no header", "http://h/x.mkv", {{"User-Agent", "UA"}}, "http://h/x.mkv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared fully encoded, so the space in "a b.mkv" shows as %20; QUrl's default text form
        // would print it as a plain space.
        EXPECT_EQ(
            VLCPlayOptions::withCredentials(QUrl(c.url), optionWith(c.http)).toString(QUrl::FullyEncoded),
            c.expected);
    }
}

TEST(VLCPlayOptions, OnlyNetworkStreamsAndUsableUserAgents)
{
    const std::pair<const char*, bool> locations[] = {
        {"http://127.0.0.1:8096/a.mkv", true},
        {"HTTPS://media.example/a b.mkv", true},
        {"rtsp://cam.example/live", true},
        {"udp://@239.0.0.1:1234", true},
        {"file:///etc/passwd", false},
        {"/home/user/a.mkv", false},
        {"orvane://play?source=x", false},
        {"ftp://media.example/a.mkv", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& [text, playable] : locations) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VLCPlayOptions::playableUrl(QString::fromUtf8(text)).has_value(), playable);
    }

    // An agent with a line break is replaced as a whole, not trimmed: "Box\n" becomes "Orvane",
    // not "Box". In HTTP a line break would end the header and begin another one.
    const std::pair<QString, QString> agents[] = {
        {"", "Orvane"}, {"Box/3 (TV)", "Box/3 (TV)"}, {"Box\r\nCookie: a=b", "Orvane"}, {"Box\n", "Orvane"}};
    for (const auto& [stored, used] : agents) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(VLCPlayOptions::userAgent(stored), used);
    }

    // Of the four sources two remain, in their given order: the first drops out by its type, the
    // third because a file URL is no network stream even though its type is 2.
    const PlayerOption sources =
        optionWith({}, {source(1, "http://h.example/v.mp4"), source(2, "http://h.example/a.m4a"),
                        source(2, "file:///etc/passwd"), source(2, "https://h.example/b.m4a")});
    EXPECT_EQ(VLCPlayOptions::audioSlaves(sources),
              (QList<QUrl>{QUrl("http://h.example/a.m4a"), QUrl("https://h.example/b.m4a")}));
}

// Creation

TEST(VLCEngine, CreationReadsTheSettings)
{
    // Has to stand before the setters below, which write to settings shared by the whole process.
    const test::RestoredPreferences preferences;
    struct Case
    {
        const char* name;
        QString storedAgent;
        bool disableAudio;
        QString expectedAgentArgument;
    };
    const Case cases[] = {
        {"stored agent, sound on", "Living Room/1.0", false, "--http-user-agent=Living Room/1.0"},
        {"empty agent, sound off", "", true, "--http-user-agent=Orvane"},
    };
    LanguageSettings::shared().setLastUseSubtitleFont("DejaVu Sans");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written before the engine is built, because its creation is what reads
        // them; a later change would not show in the arguments checked below.
        OtherSettings::shared().setHttpUserAgent(c.storedAgent);
        AudioSettings::shared().setAudioDisable(c.disableAudio);

        // libvlc's dummy sound output cannot mute, so this engine keeps the usual one; it
        // plays nothing.
        const auto engine = ORVXVLCPlayerViewModel::initWithLayer(nullptr);

        ASSERT_TRUE(engine->hasPlayer());
        // Checks the first three arguments and their order; anything after them is not compared.
        // An empty stored agent gives the same "Orvane" that userAgent() falls back to.
        EXPECT_EQ(engine->instanceArguments().mid(0, 3),
                  (QStringList{c.expectedAgentArgument, "--freetype-font=DejaVu Sans", "--quiet"}));
        EXPECT_EQ(engine->isMuted(), c.disableAudio);
        // Events go nowhere until a receiver is given.
        EXPECT_NE(std::dynamic_pointer_cast<ORVXDummyDelegate>(engine->delegate()), nullptr);
    }
    // Other expectations here rest on the behaviour of libvlc 3, such as its lack of an Origin
    // header, so a change of major version should show up first in this line.
    EXPECT_TRUE(ORVXVLCPlayerViewModel::buildInVersion().startsWith("3."));
}

// An engine made by initWithDelegate() has a receiver but no player. The calls must return without
// effect, and the getters must answer with neutral values.
TEST(VLCEngine, WithoutAPlayerEveryOperationDoesNothing)
{
    const auto delegate = std::make_shared<RecordingDelegate>();
    const auto engine = ORVXVLCPlayerViewModel::initWithDelegate(delegate);

    engine->loadVideo("http://127.0.0.1:9/a.mp4");
    engine->loadVideo("http://127.0.0.1:9/a.mp4", optionWith({{"user-agent", "A"}}));
    engine->loadVideo("http://127.0.0.1:9/a.mp4", 30);
    engine->play();
    engine->seek(10);
    engine->jumpForward(10);
    engine->setSpeed(2.0);
    engine->setMuted(true);
    engine->useAudio("1");
    engine->setSubtitleFont("DejaVu Sans");
    engine->volumeUp(0.5);

    // The values set above are not remembered either: after setSpeed(2.0) the speed still reads
    // 1.0, and after setMuted(true) the engine is still not muted.
    EXPECT_FALSE(engine->hasPlayer());
    EXPECT_EQ(engine->mediaItem(), nullptr);
    EXPECT_EQ(engine->delegate(), delegate);
    EXPECT_EQ(engine->duration(), 0);
    EXPECT_EQ(engine->progress(), 0);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->isMuted());
    EXPECT_EQ(engine->speed(), 1.0);
    EXPECT_EQ(engine->volume(), 1.0);
    EXPECT_EQ(engine->brightness(), 1);
    EXPECT_EQ(engine->currentSubtitleID(), "no");
    EXPECT_EQ(engine->currentAudioID(), "no");
    EXPECT_EQ(engine->currentVideoID(), "no");
    EXPECT_TRUE(engine->subtitles().isEmpty());
    EXPECT_TRUE(engine->audios().isEmpty());
    EXPECT_TRUE(engine->videos().isEmpty());
    // Even the three loads report nothing. That differs from an engine with a player, where a
    // refused load sends an ended event with an error.
    EXPECT_TRUE(delegate->events().isEmpty());
    EXPECT_FALSE(engine->supportsSeekableRanges());
    EXPECT_FALSE(engine->supportsTracks());
    EXPECT_TRUE(engine->supportsTrackLists());
}

// Real playback

TEST(VLCEngine, HeadersOnTheWireForEachLoad)
{
    const test::RestoredPreferences preferences;
    // Stored before the player is built further down, since creating an engine reads the user
    // agent.
    OtherSettings::shared().setHttpUserAgent("Orvane-Test/7");
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mp4", TestMedia::smallVideo(), "video/mp4"));
    // The played URL has a query while the expected referrer, built from the same path, has none.
    // The server must therefore see the key in the request's query but not in its Referer header.
    const QString url = server.url("/clip.mp4").toString() + "?api_key=SECRET";
    const QByteArray referrer = server.url("/clip.mp4").toEncoded();
    // Removing the path from the root URL leaves scheme, host and port without a trailing slash,
    // which is the form an origin has.
    const QString origin = ":http-origin=" + server.url("/").toString(QUrl::RemovePath);
    VlcPlayer player;

    // The load is a stored function because the cases differ in which loadVideo() overload they
    // call. All of them run on the same engine, so options left over from one load would show in
    // the next.
    struct Case
    {
        const char* name;
        std::function<void()> load;
        QByteArray userAgent;
        QByteArray referer; // empty: none sent
        bool originOption;
    };
    const Case cases[] = {
        {"plain load", [&] { player.engine->loadVideo(url); }, "Orvane-Test/7", referrer, true},
        {"option without http", [&] { player.engine->loadVideo(url, optionWith({})); }, "Orvane-Test/7",
         referrer, true},
        {"option with only a user agent",
         [&] {
             player.engine->loadVideo(url, optionWith({{"user-agent", "Option-Agent/1"}}));
         },
         "Option-Agent/1",
         {},
         false},
        {"start time", [&] { player.engine->loadVideo(url, quint64(1)); }, "Orvane-Test/7", referrer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the load, so that the first request found below belongs to this case and
        // not to the one before.
        server.clearRequests();
        c.load();
        ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/clip.mp4").isEmpty(); }, vlcPlayTimeout));
        // One load may fetch the file in several requests; the first one is examined.
        const test::HttpRequest request = server.requestsTo("/clip.mp4").first();
        EXPECT_EQ(request.query, "api_key=SECRET");
        EXPECT_EQ(request.header("User-Agent"), c.userAgent);
        EXPECT_EQ(request.header("Referer"), c.referer);
        // Comparing the value alone cannot tell a missing header from one sent empty, so its
        // presence is checked separately.
        EXPECT_EQ(request.hasHeader("Referer"), !c.referer.isEmpty());
        // libvlc 3 has no Origin header of its own: the option is what the engine controls.
        EXPECT_EQ(player.engine->mediaOptions().contains(origin), c.originOption);
        // Ends this load's requests before the next case clears the list; a late one would
        // otherwise be taken for the next case's first request.
        player.engine->stop();
    }

    // The font goes to the end of the last load's option list, which can still be read after
    // stop().
    player.engine->setSubtitleFont("DejaVu Sans Mono");
    EXPECT_EQ(player.engine->mediaOptions().last(), ":freetype-font=DejaVu Sans Mono");
}

TEST(VLCEngine, AudioSourcesBecomeOneSlaveEach)
{
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mp4", TestMedia::smallVideo(), "video/mp4"));
    ASSERT_TRUE(server.serveFile("/one.m4a", TestMedia::externalAudio(), "audio/mp4"));
    ASSERT_TRUE(server.serveFile("/two.m4a", TestMedia::externalAudio(), "audio/mp4"));
    VlcPlayer player;

    // The first source repeats the clip itself with type 1 and must add no slave, so the two type
    // 2 entries are the ones that add a track each.
    player.engine->loadVideo(server.url("/clip.mp4").toString(),
                             optionWith({}, {source(1, server.url("/clip.mp4").toString()),
                                             source(2, server.url("/one.m4a").toString()),
                                             source(2, server.url("/two.m4a").toString())}));

    // Both play along: each is fetched with the media's own headers.
    ASSERT_TRUE(waitUntil(
        [&] { return !server.requestsTo("/one.m4a").isEmpty() && !server.requestsTo("/two.m4a").isEmpty(); },
        vlcPlayTimeout));
    // The referrer is the clip's address, not the sound file's own: a slave is fetched with the
    // options of the media it belongs to.
    EXPECT_EQ(server.requestsTo("/two.m4a").first().header("Referer"), server.url("/clip.mp4").toEncoded());
    // The clip's own sound and the two sources, behind the "off" entry.
    EXPECT_TRUE(waitUntil([&] { return player.engine->audios().size() == 4; }, vlcPlayTimeout))
        << ids(player.engine->audios()).join(',').toStdString();
    EXPECT_TRUE(player.engine->subtitles().isEmpty()) << "the clip has no text tracks";
}

TEST(VLCEngine, TrackTablesAndChoosingTracks)
{
    // The title of the "off" entry is translated, and the tables below expect the Chinese word.
    // The scope must be in place before the lists are read.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/multi.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));
    VlcPlayer player;
    player.engine->loadVideo(server.url("/multi.mkv").toString());
    // libvlc lists a track before its language reaches the media's track table; a loaded
    // machine reads the list in between.
    const auto named = [](const PlayerTrackList& tracks) {
        // The "off" entry has the language "no" and passes. An empty list would pass as well,
        // which is why the sizes are checked before this is asked.
        return std::none_of(tracks.begin(), tracks.end(),
                            [](const PlayerTrackModel& track) { return track.lang == "Unknown"; });
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            const PlayerTrackList subtitles = player.engine->subtitles();
            const PlayerTrackList audios = player.engine->audios();
            // Three entries each: the "off" entry and the file's two tracks.
            return subtitles.size() == 3 && audios.size() == 3 && named(subtitles) && named(audios);
        },
        vlcPlayTimeout));
    // Holds the clip so that it does not run to its end while the tables are read and the tracks
    // are switched.
    player.engine->pause();

    // These lists must outlive the table below, which keeps references to them rather than copies.
    const PlayerTrackList audios = player.engine->audios();
    const PlayerTrackList subtitles = player.engine->subtitles();
    const PlayerTrackList videos = player.engine->videos();
    // The wait above did not cover the video list, so its size is asserted here: the "off" entry
    // and one track, whose language is "und".
    ASSERT_EQ(videos.size(), 2);
    const struct
    {
        const char* name;
        const PlayerTrackList& tracks;
        quint64 type;
        QStringList languages;
    } tables[] = {
        {"audio", audios, PlayerTrackModel::audioType, {"no", "eng", "jpn"}},
        {"subtitles", subtitles, PlayerTrackModel::subtitleType, {"no", "eng", "chi"}},
        {"video", videos, PlayerTrackModel::videoType, {"no", "und"}},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.tracks.first().title, "禁用");
        EXPECT_EQ(table.tracks.first().ID, "no");
        QStringList languages;
        for (const PlayerTrackModel& track : table.tracks) {
            EXPECT_EQ(track.type, table.type);
            EXPECT_FALSE(track.ID.isEmpty());
            languages.append(track.lang);
        }
        EXPECT_EQ(languages, table.languages);
        // libvlc's own "Disable" entry is not listed a second time.
        EXPECT_EQ(ids(table.tracks).count("-1"), 0);
    }
    EXPECT_TRUE(audios[1].title.contains("English")) << audios[1].title.toStdString();

    // The IDs are taken from the lists because libvlc assigns them. Index 0 is the "off" entry, so
    // audios[2] is the second real track and subtitles[1] the first.
    const QString secondAudio = audios[2].ID;
    const QString firstSubtitle = subtitles[1].ID;
    struct Choice
    {
        const char* name;
        std::function<void()> choose;
        std::function<std::optional<QString>()> current;
        QString expected;
    };
    // The order matters: each choice should change the current track, or its check would pass
    // without the call doing anything. A subtitle is chosen again before the unknown ID "9999", so
    // that the "no" expected after it is a real change and not left over from switching off.
    const Choice choices[] = {
        {"second audio track", [&] { player.engine->useAudio(secondAudio); },
         [&] { return player.engine->currentAudioID(); }, secondAudio},
        {"first subtitle", [&] { player.engine->useSubtitle(firstSubtitle); },
         [&] { return player.engine->currentSubtitleID(); }, firstSubtitle},
        {"subtitles off", [&] { player.engine->useSubtitle("no"); },
         [&] { return player.engine->currentSubtitleID(); }, "no"},
        {"a subtitle first again", [&] { player.engine->useSubtitle(firstSubtitle); },
         [&] { return player.engine->currentSubtitleID(); }, firstSubtitle},
        {"an id no subtitle has", [&] { player.engine->useSubtitle("9999"); },
         [&] { return player.engine->currentSubtitleID(); }, "no"},
        {"audio off", [&] { player.engine->useAudio("no"); }, [&] { return player.engine->currentAudioID(); },
         "no"},
        {"video off", [&] { player.engine->useVideo("no"); }, [&] { return player.engine->currentVideoID(); },
         "no"},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        choice.choose();
        // Polled, because the new track need not be reported as current by the time the choosing
        // call returns.
        EXPECT_TRUE(waitUntil([&] { return choice.current() == choice.expected; }, vlcPlayTimeout))
            << choice.current().value_or("<none>").toStdString();
    }
}

TEST(VLCEngine, PlayPauseAndEndEvents)
{
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mp4", TestMedia::smallVideo(), "video/mp4"));
    VlcPlayer player;
    player.engine->loadVideo(server.url("/clip.mp4").toString());

    // Playing: an empty progress event, then the pause state 0; the duration and positions follow.
    ASSERT_TRUE(player.waitFor(PlayEventType::progress, [](const Event& e) { return e.data.isEmpty(); }));
    ASSERT_TRUE(player.waitFor(PlayEventType::pauseChanged, [](const Event& e) { return stateIs(e, 0); }));
    ASSERT_TRUE(player.waitFor(PlayEventType::duration, hasTime));
    // The clip is two seconds long; the margin allows for a container length that is not exactly
    // that.
    EXPECT_NEAR(timeOf(*player.delegate->first(PlayEventType::duration, hasTime)), 2.0, 0.1);
    ASSERT_TRUE(
        player.waitFor(PlayEventType::progress, [](const Event& e) { return hasTime(e) && timeOf(e) > 0; }));
    EXPECT_TRUE(player.engine->isPlaying());
    EXPECT_NEAR(player.engine->duration(), 2.0, 0.1);

    // Leaving the foreground pauses, and a second pause does not resume.
    player.engine->appWillResignActive();
    ASSERT_TRUE(player.waitFor(PlayEventType::pauseChanged, [](const Event& e) { return stateIs(e, 1); }));
    // libvlc's own pause call toggles, so passing a second request straight on would start the
    // clip again. isPlaying() must still be false after it.
    player.engine->pause();
    EXPECT_FALSE(player.engine->isPlaying());
    // Drops the state 0 recorded when playing began; otherwise the next wait would succeed at once
    // without any resume.
    player.delegate->clear();
    player.engine->appDidBecomeActive();
    ASSERT_TRUE(player.waitFor(PlayEventType::pauseChanged, [](const Event& e) { return stateIs(e, 0); }));
    EXPECT_TRUE(player.engine->isPlaying());

    ASSERT_TRUE(player.waitFor(PlayEventType::ended));
    const Event ended = *player.delegate->first(PlayEventType::ended);
    // A natural end and a failure share the event type; the "error" key is what tells them apart.
    EXPECT_FALSE(ended.data.contains("error"));
    EXPECT_FALSE(player.engine->isPlaying());
    // The comparison adds 1 for each ended event and 0 for the others. The clear() before resuming
    // does not hide one, since the clip had not ended by then.
    int endEvents = 0;
    for (const Event& event : player.delegate->events())
        endEvents += event.type == quint64(PlayEventType::ended);
    EXPECT_EQ(endEvents, 1);
}

TEST(VLCEngine, UnplayableMediaEndsWithAnError)
{
    FixtureHttpServer server; // every path answers 404
    VlcPlayer player;
    player.engine->loadVideo(server.url("/missing.mp4").toString());

    // An ended event without an error does not satisfy this wait, so a failure reported as a
    // normal end makes the test time out.
    ASSERT_TRUE(
        player.waitFor(PlayEventType::ended, [](const Event& e) { return e.data.contains("error"); }));
    EXPECT_FALSE(player.engine->isPlaying());
}

// A stream that opens and then plays nothing fails with its reason, whether it ends first or
// never gets going; one that plays, if late or with sound only, ends as usual.
TEST(VLCEngine, AStreamThatPlaysNothingFails)
{
    for (const test::StartCase& test : test::startCases()) {
        SCOPED_TRACE(test.name);
        // A fresh player for each case: events recorded for one stream cannot answer the waits of
        // the next.
        VlcPlayer player;
        // Set before the load, so that the limit holds for this stream from its beginning.
        player.engine->setStartLimit(test.limit);
        player.engine->loadVideo(test.url);
        ASSERT_TRUE(player.waitFor(PlayEventType::ended));
        const Event ended = *player.delegate->first(PlayEventType::ended);
        EXPECT_FALSE(player.engine->isPlaying());
        // A case without an error is expected to play: its end carries no data at all, and at
        // least one position was reported before it.
        if (!test.error) {
            EXPECT_EQ(ended.data, QVariantMap());
            EXPECT_TRUE(player.delegate->has(PlayEventType::progress, hasTime));
            continue;
        }
        // The whole map is compared, so a failed start carries the state 1 and the expected reason
        // and nothing else.
        EXPECT_EQ(ended.data, (QVariantMap{{"state", 1}, {"error", test.error}}));
        EXPECT_FALSE(player.delegate->has(PlayEventType::progress, hasTime));
    }
}

TEST(VLCEngine, NoNetworkStreamEndsLoadingWithAnError)
{
    // Covers a bare path, the same file as a URL, schemes that libvlc itself can open as inputs,
    // and text that is no URL. All are refused by the engine's own rule.
    const QString clip = TestMedia::smallVideo();
    const QString refused[] = {clip,           QUrl::fromLocalFile(clip).toString(),
                               "lavfi://sine", "v4l2:///dev/video0",
                               "screen://",    "not a URL"};
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        // Made anew for each text, so the log line looked for at the end comes from this text's
        // loads.
        log::CaptureSink sink;
        VlcPlayer player;
        // One load through each overload, so the refusal is checked on all three ways in; each
        // must send exactly one ended event.
        player.engine->loadVideo(text);
        player.engine->loadVideo(text, optionWith({}));
        player.engine->loadVideo(text, quint64(3));
        QList<Event> ended;
        // Read without waiting: a refusal has to be reported before loadVideo() returns.
        for (const Event& event : player.delegate->events()) {
            if (event.type == quint64(PlayEventType::ended))
                ended.append(event);
        }
        ASSERT_EQ(ended.size(), 3);
        for (const Event& event : ended) {
            EXPECT_EQ(event.data.value("state"), QVariant(1));
            EXPECT_FALSE(event.data.value("error").toString().isEmpty());
        }
        // No media was created from the refused text.
        EXPECT_EQ(player.engine->mediaItem(), nullptr);
        EXPECT_TRUE(sink.contains("not a network stream"));
    }
}

TEST(VLCEngine, BufferingReportsOnlyItsBeginningAndEnd)
{
    // A slow server: libvlc reports its cache filling step by step.
    const QString clip = TestMedia::smallVideo();
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    FixtureHttpServer server;
    FixtureHttpServer::Response slow;
    slow.headers = {{"Content-Type", "video/mp4"}};
    // mid() returns a shorter piece at the end of the data, so 20 KiB would become chunks of 8, 8
    // and 4 KiB. With 20 ms for each, the clip arrives at no more than about 400 KiB a second.
    for (qsizetype at = 0; at < bytes.size(); at += 8 * 1024)
        slow.chunks.append(bytes.mid(at, 8 * 1024));
    slow.chunkDelay = std::chrono::milliseconds(20);
    server.on("GET", "/slow.mp4", slow);
    VlcPlayer player;
    player.engine->loadVideo(server.url("/slow.mp4").toString());
    ASSERT_TRUE(player.waitFor(PlayEventType::ended));

    // Each buffering event is a change of state, or the wait told again right after the
    // playing's event 0, which ends the receiver's wait.
    QList<int> states;
    // Remembers whether an empty progress event came since the last buffering event. The states 1,
    // playing, 1, 0 pass, because the second 1 follows a playing event. A bare 1, 1 fails, and so
    // does 0, playing, 0.
    bool playingSince = false;
    for (const Event& event : player.delegate->events()) {
        if (event.type == quint64(PlayEventType::progress) && !event.data.contains("time"))
            playingSince = true;
        if (event.type != quint64(PlayEventType::buffering))
            continue;
        const int state = event.data.value("state").toInt();
        if (!states.isEmpty() && state == states.last()) {
            EXPECT_TRUE(playingSince && state == 1) << "a repeat at " << states.size();
        }
        states.append(state);
        // Reset after each buffering event, so one playing event excuses one repeat and no more.
        playingSince = false;
        EXPECT_TRUE(event.data.contains("percent"));
    }
    // Asserted before first(), which must not be called on an empty list.
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), 1);
    EXPECT_TRUE(states.contains(0)) << "buffering ended";
}

// A stream that stops coming after it played brings no buffering from libvlc: its pictures
// stop while the player still plays. The engine says that it waits, once.
TEST(VLCEngine, AStreamThatStallsAfterPlayingReportsWaiting)
{
    VlcPlayer player;
    player.engine->loadVideo(test::ClipServer::shared().stallsAfterPlaying());
    // Its cache filled (libvlc's own buffering, begun and ended) and it plays.
    ASSERT_TRUE(player.waitFor(PlayEventType::progress, hasTime));
    // Forgets the buffering at the start, so that the waits found and counted below come from the
    // stall alone.
    player.delegate->clear();
    const auto waiting = [](const Event& e) {
        return e.type == quint64(PlayEventType::buffering) && stateIs(e, 1);
    };
    // Fifteen seconds of the clip play before the stream runs dry.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<Event> events = player.delegate->events();
            return std::any_of(events.begin(), events.end(), waiting);
        },
        test::scaled(std::chrono::seconds(30))));
    // 25 pictures a second: it played ten seconds and more before it waited.
    EXPECT_GT(player.sink->frameCount(), 250u);
    // The stall changes nothing in the play state; the buffering event is the one sign of it.
    EXPECT_TRUE(player.engine->isPlaying());
    // libvlc shows the last picture again and again: the picture stands still.
    const QImage still = player.sink->latestFrame().copy();
    const quint64 frames = player.sink->frameCount();
    // The frame count includes repeats, so it goes on rising while the picture stands still.
    ASSERT_TRUE(waitUntil([&] { return player.sink->frameCount() > frames + 5; }));
    EXPECT_EQ(player.sink->latestFrame(), still);
    const QList<Event> events = player.delegate->events();
    // Counted after several more repeats were shown: the waiting is not announced again with each
    // of them.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), waiting), 1);
}

TEST(VLCEngine, StartPositionAndSeeksOnAnHttpStream)
{
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/multi.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));
    VlcPlayer player;

    // The quint64 selects the overload that takes a start time in seconds.
    player.engine->loadVideo(server.url("/multi.mkv").toString(), quint64(3));

    ASSERT_TRUE(player.waitFor(PlayEventType::progress, hasTime));
    // Playing starts at the key frame at or just before the start.
    EXPECT_GE(timeOf(*player.delegate->first(PlayEventType::progress, hasTime)), 2.9);

    // A position past the 32-bit millisecond range ends the media; it never wraps round to
    // an earlier position.
    player.delegate->clear();
    // The first whole second past the range: 2,147,484 s is 2,147,484,000 ms, 353 more than the
    // largest signed 32-bit value, 2,147,483,647. Cut to 32 bits it would become negative.
    player.engine->seek(2'147'484);
    ASSERT_TRUE(player.waitFor(PlayEventType::ended));
    EXPECT_FALSE(player.delegate->has(PlayEventType::progress,
                                      [](const Event& e) { return hasTime(e) && timeOf(e) < 3.0; }));
}

// libvlc shows its last picture again while no new one comes: the sink tells those repeats
// from new pictures, and still shows them.
TEST(VLCFrameSink, TellsARepeatFromANewPicture)
{
    VLCFrameSink sink;
    ASSERT_TRUE(sink.configure(QSize(64, 36)));
    // Takes the sink through one frame: lock a buffer, draw into it, display it. The result is
    // true for a new picture and false for a repeat.
    const auto show = [&](QColor colour) {
        void* pixels = nullptr;
        void* handle = sink.lockFrame(&pixels);
        // This QImage wraps the sink's buffer without copying, so fill() writes straight into it.
        // It assumes rows of 64 × 4 = 256 bytes with no padding between them.
        QImage(static_cast<uchar*>(pixels), 64, 36, QImage::Format_RGB32).fill(colour);
        return sink.displayFrame(handle);
    };
    EXPECT_TRUE(show(Qt::black)) << "the first picture";
    EXPECT_FALSE(show(Qt::black)) << "the same again";
    EXPECT_FALSE(show(Qt::black));
    EXPECT_TRUE(show(Qt::red));
    EXPECT_FALSE(show(Qt::red));
    // Black was shown before, but the comparison is with the picture shown last, which is red; so
    // this one is new.
    EXPECT_TRUE(show(Qt::black));
    // All six displays count, the three repeats included.
    EXPECT_EQ(sink.frameCount(), 6u);
    EXPECT_EQ(sink.latestFrame().pixelColor(10, 10), QColor(Qt::black));
}

TEST(VLCEngine, FramesReachTheSink)
{
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mp4", TestMedia::smallVideo(), "video/mp4"));
    // Made before the player: libvlc's thread may show one more frame while the player goes.
    std::atomic<int> ready = 0;
    VlcPlayer player;
    // Set before the load, so that no frame is displayed without being counted; the last check of
    // this test relies on that.
    player.sink->setFrameReady([&] { ++ready; });
    player.engine->loadVideo(server.url("/clip.mp4").toString());

    ASSERT_TRUE(waitUntil([&] { return player.sink->frameCount() >= 5; }, vlcPlayTimeout));
    // The visible picture, without the decoder's padding rows.
    EXPECT_EQ(player.sink->frameSize(), QSize(320, 180));
    // Keeps the sink's frame as a reader would, while the snapshot below is a deep copy. Comparing
    // the two later shows whether the held pixels were overwritten.
    const QImage held = player.sink->latestFrame();
    ASSERT_EQ(held.size(), QSize(320, 180));
    EXPECT_EQ(held.format(), QImage::Format_RGB32);
    const QImage snapshot = held.copy();
    // The third bar from the left of the test picture is yellow, above the moving band.
    const QColor bar = held.pixelColor(140, 40);
    // Wide bounds rather than exact values, since lossy coding and the conversion to RGB shift the
    // colours a little.
    EXPECT_GT(bar.red(), 180);
    EXPECT_GT(bar.green(), 180);
    EXPECT_LT(bar.blue(), 80);
    EXPECT_EQ(bar.alpha(), 255);

    // A frame a reader holds never changes under it while new frames arrive.
    const quint64 seen = player.sink->frameCount();
    // Ten more frames give the sink the chance to use its buffers again, which is when a held
    // frame could be drawn over.
    ASSERT_TRUE(waitUntil([&] { return player.sink->frameCount() >= seen + 10; }, vlcPlayTimeout));
    EXPECT_EQ(held, snapshot);
    // Shows that the picture really moved on; with a still picture the check before it would prove
    // nothing.
    EXPECT_NE(player.sink->latestFrame(), snapshot);
    // The callback ran at least once for each frame counted by then; more may have arrived since.
    EXPECT_GE(quint64(ready.load()), seen + 10);
}

} // namespace
