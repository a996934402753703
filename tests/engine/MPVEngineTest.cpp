// The libmpv engine playing real media headless: events, loading, tracks, commands and
// teardown.
#include "HeadlessRenderView.h"
#include "Printers.h"
#include "RecordingDelegate.h"
#include "StartCases.h"
#include "support/ClipServer.h"
#include "support/HeldDelegate.h"
#include "support/TestMedia.h"

#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "orvane/BuildInfo.h"
#include "support/LanguageScope.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <mpv/client.h>

using namespace orvane;
using test::HeadlessRenderView;
using test::RecordingDelegate;
using test::TestMedia;
using test::waitUntil;
using Event = RecordingDelegate::Event;

namespace {

// Generous: sanitizer builds decode several clips at once many times slower. Waits end as
// soon as their condition holds.
constexpr auto playTimeout = std::chrono::seconds(45);

// Every clip, made before any engine starts its threads: a ThreadSanitizer build cannot
// start ffmpeg from a process that already runs several threads. Engines play network
// streams only, so the clips come from the fixture server; a subtitle file is local.
struct Clips
{
    QString externalSubtitle = TestMedia::externalSubtitle();
    QString small = test::ClipServer::shared().smallVideo();
    QString multiTrack = test::ClipServer::shared().multiTrackVideo();
    QString audioOnly = test::ClipServer::shared().audioOnly();
    QString externalAudio = test::ClipServer::shared().externalAudio();
};

// The local static makes the clips at the first call and hands out the same object afterwards, so
// later players do not prepare them again.
const Clips& clips()
{
    static const Clips made;
    return made;
}

// One engine with its own view and recording delegate, ready to load. The tests reset the engine
// or delegate pointer when they want to see what happens once the owner has let go.
struct MpvPlayer
{
    std::shared_ptr<HeadlessRenderView> view = std::make_shared<HeadlessRenderView>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ORVXMPVPlayerViewModel> engine;

    MpvPlayer()
    {
        // Must come before initWithLayer(): it makes sure that the clips exist before the engine
        // starts its threads.
        clips();
        engine = ORVXMPVPlayerViewModel::initWithLayer(view);
        // The null audio output needs no sound device, yet it still consumes audio at playing
        // speed. It is set before any load.
        engine->setOption({{"ao", "null"}});
        engine->setDelegate(delegate);
    }

    ~MpvPlayer()
    {
        // A test may have released the engine already, and then there is nothing left to quit.
        if (engine)
            quitAndWait();
    }

    // quit() returns before the teardown is done; the engine has finished once its handle is gone.
    // False means that this did not happen within the time limit.
    bool quitAndWait()
    {
        engine->quit();
        return waitUntil([this] { return !engine->hasHandle(); }, playTimeout);
    }

    // Searches the events recorded so far as well as new ones, so an event that came before the
    // call counts. To wait for a repeat of an event, a test clears the delegate first.
    bool waitFor(PlayEventType type, const std::function<bool(const Event&)>& matches = {})
    {
        return waitUntil([&] { return delegate->has(type, matches); }, playTimeout);
    }

    // Asks libmpv itself and not the engine's accessors, so it needs a live handle. A property
    // without a value gives "<unavailable>", which differs from an empty text.
    QString property(const char* name) const
    {
        char* value = mpv_get_property_string(view->handle(), name);
        QString text = value ? QString::fromUtf8(value) : QStringLiteral("<unavailable>");
        mpv_free(value);
        return text;
    }
};

// Checks for the key first, because events carry either "time" or "state" and one without a time
// must not match.
bool timeAtLeast(const Event& event, double seconds)
{
    return event.data.contains("time") && timeOf(event) >= seconds;
}

// Builds the model expected in a track list; the numbers for type used by the callers are 1 for
// video, 2 for audio and 3 for subtitles.
PlayerTrackModel track(const QString& id, const QString& lang, const QString& title, quint64 type,
                       bool external = false)
{
    PlayerTrackModel model;
    model.ID = id;
    model.lang = lang;
    model.title = title;
    model.type = type;
    model.external = external;
    return model;
}

// The values are percent-encoded before they enter the query, so an '&', '=' or '+' inside the
// JSON or an address is not read as query syntax. An empty option map leaves the "option" item out
// altogether.
QString internalURL(const QString& source, const QVariantMap& option)
{
    QUrlQuery query;
    query.addQueryItem("source", QString::fromUtf8(QUrl::toPercentEncoding(source)));
    if (!option.isEmpty()) {
        const QByteArray json =
            QJsonDocument(QJsonObject::fromVariantMap(option)).toJson(QJsonDocument::Compact);
        query.addQueryItem("option", QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(json))));
    }
    return "orvane://play?" + query.query(QUrl::FullyEncoded);
}

} // namespace

namespace orvane {
// gtest finds this printer by argument-dependent lookup, so it has to stand in the namespace of
// the type and not in the anonymous one above.
void PrintTo(const PlayerTrackModel& track, std::ostream* out)
{
    *out << "{" << track.ID.toStdString() << ", " << track.lang.toStdString() << ", "
         << track.title.toStdString() << ", type " << track.type << (track.external ? ", external}" : "}");
}
} // namespace orvane

TEST(MPVEngineTest, PlaybackEventsReachTheDelegateOnTheMpvThread)
{
    MpvPlayer player;
    ASSERT_TRUE(player.engine->hasHandle());
    player.engine->loadVideo(clips().small);

    // Waits for the end before taking the list, so the checks below see the events of the whole
    // playback.
    ASSERT_TRUE(player.waitFor(PlayEventType::ended));
    const QList<Event> events = player.delegate->events();
    ASSERT_FALSE(events.isEmpty());
    for (const Event& event : events) {
        EXPECT_EQ(event.thread, "mpv");
        EXPECT_LE(event.data.size(), 1) << "code " << event.type; // "time" or "state", never both
    }

    const auto duration = player.delegate->first(PlayEventType::duration);
    ASSERT_TRUE(duration);
    // The time must be a real double in the variant; a number stored as text would still convert
    // and go unnoticed.
    EXPECT_EQ(duration->data.value("time").typeId(), QMetaType::Double);
    EXPECT_NEAR(timeOf(*duration), 2.0, 0.1);
    EXPECT_NEAR(player.engine->duration(), 2.0, 0.1);

    EXPECT_TRUE(
        player.delegate->has(PlayEventType::progress, [](const Event& e) { return timeAtLeast(e, 1.5); }));
    // The last position stays readable after the end; the clip lasts about 2 seconds.
    EXPECT_GE(player.engine->progress(), 1.5);
    // Playing began: the core is no longer idle.
    EXPECT_TRUE(player.delegate->has(PlayEventType::buffering,
                                     [](const Event& e) { return e.data.value("state") == QVariant(0); }));
    const auto ended = player.delegate->first(PlayEventType::ended);
    // Compares the whole map: a normal end has no "error" key, which is what sets it apart from a
    // failed one.
    EXPECT_EQ(ended->data, (QVariantMap{{"state", 1}}));
    EXPECT_FALSE(player.engine->isPlaying());
    EXPECT_GT(player.view->framesRendered(), 10);
}

TEST(MPVEngineTest, PauseIsIdempotentAndFollowsTheLifecycle)
{
    MpvPlayer player;
    player.engine->loadVideo(clips().multiTrack);
    // Waits until the video has really moved, so the pause below meets a playing file and not one
    // still loading.
    ASSERT_TRUE(player.waitFor(PlayEventType::progress, [](const Event& e) { return timeAtLeast(e, 0.2); }));
    ASSERT_TRUE(player.engine->isPlaying());

    // Forgets the events of the start, so the waits below can be met only by what follows.
    player.delegate->clear();
    player.engine->appWillResignActive();
    player.engine->appWillResignActive(); // a second "pause" must not start the video again
    ASSERT_TRUE(player.waitFor(PlayEventType::pauseChanged,
                               [](const Event& e) { return e.data.value("state") == QVariant(1); }));
    EXPECT_EQ(player.property("pause"), "yes");
    EXPECT_FALSE(player.engine->isPlaying());

    player.engine->appDidBecomeActive();
    ASSERT_TRUE(player.waitFor(PlayEventType::pauseChanged,
                               [](const Event& e) { return e.data.value("state") == QVariant(0); }));
    EXPECT_TRUE(player.engine->isPlaying());

    // Between "paused" and "playing" the core went idle, which is no buffering while paused.
    const QList<Event> events = player.delegate->events();
    // Replays the list in order with the pause state as it was at each event. The flag is set by
    // pauseChanged with state 1 and cleared by state 0; a buffering event found in between fails
    // the test.
    bool paused = false;
    for (const Event& event : events) {
        if (event.type == quint64(PlayEventType::pauseChanged))
            paused = event.data.value("state") == QVariant(1);
        else if (paused) {
            EXPECT_NE(event.type, quint64(PlayEventType::buffering))
                << "buffering state " << event.data.value("state").toInt();
        }
    }
}

TEST(MPVEngineTest, AVideoTheViewerPausedStaysPausedOverTheBackground)
{
    MpvPlayer player;
    player.engine->loadVideo(clips().multiTrack);
    ASSERT_TRUE(player.waitFor(PlayEventType::progress, [](const Event& e) { return timeAtLeast(e, 0.2); }));
    player.engine->pause();
    ASSERT_TRUE(player.waitFor(PlayEventType::pauseChanged,
                               [](const Event& e) { return e.data.value("state") == QVariant(1); }));
    // The event and isPlaying() need not change at the same moment, so the second is waited for as
    // well.
    ASSERT_TRUE(waitUntil([&] { return !player.engine->isPlaying(); }, playTimeout));

    // Minimised and shown again; the pause property is set synchronously, so a resume would
    // show at once.
    player.engine->appWillResignActive();
    player.engine->appDidEnterBackground();
    player.engine->appWillEnterForeground();
    player.engine->appDidBecomeActive();
    EXPECT_EQ(player.property("pause"), "yes");

    // The next time, the video plays when it goes: it plays again when it comes back.
    player.engine->resume();
    ASSERT_TRUE(waitUntil([&] { return player.engine->isPlaying(); }, playTimeout));
    // This time the video was playing when the application lost the focus, so the pause is the
    // engine's own and becoming active takes it back. In the first round the viewer had paused,
    // and the same calls had to leave the pause alone.
    player.engine->appWillResignActive();
    EXPECT_EQ(player.property("pause"), "yes");
    player.engine->appDidBecomeActive();
    EXPECT_EQ(player.property("pause"), "no");
}

// A load refused before anything reached libmpv leaves the file that plays as it was: the
// unpause that follows a load is for a file that was opened, not for one the viewer paused.
TEST(MPVEngineTest, ALoadRefusedBeforeAnythingIsSentLeavesAPausedVideoPaused)
{
    // The clip's path on disk and not its address on the fixture server. It is used bare and again
    // as the audio half of an internal URL whose video half is acceptable: one bad half refuses
    // the whole load.
    const QString clip = TestMedia::smallVideo();
    const QStringList refused = {
        clip,
        "lavfi://sine",
        internalURL(QString::fromUtf8(QJsonDocument(QJsonObject{{"video", clips().small}, {"audio", clip}})
                                          .toJson(QJsonDocument::Compact)),
                    {}),
    };
    MpvPlayer player;
    player.engine->loadVideo(clips().multiTrack);
    ASSERT_TRUE(player.waitFor(PlayEventType::progress, [](const Event& e) { return timeAtLeast(e, 0.2); }));
    // Kept for comparison: after a refused load libmpv must still have the same file open.
    const QString playing = player.property("path");
    player.engine->pause();
    ASSERT_TRUE(waitUntil([&] { return player.property("pause") == "yes"; }, playTimeout));
    for (const QString& url : refused) {
        SCOPED_TRACE(url.toStdString());
        // Without this the "ended" event of the previous address would satisfy the wait for this
        // one.
        player.delegate->clear();
        player.engine->loadVideo(url);
        ASSERT_TRUE(player.waitFor(PlayEventType::ended));
        EXPECT_FALSE(player.delegate->first(PlayEventType::ended)->data.value("error").toString().isEmpty());
        EXPECT_EQ(player.property("pause"), "yes");
        EXPECT_EQ(player.property("path"), playing);
    }
}

TEST(MPVEngineTest, FailedOrRefusedOpenEndsWithAnError)
{
    struct Case
    {
        const char* name;
        QString url;
        bool refused; // never reaches libmpv, and says so in the log
    };
    const QString clip = TestMedia::smallVideo();
    // The first two addresses are well-formed network streams, so libmpv tries them and fails. The
    // others are turned down beforehand: a local file in several spellings, schemes that are not
    // network streams, and an internal URL that has no source or a local one.
    const QList<Case> cases = {
        {"missing on the server", test::ClipServer::shared().server().url("/missing.mp4").toString(), false},
        {"refused connection", "http://127.0.0.1:1/none.mp4", false},
        {"internal URL without source", "orvane://play?x=1", true},
        {"local path", clip, true},
        {"file URL", QUrl::fromLocalFile(clip).toString(), true},
        {"lavfi", "lavfi://sine", true},
        {"v4l2", "v4l2:///dev/video0", true},
        {"edl", "edl://" + clip, true},
        {"internal URL with a local audio source",
         internalURL(QString::fromUtf8(QJsonDocument(QJsonObject{{"video", clips().small}, {"audio", clip}})
                                           .toJson(QJsonDocument::Compact)),
                     {}),
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new sink for each case, so a message from an earlier address cannot count here. It is
        // declared before the player and therefore outlives it.
        log::CaptureSink sink;
        MpvPlayer player;
        player.engine->loadVideo(test.url);
        ASSERT_TRUE(player.waitFor(PlayEventType::ended));
        const auto ended = player.delegate->first(PlayEventType::ended);
        EXPECT_EQ(ended->data.value("state"), QVariant(1));
        EXPECT_FALSE(ended->data.value("error").toString().isEmpty());
        EXPECT_EQ(ended->thread, "mpv");
        EXPECT_FALSE(player.delegate->has(PlayEventType::progress));
        // Works in both directions: the message must be there for a refused address and must be
        // missing for one that libmpv tried.
        EXPECT_EQ(sink.contains("not a network stream"), test.refused);
        if (test.refused) {
            // No path at all shows that no file was handed to libmpv.
            EXPECT_EQ(player.property("path"), "<unavailable>");
        }
    }
}

// A stream that opens and then plays nothing fails with its reason, whether it ends first or
// never gets going; one that plays, if late or with sound only, ends as usual.
TEST(MPVEngineTest, AStreamThatPlaysNothingFails)
{
    for (const test::StartCase& test : test::startCases()) {
        SCOPED_TRACE(test.name);
        MpvPlayer player;
        // The limit is set before the load, so that it already holds for the stream under test.
        player.engine->setStartLimit(test.limit);
        player.engine->loadVideo(test.url);
        ASSERT_TRUE(player.waitFor(PlayEventType::ended));
        // Takes a copy of the event, since several checks below read it.
        const Event ended = *player.delegate->first(PlayEventType::ended);
        EXPECT_EQ(ended.thread, "mpv");
        if (!test.error) {
            // A case without an expected error must end with the state alone and must have played
            // to at least 1.5 seconds.
            EXPECT_EQ(ended.data, (QVariantMap{{"state", 1}}));
            EXPECT_TRUE(player.delegate->has(PlayEventType::progress,
                                             [](const Event& e) { return timeAtLeast(e, 1.5); }));
            continue;
        }
        // The whole map is compared, so the text must be the case's own reason and nothing else
        // may be added.
        EXPECT_EQ(ended.data, (QVariantMap{{"state", 1}, {"error", test.error}}));
        EXPECT_FALSE(player.engine->isPlaying());
        // Not even the position it was to start at, which the player would take for a start.
        EXPECT_FALSE(player.delegate->has(PlayEventType::progress));
        // A stream given up on is stopped, not left to start behind the failure.
        if (test.error == PlaybackStartWatch::nothingPlayedInTimeText) {
            EXPECT_TRUE(waitUntil([&] { return player.property("idle-active") == "yes"; }));
        }
    }
}

TEST(MPVEngineTest, StartPositionHoldsUntilAPlainLoad)
{
    MpvPlayer player;
    const QString clip = clips().multiTrack;
    // Starts at second 3. The first reported time is the one that counts, and it may lie up to
    // half a second earlier, hence the 2.5 below; a start from 0 that was corrected later would
    // fail.
    player.engine->loadVideo(clip, quint64(3));
    ASSERT_TRUE(
        player.waitFor(PlayEventType::progress, [](const Event& e) { return e.data.contains("time"); }));
    EXPECT_GE(timeOf(*player.delegate->first(PlayEventType::progress,
                                             [](const Event& e) { return e.data.contains("time"); })),
              2.5);

    // No start position is given now, so the one from the load before must not be applied again.
    player.engine->loadVideo(clip);
    // Only the second load can report a position this early.
    EXPECT_TRUE(player.waitFor(PlayEventType::progress,
                               [](const Event& e) { return e.data.contains("time") && timeOf(e) < 1.0; }));
}

TEST(MPVEngineTest, InternalURLPlaysSeparateVideoAndAudio)
{
    MpvPlayer player;
    // The source is a JSON object with separate addresses for picture and sound, in place of one
    // plain address.
    const QString source = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"video", clips().small}, {"audio", clips().externalAudio}})
            .toJson(QJsonDocument::Compact));
    // One option that is taken over and one that is refused, so the test shows that options are
    // filtered one by one and a refused one does not stop the load.
    player.engine->loadVideo(internalURL(source, {{"user-agent", "PerFileAgent"}, {"script-opts", "a=b"}}));
    ASSERT_TRUE(player.waitFor(PlayEventType::duration));

    const PlayerTrackList tracks = player.engine->tracks();
    const auto externalAudio = std::find_if(tracks.begin(), tracks.end(), [](const PlayerTrackModel& t) {
        return t.type == PlayerTrackModel::audioType && t.external;
    });
    EXPECT_NE(externalAudio, tracks.end());
    // Two entries for one picture: the list begins with the choice that turns video off.
    EXPECT_EQ(player.engine->videos().size(), 2);
    EXPECT_EQ(player.property("options/user-agent"), "PerFileAgent");
    EXPECT_EQ(player.property("options/script-opts"), ""); // refused

    // The URL's options were for that file only: the next load is back to the engine's own.
    player.delegate->clear();
    // The recorded events were cleared first, because the duration of the previous file would
    // otherwise end the wait at once.
    player.engine->loadVideo(clips().small);
    ASSERT_TRUE(player.waitFor(PlayEventType::duration));
    EXPECT_EQ(player.property("options/user-agent"),
              QStringLiteral("Orvane/") + QString::fromUtf8(buildinfo::version));
    // The "off" entry and the clip's own sound: the external audio of the file before is gone.
    EXPECT_EQ(player.engine->audios().size(), 2);
}

TEST(MPVEngineTest, TrackListsAndTitles)
{
    // The name of the "off" entry is translated, so the language is fixed before the player exists
    // and for the whole test.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    MpvPlayer player;
    player.engine->loadVideo(clips().multiTrack);
    ASSERT_TRUE(player.waitFor(PlayEventType::duration));

    const QString off = QStringLiteral("禁用");
    EXPECT_EQ(player.engine->audios(),
              (PlayerTrackList{track("no", "no", off, 2), track("1", "eng", "English", 2),
                               track("2", "jpn", "Japanese", 2)}));
    EXPECT_EQ(player.engine->subtitles(),
              (PlayerTrackList{track("no", "no", off, 3), track("1", "eng", "English", 3),
                               track("2", "chi", "Chinese", 3)}));
    // This track has neither a language nor a title of its own, so its name is just the size and
    // codec in brackets, with the leading space kept.
    EXPECT_EQ(player.engine->videos(),
              (PlayerTrackList{track("no", "no", off, 1), track("1", "", " [640x360 h264]", 1)}));
    // tracks() has no "off" entries: two audio, two subtitle and one video track make 5, while the
    // three lists above hold 8.
    EXPECT_EQ(player.engine->tracks().size(), 5);

    // Pairs of a choice and the matching query. The answer is read straight after the choice
    // without a wait, so a selection must be visible as soon as the call returns; "no" is a valid
    // ID and switches the kind off.
    const QList<std::pair<std::function<void()>, std::function<std::optional<QString>()>>> choices = {
        {[&] { player.engine->useAudio("2"); }, [&] { return player.engine->currentAudioID(); }},
        {[&] { player.engine->useSubtitle("2"); }, [&] { return player.engine->currentSubtitleID(); }},
        {[&] { player.engine->useVideo("no"); }, [&] { return player.engine->currentVideoID(); }},
        {[&] { player.engine->useSubtitle("no"); }, [&] { return player.engine->currentSubtitleID(); }},
    };
    const QStringList expected{"2", "2", "no", "no"};
    for (int i = 0; i < choices.size(); ++i) {
        choices[i].first();
        EXPECT_EQ(choices[i].second(), expected[i]) << i;
    }

    // The name becomes the track's title and the value its language, as the expected track "fre",
    // "Extra" shows.
    PlayerSourceModel subtitle;
    subtitle.url = QUrl::fromLocalFile(clips().externalSubtitle).toString();
    subtitle.name = "Extra";
    subtitle.value = "fre";
    PlayerSourceModel refused;
    refused.url = "lavfi://sine";
    player.engine->loadSubtitles({subtitle, refused});
    // The count goes from 3 to 4 and not to 5: the lavfi address in the same list is dropped, and
    // the file beside it is still loaded.
    ASSERT_TRUE(waitUntil([&] { return player.engine->subtitles().size() == 4; }));
    EXPECT_EQ(player.engine->subtitles().last(), track("3", "fre", "Extra", 3, true));

    // Removes the added track alone; the "off" entry and the clip's two own subtitles remain.
    player.engine->removeExternalSubtitles();
    EXPECT_EQ(player.engine->subtitles().size(), 3);

    player.delegate->clear();
    player.engine->loadVideo(clips().audioOnly);
    ASSERT_TRUE(player.waitFor(PlayEventType::duration));
    ASSERT_TRUE(waitUntil([&] { return player.engine->audios().size() == 2; }));
    EXPECT_EQ(player.engine->audios().last().type, PlayerTrackModel::audioType);
    // A kind without any track gives an empty list, not a list with the "off" entry by itself.
    EXPECT_TRUE(player.engine->videos().isEmpty());
    EXPECT_TRUE(player.engine->subtitles().isEmpty());
}

TEST(MPVEngineTest, CommandsBecomeProperties)
{
    MpvPlayer player;
    // Set away from the value expected later, so that keepaspect() has something to change.
    mpv_set_property_string(player.view->handle(), "keepaspect", "no");
    struct Case
    {
        const char* name;
        std::function<void(ORVXMPVPlayerViewModel&)> act;
        std::function<QVariant(const ORVXMPVPlayerViewModel&)> read;
        QVariant expected;
    };
    // Volume is read on a scale of 100, while the steps given to volumeUp() and volumeDown() are
    // shares of 1.
    const auto volume = [](const ORVXMPVPlayerViewModel& e) { return QVariant(e.volume()); };
    const auto brightness = [](const ORVXMPVPlayerViewModel& e) { return QVariant(e.brightness()); };
    // The cases share one engine and build on each other, so their order matters. Volume starts at
    // 100: +10 would pass the top and is dropped, -25 gives 75, +10 gives 85, and -90 would fall
    // below zero and is dropped, leaving 85. Brightness behaves differently and is clamped: 30,
    // then 30 - 50 gives 0, then 0 + 200 gives 100. The speed is rounded as a float, so the
    // expected value is 1.23f widened to double, which is not equal to 1.23.
    const QList<Case> cases = {
        {"speed two decimals", [](auto& e) { e.setSpeed(1.234); },
         [](auto& e) { return QVariant(e.speed()); }, QVariant(double(1.23f))},
        {"volume above full is not set", [](auto& e) { e.volumeUp(0.1); }, volume, 100.0},
        {"volume down", [](auto& e) { e.volumeDown(0.25); }, volume, 75.0},
        {"volume up", [](auto& e) { e.volumeUp(0.1); }, volume, 85.0},
        {"volume below zero is not set", [](auto& e) { e.volumeDown(0.9); }, volume, 85.0},
        {"brightness up", [](auto& e) { e.brightnessUp(30); }, brightness, qint64(30)},
        {"brightness clamped at 0", [](auto& e) { e.brightnessDown(50); }, brightness, qint64(0)},
        {"brightness clamped at 100", [](auto& e) { e.brightnessUp(200); }, brightness, qint64(100)},
        {"mute", [](auto& e) { e.setMuted(true); }, [](auto& e) { return QVariant(e.isMuted()); }, true},
        {"subtitle font", [](auto& e) { e.setSubtitleFont("DejaVu Serif"); },
         [](auto& e) { return QVariant(e.subtitleFontName()); }, "DejaVu Serif"},
    };
    for (const Case& test : cases) {
        test.act(*player.engine);
        EXPECT_EQ(test.read(*player.engine), test.expected) << test.name;
    }
    EXPECT_EQ(player.property("options/sub-font"), "DejaVu Serif");
    // The subtitles rise by a share of the picture and come back down; beyond it they stop.
    const struct
    {
        // sub-pos counts down from 100 at the bottom: a share of 0.25 gives 75, and 0.124 gives
        // 87.6, rounded to 88. Shares beyond 0 to 1 are held at the ends, so 1.5 gives 0 and -0.2
        // gives 100.
        double share;
        double subPos;
    } lifts[] = {{0.25, 75}, {0.124, 88}, {0, 100}, {1.5, 0}, {-0.2, 100}};
    for (const auto& lift : lifts) {
        player.engine->setSubtitleLift(lift.share);
        EXPECT_EQ(player.property("sub-pos").toDouble(), lift.subPos) << lift.share;
    }
    player.engine->keepaspect();
    EXPECT_EQ(player.property("keepaspect"), "yes");

    player.engine->resize({1280, 720});
    // The same size again is not passed on to the view, so its counter stays at 1 until the size
    // really differs.
    player.engine->resize({1280, 720});
    EXPECT_EQ(player.view->drawableSizeChanges(), 1);
    player.engine->resize({640, 360});
    EXPECT_EQ(player.view->drawableSizeChanges(), 2);
    EXPECT_EQ(player.view->drawableSize(), QSizeF(640, 360));
    EXPECT_TRUE(ORVXMPVPlayerViewModel::buildInVersion().startsWith("v0.35"));
    // The property starts with "mpv " followed by the number, so four characters are cut off
    // before the "v" is put in front.
    EXPECT_EQ(ORVXMPVPlayerViewModel::buildInVersion(), "v" + player.property("mpv-version").mid(4));
}

TEST(MPVEngineTest, EngineWithoutHandleDoesNothing)
{
    // Two ways to end up without a handle: a view whose createContext() returns null because it
    // has no render API, and no view at all.
    for (auto view : {std::make_shared<HeadlessRenderView>(ORVXVideoRender::MPVRenderAPI::none),
                      std::shared_ptr<HeadlessRenderView>()}) {
        auto delegate = std::make_shared<RecordingDelegate>();
        auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
        engine->setDelegate(delegate);
        EXPECT_FALSE(engine->hasHandle());
        engine->setOption({{"ao", "null"}});
        engine->loadVideo(clips().small, quint64(4));
        engine->pause();
        engine->seek(3);
        engine->volumeUp(0.1);
        engine->quit();
        engine->readEvents();
        EXPECT_EQ(engine->volume(), 0);
        EXPECT_EQ(engine->speed(), 0);
        EXPECT_EQ(engine->brightness(), 0);
        EXPECT_FALSE(engine->isMuted());
        EXPECT_FALSE(engine->currentAudioID());
        EXPECT_TRUE(engine->tracks().isEmpty());
        EXPECT_TRUE(engine->audios().isEmpty());
        // The option map is kept by the engine object itself, so it can be read back although
        // there was no libmpv to give it to.
        EXPECT_EQ(engine->option(), (QVariantMap{{"ao", "null"}}));
        engine->clean();
        // Not even the load reports anything: without a handle there is no "ended" event to wait
        // for.
        EXPECT_TRUE(delegate->events().isEmpty());
    }
}

TEST(MPVEngineTest, TeardownLeavesTheOtherEnginePlaying)
{
    // Held by pointer so that the three players can be taken down separately and in different
    // ways.
    auto first = std::make_unique<MpvPlayer>();
    auto second = std::make_unique<MpvPlayer>();
    auto third = std::make_unique<MpvPlayer>();
    const QString clip = clips().multiTrack;
    for (MpvPlayer* player : {first.get(), second.get(), third.get()})
        player->engine->loadVideo(clip);
    for (MpvPlayer* player : {first.get(), second.get(), third.get()})
        ASSERT_TRUE(
            player->waitFor(PlayEventType::progress, [](const Event& e) { return timeAtLeast(e, 0.2); }));

    ASSERT_TRUE(first->quitAndWait());
    // The count is taken after the first engine is gone and compared at the end, which shows that
    // nothing reaches its delegate while the second one plays on.
    const int firstEvents = first->delegate->events().size();
    // The third goes without quit: the last owner letting go tears it down.
    std::weak_ptr<ORVXMPVPlayerViewModel> thirdEngine = third->engine;
    // The player's destructor finds no engine afterwards and so does not call quit().
    third->engine.reset();
    EXPECT_TRUE(waitUntil([&] { return thirdEngine.expired(); })); // a drain may still hold it briefly

    // The other engine still plays, drains, and is found in the registry: send it back
    // through the registry and hear from it.
    second->delegate->clear();
    const std::shared_ptr<ORVXVideoPlayer> registered = BeanContainer::shared().getBean<ORVXVideoPlayer>();
    ASSERT_TRUE(registered);
    // Seeks back to the start. As the events were cleared, a time below 1.0 shows that the call
    // went through the registry to the second engine and that its events still arrive.
    registered->seek(0);
    EXPECT_TRUE(second->waitFor(PlayEventType::progress,
                                [](const Event& e) { return e.data.contains("time") && timeOf(e) < 1.0; }));
    EXPECT_TRUE(second->engine->hasHandle());
    EXPECT_EQ(first->delegate->events().size(), firstEvents);
    first->engine->quit(); // a second quit after teardown does nothing
    ASSERT_TRUE(second->quitAndWait());
    const std::shared_ptr<ORVXVideoPlayer> none = BeanContainer::shared().getBean<ORVXVideoPlayer>();
    // The registry may answer with nothing or with an object that reaches no engine; either is
    // accepted as long as nothing plays.
    EXPECT_TRUE(!none || !none->isPlaying());
}

TEST(MPVEngineTest, AnEngineLetGoByASlowReceiversDrainGoesOnTheGuiThread)
{
    auto view = std::make_shared<HeadlessRenderView>();
    // This receiver blocks inside the delivery of an event until open() is called, which keeps the
    // drain, and with it the drain's hold on the engine, in place.
    auto receiver = std::make_shared<test::HeldDelegate>();
    auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    engine->setOption({{"ao", "null"}});
    engine->setDelegate(receiver);
    engine->loadVideo(clips().small);
    // The result is stored and asserted after open(): leaving the test here would leave the drain
    // blocked. The check of the weak pointer below is put off for the same reason.
    const bool holding = receiver->waitUntilHolding(playTimeout);
    const std::weak_ptr<ORVXMPVPlayerViewModel> watch = engine;
    // The page goes without quit while the drain on "mpv" holds the engine: the drain lets
    // go last.
    engine.reset();
    const bool heldByTheDrain = !watch.expired();
    receiver->open();
    ASSERT_TRUE(holding);
    EXPECT_TRUE(heldByTheDrain);

    // Two things have to happen, in no order the test relies on: the engine object goes, and the
    // view's drawing is stopped by some thread, which the next line compares with the
    // application's.
    ASSERT_TRUE(waitUntil([&] { return watch.expired() && view->cleanedOn(); }, playTimeout));
    EXPECT_EQ(view->cleanedOn(), QCoreApplication::instance()->thread());
    EXPECT_EQ(BeanContainer::shared().getBean<ORVXVideoPlayer>(), nullptr);
}

TEST(MPVEngineTest, ASecondViewNeverReplacesTheFirst)
{
    MpvPlayer player;
    auto other = std::make_shared<HeadlessRenderView>();
    // The engine already draws into its first view, so this call must change nothing. The other
    // view gets no handle, and later sizes and frames still go to the first.
    player.engine->setDrawable(other);
    EXPECT_EQ(other->handle(), nullptr);
    player.engine->resize({320, 180});
    EXPECT_EQ(player.view->drawableSize(), QSizeF(320, 180));
    EXPECT_EQ(other->drawableSizeChanges(), 0);
    player.engine->loadVideo(clips().small);
    EXPECT_TRUE(waitUntil([&] { return player.view->framesRendered() > 0; }, playTimeout));
}

TEST(MPVEngineTest, DelegateIsHeldWeakly)
{
    MpvPlayer player;
    // The player's pointer is the only owner, so an engine that kept a strong reference would stop
    // this from expiring.
    std::weak_ptr<RecordingDelegate> watch = player.delegate;
    player.delegate.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(player.engine->delegate(), nullptr);
    // The load begins with no delegate at all, which must not disturb it; one that is set
    // afterwards receives the events from then on.
    player.engine->loadVideo(clips().small);
    auto observer = std::make_shared<RecordingDelegate>();
    player.engine->setDelegate(observer);
    EXPECT_TRUE(waitUntil([&] { return observer->has(PlayEventType::progress); }, playTimeout));
}

TEST(MPVEngineTest, RegistryHoldsAnEngineOnlyWhileItHasAHandle)
{
    BeanContainer& registry = BeanContainer::shared();
    auto older = std::make_unique<MpvPlayer>();
    // With a single engine the registry returns that engine itself, not a proxy around it.
    EXPECT_EQ(registry.getBean<ORVXVideoPlayer>(), older->engine);

    auto newer = std::make_unique<MpvPlayer>();
    // Mutes one of the two, so the engines differ before the call through the proxy; afterwards
    // both must be unmuted.
    newer->engine->setMuted(true);
    // Two engines: the registry hands out a proxy that reaches both.
    const std::shared_ptr<ORVXVideoPlayer> both = registry.getBean<ORVXVideoPlayer>();
    ASSERT_TRUE(both);
    EXPECT_NE(both, older->engine);
    both->setMuted(false);
    EXPECT_FALSE(older->engine->isMuted());
    EXPECT_FALSE(newer->engine->isMuted());

    // The older player closes last-minute: the newer one stays reachable.
    ASSERT_TRUE(older->quitAndWait());
    // Asks the registry again and does not reuse the proxy from before, so the answer reflects
    // that the older engine has gone.
    registry.getBean<ORVXVideoPlayer>()->setMuted(true);
    EXPECT_TRUE(newer->engine->isMuted());

    ASSERT_TRUE(newer->quitAndWait());
    const std::shared_ptr<ORVXVideoPlayer> none = registry.getBean<ORVXVideoPlayer>();
    // Without any engine the registry may return null or an object that reports the default; the
    // muted state of the closed engine must not show through.
    EXPECT_TRUE(!none || !none->isMuted());

    // An engine that never got a handle must not be found, although it is still alive here.
    const auto unrendered = ORVXMPVPlayerViewModel::initWithLayer(
        std::make_shared<HeadlessRenderView>(ORVXVideoRender::MPVRenderAPI::none));
    const std::shared_ptr<ORVXVideoPlayer> stillNone = registry.getBean<ORVXVideoPlayer>();
    EXPECT_NE(stillNone, unrendered);
}
