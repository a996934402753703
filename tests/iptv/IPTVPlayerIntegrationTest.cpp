// Channel playback and its history over a preferences file of the test's own, a clock it
// moves by hand and a launcher that records what it was handed.

#include "FakeIPTVService.h"

#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/UserDefaults.h"
#include "iptv/IPTVPlayerIntegration.h"
#include "player/PlayerPageController.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace orvane;
using test::channel;
using Failure = IPTVPlayerIntegration::PlaybackFailure;

namespace {

// Follows playback sessions from the play call to the stored history. Playing a channel hands its
// address to the launcher and opens a session; the next play, the closing of the player page, an
// explicit end or the quitting of the app closes it and writes it to the preferences. The history
// is read when a player object is made, so a test that seeds the preferences must do so before
// calling make(). Page events arrive as notifications, and tests let the event loop run before
// they look at the result. The clock moves only when a test moves it, which makes durations exact.
class IPTVPlayerIntegrationTest : public ::testing::Test
{
protected:
    std::unique_ptr<IPTVPlayerIntegration> make()
    {
        IPTVPlayerIntegration::Dependencies dependencies;
        dependencies.defaults = &prefs;
        dependencies.defaultPlayer = [] { return VideoPlayerType::Vlc; };
        // Reads the member at each call, so moving the clock later also affects a player already
        // made. The callbacks capture the fixture, so a player must not outlive it.
        dependencies.now = [this] { return clock; };
        dependencies.launch = [this](const QString& url, const QString& title) {
            launched.append(url + '|' + title);
        };
        return std::make_unique<IPTVPlayerIntegration>(dependencies);
    }

    QJsonArray stored() const
    {
        // A missing key becomes "null", which holds no array, so the result is empty rather than
        // an error.
        return QJsonDocument::fromJson(prefs.data(IPTVPlayerIntegration::historyKey).value_or("null"))
            .array();
    }

    QTemporaryDir folder;
    // Declared after the folder because its path comes from it: members are initialized in this
    // order and destroyed in reverse.
    UserDefaults prefs{folder.filePath("preferences.json")};
    // Fixed in UTC so that the stored seconds can be given as numbers: this is 9480 days and one
    // hour after the start of 2001, and 9480 * 86400 + 3600 = 819075600.
    QDateTime clock = QDateTime(QDate(2026, 12, 16), QTime(1, 0), Qt::UTC);
    QStringList launched;
    log::CaptureSink logs;
};

TEST_F(IPTVPlayerIntegrationTest, EachPlayClosesTheSessionBeforeIt)
{
    auto player = make();
    auto a = channel("A");
    player->playChannel(a);
    // The open session is not part of the history; it enters only when it is closed.
    EXPECT_TRUE(player->playbackHistory().isEmpty());
    EXPECT_EQ(launched, QStringList{"http://127.0.0.1/live/A|A"});
    EXPECT_EQ(player->currentPlaybackSession()->playerType, VideoPlayerType::Vlc);

    clock = clock.addSecs(90);
    player->playChannel(a, VideoPlayerType::Mpv);
    ASSERT_EQ(player->playbackHistory().size(), 1);
    // The second play closes the first session at the current clock, 90 seconds after its start,
    // although it is the same channel.
    EXPECT_EQ(*player->playbackHistory().first().endTime, clock);
    EXPECT_TRUE(logs.contains("End IPTV playback - A - Duration: 90s"));
    EXPECT_TRUE(logs.contains("Start IPTV playback [A - mpv]"));

    const QJsonObject session = stored().first().toObject();
    EXPECT_EQ(session.value("channelName").toString(), "A");
    // Seconds since 2001-01-01 UTC.
    EXPECT_DOUBLE_EQ(session.value("startTime").toDouble(), 819075600.0);
    EXPECT_DOUBLE_EQ(session.value("endTime").toDouble(), 819075690.0);
    // The closed session keeps the player it was started with, not the one chosen for the second
    // play.
    EXPECT_EQ(session.value("playerType").toString(), "vlc");
}

TEST_F(IPTVPlayerIntegrationTest, ARefusedChannelLeavesTheOpenSessionOpen)
{
    auto player = make();
    player->playChannel(channel("A"));
    // The scheme is compared with its case, so an upper-case HTTP is refused along with other
    // schemes and an empty address.
    for (const QString url : {"rtmp://127.0.0.1/live", "HTTP://127.0.0.1/a", "", "file:///etc/passwd"}) {
        auto bad = channel("B");
        // Set afterwards because the channel helper replaces an empty address with a playable
        // default, which would defeat the empty case.
        bad->streamUrl = url;
        try {
            player->playChannel(bad);
            ADD_FAILURE() << "played " << url.toStdString();
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.error(), IPTVPlayerIntegration::PlaybackError::invalidStreamUrl);
            EXPECT_EQ(failure.localizedDescription(),
                      QCoreApplication::translate("Orvane", "无效的流媒体地址"));
        }
    }
    // The address must be checked before the running session is closed; in the other order a
    // refused channel would end "A" and leave it in the history.
    EXPECT_EQ(player->currentPlaybackSession()->channel->name, "A");
    EXPECT_TRUE(player->playbackHistory().isEmpty());
    EXPECT_EQ(launched.size(), 1);
}

TEST_F(IPTVPlayerIntegrationTest, TheHistoryKeepsTheNewestHundred)
{
    auto player = make();
    // Makes 102 plays, 0 to 101. The last stays open, so 101 sessions are closed, and the limit of
    // 100 drops "0", leaving "1" as the oldest.
    for (int i = 0; i <= 101; ++i) {
        player->playChannel(channel(QString::number(i)));
        clock = clock.addSecs(1);
    }
    EXPECT_EQ(player->playbackHistory().size(), 100);
    EXPECT_EQ(player->playbackHistory().first().channel->name, "1");
    EXPECT_EQ(stored().size(), 100);
}

TEST_F(IPTVPlayerIntegrationTest, StoredHistoriesReadBack)
{
    // Builds a session in its stored form, with the start in seconds since 2001 and an end 60
    // seconds later unless it is left out.
    auto session = [](const char* id, double start, const char* player, bool ended = true) {
        QJsonObject object{{"channelId", id},
                           {"channelName", QString(id).toUpper()},
                           {"channelUrl", QString("http://127.0.0.1/") + id},
                           {"startTime", start},
                           {"playerType", player}};
        if (ended)
            object.insert("endTime", start + 60);
        return object;
    };
    QJsonArray many;
    for (int i = 0; i < 120; ++i)
        many.append(session("m", 800000000.0 + i * 100, "mpv"));
    struct Case
    {
        const char* name;
        QByteArray stored;
        int loaded;
        bool logged;
    };
    // Damage to the whole value loses the history, while an unknown player costs only its own
    // entry; both are logged. A missing end time is accepted silently, and a list over the limit
    // is not cut while loading.
    const Case cases[] = {
        {"damaged JSON", "[{", 0, true},
        {"not an array", "{}", 0, true},
        {"a session of an unknown player is skipped",
         QJsonDocument(QJsonArray{session("a", 800000000.0, "mpv"), session("b", 800000100.0, "xine")})
             .toJson(),
         1, true},
        {"without an end time", QJsonDocument(QJsonArray{session("a", 800000000.0, "iina", false)}).toJson(),
         1, false},
        {"more than a hundred load whole", QJsonDocument(many).toJson(), 120, false},
    };
    for (const Case& each : cases) {
        logs.clear();
        // Written before make(), since the player loads its history on construction.
        prefs.setValue(IPTVPlayerIntegration::historyKey, each.stored);
        auto player = make();
        EXPECT_EQ(player->playbackHistory().size(), each.loaded) << each.name;
        // The log is cleared for each case, so a message from an earlier one cannot satisfy this
        // check.
        EXPECT_EQ(logs.contains("Load playback history"), each.logged) << each.name;
    }

    prefs.setValue(IPTVPlayerIntegration::historyKey,
                   QJsonDocument(QJsonArray{session("a", 800000000.0, "iina", false)}).toJson());
    auto player = make();
    const auto& read = player->playbackHistory().first();
    EXPECT_FALSE(read.endTime.has_value());
    EXPECT_EQ(read.channel->name, "A");
    const auto statistics = player->statistics(*read.channel);
    EXPECT_EQ(statistics.totalSessions, 1);
    // Without an end time the duration runs up to the current clock.
    EXPECT_DOUBLE_EQ(statistics.totalDuration, double(read.startTime.secsTo(clock)));

    // A long history is cut to the newest hundred at the next close.
    prefs.setValue(IPTVPlayerIntegration::historyKey, QJsonDocument(many).toJson());
    player = make();
    player->playChannel(channel("n"));
    // The first play has no open session to close, as the loaded ones are all history. This second
    // play closes "n", making 121 entries, and that save cuts them to 100.
    player->playChannel(channel("o"));
    EXPECT_EQ(stored().size(), 100);
}

TEST_F(IPTVPlayerIntegrationTest, RecentChannelsNamesAndStatistics)
{
    auto player = make();
    auto a = channel("A");
    auto b = channel("B");
    auto c = channel("C");
    c->tvgName = "Guide";
    // Without a name, the display name comes from the guide name, and that is also what gets
    // stored.
    c->name.clear();
    // Five plays, each closing the one before it. The last play of "A" stays open, so the history
    // holds A, B, A, C.
    for (const auto& one : {a, b, a, c, a}) {
        player->playChannel(one);
        clock = clock.addSecs(10);
    }
    QStringList recent;
    for (const auto& one : player->recentChannels(10))
        recent.append(one->displayName());
    // Newest first, with each channel once at its latest play: "A" comes before "B" because of its
    // second session.
    EXPECT_EQ(recent, (QStringList{"Guide", "A", "B"}));
    EXPECT_EQ(stored().last().toObject().value("channelName").toString(), "Guide");

    const auto statistics = player->statistics(*a);
    // The open third play does not count: two closed sessions of 10 seconds each give 20.
    EXPECT_EQ(statistics.totalSessions, 2);
    EXPECT_DOUBLE_EQ(statistics.totalDuration, 20.0);
    EXPECT_EQ(player->statistics(*channel("never")).totalSessions, 0);
    EXPECT_FALSE(player->statistics(*channel("never")).lastPlayed.has_value());

    player->clearHistory();
    EXPECT_TRUE(player->recentChannels(10).isEmpty());
    // Clearing stores an empty array rather than removing the key.
    EXPECT_EQ(prefs.data(IPTVPlayerIntegration::historyKey), QByteArray("[]"));
}

TEST_F(IPTVPlayerIntegrationTest, ClosingThePlayerPageEndsTheSession)
{
    auto player = make();
    player->playChannel(channel("A"));
    clock = clock.addSecs(30);
    // Another stream's page closing is not this session's end.
    NotificationCenter::defaultCenter().post(PlayerPageController::playerPageClosedNotification,
                                             {{"url", "http://127.0.0.1/other"}});
    // Gives the notification the chance to arrive; without this the next check could pass merely
    // because nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(player->currentPlaybackSession().has_value());
    NotificationCenter::defaultCenter().post(PlayerPageController::playerPageClosedNotification,
                                             {{"url", "http://127.0.0.1/live/A"}});
    // The address matches the open session this time. The wait allows for a delivery that does not
    // happen within the post itself.
    ASSERT_TRUE(test::waitUntil([&] { return !player->currentPlaybackSession(); }));
    EXPECT_EQ(player->playbackHistory().size(), 1);
    EXPECT_TRUE(logs.contains("Duration: 30s"));
}

TEST_F(IPTVPlayerIntegrationTest, APageClosedOnAFailureKeepsTheSessionAsFailed)
{
    auto player = make();
    player->playChannel(channel("A"));
    clock = clock.addSecs(2);
    // The same notification as for a normal close, but its failure text is kept with the session
    // and turns the log line into an error.
    NotificationCenter::defaultCenter().post(
        PlayerPageController::playerPageClosedNotification,
        {{"url", "http://127.0.0.1/live/A"}, {"failure", "no audio or video data played"}});
    ASSERT_TRUE(test::waitUntil([&] { return !player->currentPlaybackSession(); }));
    ASSERT_EQ(player->playbackHistory().size(), 1);
    EXPECT_EQ(player->playbackHistory().first().failure, QStringLiteral("no audio or video data played"));
    EXPECT_TRUE(
        logs.contains("❌ IPTV Error - End IPTV playback [A - Duration: 2s]: no audio or video data played"));
    EXPECT_FALSE(logs.contains("IPTV Success - End IPTV playback"));
    EXPECT_EQ(stored().first().toObject().value("failure").toString(), "no audio or video data played");

    // Read back as stored; a session that played stores no failure.
    player->playChannel(channel("B"));
    // Ends "B" without a failure, so that the stored list holds one session of each kind.
    player->endPlayback();
    EXPECT_FALSE(stored().last().toObject().contains("failure"));
    // A second player reads the list from the preferences, which shows that the failure survives
    // storing and loading.
    auto again = make();
    ASSERT_EQ(again->playbackHistory().size(), 2);
    EXPECT_EQ(again->playbackHistory().first().failure, QStringLiteral("no audio or video data played"));
    EXPECT_EQ(again->playbackHistory().last().failure, std::nullopt);
}

TEST_F(IPTVPlayerIntegrationTest, AQuitWhileThePageShowsAFailureKeepsTheSessionAsFailed)
{
    auto player = make();
    player->playChannel(channel("A"));
    clock = clock.addSecs(5);
    // Another stream's failure is not this session's.
    NotificationCenter::defaultCenter().post(PlayerPageController::playerPageFailedNotification,
                                             {{"url", "http://127.0.0.1/other"}, {"failure", "elsewhere"}});
    QCoreApplication::processEvents();
    // The address is compared for failures too, so the session for "A" stays unmarked.
    EXPECT_EQ(player->currentPlaybackSession()->failure, std::nullopt);
    NotificationCenter::defaultCenter().post(
        PlayerPageController::playerPageFailedNotification,
        {{"url", "http://127.0.0.1/live/A"}, {"failure", "no audio or video data played"}});
    // The failure has to reach the session before the quit below, which closes it with what it
    // knows by then.
    QCoreApplication::processEvents();
    // The card stays up: the session is still open when the app quits.
    EXPECT_TRUE(player->playbackHistory().isEmpty());
    // Emits the signal by name, because aboutToQuit is a private signal that other code cannot
    // emit directly. The application itself keeps running.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    ASSERT_EQ(player->playbackHistory().size(), 1);
    EXPECT_EQ(player->playbackHistory().first().failure, QStringLiteral("no audio or video data played"));
    EXPECT_TRUE(
        logs.contains("❌ IPTV Error - End IPTV playback [A - Duration: 5s]: no audio or video data played"));
    EXPECT_FALSE(logs.contains("IPTV Success - End IPTV playback"));
    EXPECT_EQ(stored().first().toObject().value("failure").toString(), "no audio or video data played");
}

// The failure card can stay up long after the stream gave up; the session measures the
// viewing, so it ends at the failure however the card goes later.
TEST_F(IPTVPlayerIntegrationTest, AFailedSessionEndsAtItsFailure)
{
    const QString url = QStringLiteral("http://127.0.0.1/live/A");
    // Serves both as the failure notification and, in the first case, as the closing one, so the
    // closing repeats the failure and must still not move the end.
    const QVariantMap failed{{"url", url}, {"failure", "no audio or video data played"}};
    // The ways a session can be closed after its failure. Each gets the player, though only the
    // last one needs it.
    const struct
    {
        const char* name;
        std::function<void(IPTVPlayerIntegration&)> closeCard;
    } cases[] = {
        {"the card closes",
         [&](IPTVPlayerIntegration&) {
             NotificationCenter::defaultCenter().post(PlayerPageController::playerPageClosedNotification,
                                                      failed);
         }},
        {"the app quits",
         [](IPTVPlayerIntegration&) {
             ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
         }},
        {"another channel plays", [](IPTVPlayerIntegration& player) { player.playChannel(channel("B")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one preferences file. Without this the next player would load the
        // previous case's session, and first() would return that one.
        prefs.remove(IPTVPlayerIntegration::historyKey);
        logs.clear();
        auto player = make();
        player->playChannel(channel("A"));
        // Taken anew for each case, as the clock runs on: every case moves it by 26 seconds.
        const QDateTime start = clock;
        clock = clock.addSecs(3);
        NotificationCenter::defaultCenter().post(PlayerPageController::playerPageFailedNotification, failed);
        // The failure must be delivered while the clock stands at 3 seconds; handled after the
        // next step, it would be timed at 26.
        QCoreApplication::processEvents();
        clock = clock.addSecs(23);
        c.closeCard(*player);
        ASSERT_TRUE(test::waitUntil([&] { return !player->playbackHistory().isEmpty(); }));
        const auto& session = player->playbackHistory().first();
        // 3 seconds, not 26: the time the card stayed up is not counted. The statistics, the log
        // line and the stored end time have to agree.
        EXPECT_EQ(session.endTime, start.addSecs(3));
        EXPECT_EQ(player->statistics(*session.channel).totalDuration, 3.0);
        EXPECT_TRUE(logs.contains("End IPTV playback [A - Duration: 3s]"));
        EXPECT_DOUBLE_EQ(stored().first().toObject().value("endTime").toDouble(),
                         IPTVPlayerIntegration::referenceSeconds(start.addSecs(3)));
    }
}

TEST_F(IPTVPlayerIntegrationTest, PlayingFromTheHistoryLogsARefusal)
{
    // The stored session loads although its address cannot be played; the address is judged only
    // when playback is asked for.
    prefs.setValue(IPTVPlayerIntegration::historyKey,
                   QByteArray(R"([{"channelId":"x","channelName":"X","channelUrl":"udp://1.2.3.4:5",)"
                              R"("startTime":800000000,"endTime":800000060,"playerType":"mpv"}])"));
    auto player = make();
    // Unlike playChannel, this does not throw on a refused address: the failure goes to the log,
    // and the launcher is not called.
    player->playFromHistory("x");
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_TRUE(logs.contains("Play from history [X]"));
    const QVariantList rows = player->recentChannelRows(10);
    // A refused play leaves the entry in the history, so it is still listed with its last play
    // time.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().toMap().contains("lastPlayed"));
}

} // namespace
