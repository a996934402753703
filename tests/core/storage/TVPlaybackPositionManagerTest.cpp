/*
 * Exercises a TVPlaybackPositionManager together with the stores behind it, on real files and with
 * a fixed clock. The PositionTest fixture hands the manager its preferences, cloud and position
 * stores and collects the notifications that are posted. A test acts through the manager, then
 * reads the position store directly: the Local side holds a JSON record for an item, the Cloud
 * side a bare number, and a watched mark is stored as a time. Tests that need older entries in
 * place first, a store that fails or a process that dies build their own objects instead.
 */
#include "core/storage/TVPlaybackPositionManager.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/registry/JsonText.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/PlaybackPositionStore.h"
#include "core/storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QObject>

#include <nlohmann/json.hpp>

#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace orvane;

namespace {

// The clock given to the manager returns this, so timestamps and marks can be compared for
// equality. The half second is exact in a double and shows that fractions survive storing.
constexpr double savedAt = 1700000000.5;
using Side = PlaybackPositionStore::Side;

// Members are built in the order they are declared: the three stores exist before the manager that
// receives them and are destroyed after it.
class PositionTest : public testing::Test
{
protected:
    PositionTest()
    {
        for (const QString& name : {TVPlaybackPositionManager::mediaMarkedAsWatchedNotification,
                                    TVPlaybackPositionManager::mediaUnmarkedAsWatchedNotification,
                                    TVPlaybackPositionManager::playbackPositionsDidSyncNotification}) {
            NotificationCenter::defaultCenter().addObserver(
                name, &context, [this](const Notification& notification) { posted.push_back(notification); });
        }
    }

    // The local record of an item, parsed; null when there is none.
    nlohmann::json localRecord(const QString& mediaId) const
    {
        // Records lie on the Local side as JSON bytes under a prefixed key. Indexing the null
        // returned for a missing record gives another null, so a comparison on it fails without
        // throwing.
        const auto bytes = positions.data(Side::Local, "playback_position_" + mediaId);
        return bytes ? orvane::parseJson<nlohmann::json>(bytes->toStdString()) : nlohmann::json();
    }

    QStringList postedNames() const
    {
        QStringList names;
        for (const Notification& notification : posted)
            names.append(notification.name);
        return names;
    }

    UserDefaults defaults{paths::configDir() + "/preferences.json"};
    CloudKeyValueStore cloud{paths::dataDir() + "/cloud.json", paths::dataDir() + "/container"};
    PlaybackPositionStore positions{paths::dataDir() + "/positions.sqlite"};
    TVPlaybackPositionManager manager{defaults, cloud, positions, [] { return savedAt; }};
    QObject context;
    std::vector<Notification> posted;
};

} // namespace

TEST_F(PositionTest, SaveWritesTheRecordLocallyAndTheBarePositionToTheCloud)
{
    log::CaptureSink capture;
    manager.savePosition("item/1", 612.5, 1400);

    const nlohmann::json record = localRecord("item/1");
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.size(), 4u);
    EXPECT_EQ(record["position"], 612.5);
    EXPECT_EQ(record["duration"], 1400.0);
    EXPECT_EQ(record["percentage"], 612.5 / 1400);
    EXPECT_EQ(record["timestamp"], savedAt);
    EXPECT_EQ(positions.doubleValue(Side::Cloud, "playback_position_item/1"), 612.5);
    // 612.5 / 1400 is 0.4375, so 43% shows that the log cuts the fraction off; rounding would give
    // 44.
    EXPECT_TRUE(capture.contains("Saved playback position for item/1: 612.5s / 1400s (43%)"));
    EXPECT_TRUE(postedNames().isEmpty());
}

TEST_F(PositionTest, WatchedAtNinetyFivePercentAndNotBelow)
{
    struct Row
    {
        double position;
        double duration;
        bool watched;
    };
    // 95 / 100 and 1425 / 1500 both divide to the double nearest 0.95, so the limit itself counts
    // as watched whatever the length. 150 of 100 is 1.5 and counts too, while 1424.9 / 1500 is
    // about 0.94993 and does not.
    const Row rows[] = {
        {95, 100, true},  {1425, 1500, true}, {100, 100, true},
        {150, 100, true}, {94.9, 100, false}, {1424.9, 1500, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.position << " of " << row.duration);
        posted.clear();
        // The rows share one id, so the mark of the row before has to go. Unmarking posts a
        // notification of its own, which is why posted is emptied again before the save that is
        // being tested.
        manager.unmarkAsWatched("m");
        posted.clear();

        manager.savePosition("m", row.position, row.duration);

        EXPECT_EQ(manager.isWatched("m"), row.watched);
        if (row.watched) {
            EXPECT_FALSE(manager.resumePosition("m"));
            EXPECT_FALSE(positions.contains(Side::Local, "playback_position_m"));
            EXPECT_FALSE(positions.contains(Side::Cloud, "playback_position_m"));
            EXPECT_EQ(positions.doubleValue(Side::Local, "watched_m"), savedAt);
            EXPECT_EQ(positions.doubleValue(Side::Cloud, "watched_m"), savedAt);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].name, "mediaMarkedAsWatched");
            EXPECT_EQ(posted[0].userInfo, (QVariantMap{{"mediaId", "m"}}));
            EXPECT_FALSE(posted[0].object.isValid());
        } else {
            EXPECT_EQ(manager.resumePosition("m"), row.position);
            // The cloud copy has no duration: the caller's divides.
            EXPECT_TRUE(manager.isInProgress("m", row.duration));
            EXPECT_TRUE(posted.empty());
        }
    }
}

TEST_F(PositionTest, DurationThatDividesNothingStoresPercentageZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    int row = 0;
    // 120 / 0.0 is infinity and would pass a plain comparison with 0.95, so an item of unknown
    // length would be marked watched. 120 / -5.0 is -24, and NaN stays NaN; the percentage has to
    // become 0 for these as well.
    for (const double duration : {0.0, -5.0, -0.0, nan, inf, -inf}) {
        SCOPED_TRACE(duration);
        const QString id = "d" + QString::number(++row);
        log::CaptureSink capture;
        manager.savePosition(id, 120, duration);

        EXPECT_FALSE(manager.isWatched(id));
        EXPECT_EQ(positions.doubleValue(Side::Cloud, "playback_position_" + id), 120.0);
        EXPECT_TRUE(capture.contains("(0%)"));
        if (std::isfinite(duration)) {
            EXPECT_EQ(localRecord(id)["percentage"], 0.0);
        } else {
            // JSON cannot hold the duration itself: no local record, the rest of the save still happens.
            EXPECT_FALSE(positions.contains(Side::Local, "playback_position_" + id));
        }
    }
}

TEST_F(PositionTest, APositionThatIsNoNumberNeverReachesAStoreNorMarksWatched)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    manager.savePosition("p", 50, 100);
    for (const double position : {nan, -inf, inf}) {
        SCOPED_TRACE(position);
        log::CaptureSink capture;
        posted.clear();
        manager.savePosition("p", position, 100);
        // The earlier resume point stays: an infinite position is no sign of the end.
        EXPECT_EQ(localRecord("p")["position"], 50.0);
        EXPECT_EQ(positions.doubleValue(Side::Cloud, "playback_position_p"), 50.0);
        EXPECT_FALSE(manager.isWatched("p"));
        EXPECT_TRUE(posted.empty());
        // Over a duration of 100 the percentage equals the position, so one argument fills both %1
        // places: infinity reads "infs / 100s (inf%)". The line is logged for a refused position
        // too.
        EXPECT_TRUE(
            capture.contains(QString("Saved playback position for p: %1s / 100s (%1%)")
                                 .arg(QString::number(position, 'g', QLocale::FloatingPointShortest))));
    }
    // The store still reads back after a restart.
    ASSERT_TRUE(positions.synchronize());
    PlaybackPositionStore reread(paths::dataDir() + "/positions.sqlite");
    EXPECT_EQ(reread.keys(Side::Local), positions.keys(Side::Local));
    EXPECT_EQ(reread.keys(Side::Cloud), positions.keys(Side::Cloud));
}

TEST_F(PositionTest, CloudPositionAboveZeroWinsAndCarriesNoDuration)
{
    manager.savePosition("c", 300, 1000);

    // A cloud copy of 0 is passed over for the local record.
    positions.setValue(Side::Cloud, "playback_position_c", 0.0);
    auto found = manager.getPosition("c");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 300);
    EXPECT_EQ(found->duration, 1000);
    // The local record brings its own duration, so 300 / 1000 is 30 % and the 0 passed in does not
    // matter.
    EXPECT_TRUE(manager.isInProgress("c", 0));

    // Another device moved on: its position is taken, and the given duration divides it.
    positions.setValue(Side::Cloud, "playback_position_c", 960.0);
    found = manager.getPosition("c");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 960);
    // The local record still says 1000, yet its duration is not borrowed for a cloud position; 0
    // stands for unknown, and isInProgress then depends on the duration it is given.
    EXPECT_EQ(found->duration, 0);
    EXPECT_TRUE(manager.isInProgress("c", 2000));  // 48 %
    EXPECT_FALSE(manager.isInProgress("c", 1000)); // 96 %
    EXPECT_FALSE(manager.isInProgress("c", 0));    // nothing to divide by
}

TEST_F(PositionTest, InProgressExcludesFiveAndNinetyFivePercent)
{
    struct Row
    {
        double position;
        bool inProgress;
    };
    // Both ends are open: 5 of 100 is outside and 5.01 inside, just as 94.99 is inside and the 95
    // checked after the loop is not.
    const Row rows[] = {{5, false}, {5.01, true}, {50, true}, {94.99, true}, {4.99, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        // The record is written past the manager and holds position and duration alone, so the
        // percentage must come from dividing the two. With no cloud copy and a 0 passed below, the
        // record's own duration is the only divisor.
        positions.setValue(Side::Local, "playback_position_i",
                           QByteArray::fromStdString(
                               nlohmann::json{{"position", row.position}, {"duration", 100.0}}.dump()));
        EXPECT_EQ(manager.isInProgress("i", 0), row.inProgress);
    }
    // 95 % stored by another writer is not in progress either.
    positions.setValue(Side::Cloud, "playback_position_i", 95.0);
    // The last local record, 4.99, is still there, but the cloud's 95 comes first and is divided
    // by the 100 passed in. Saving 95 through the manager would have left a mark instead.
    EXPECT_FALSE(manager.isInProgress("i", 100));
    EXPECT_FALSE(manager.isInProgress("never", 100));
}

TEST_F(PositionTest, UnreadableLocalRecordsReadAsNoPosition)
{
    // Each row breaks one demand on a record: valid JSON, an object, both members present, both of
    // them numbers, and a value of type QByteArray. The last row has good text and fails by its
    // type alone.
    const QVariant records[] = {
        QByteArray("not json"),
        QByteArray("[1,2]"),
        QByteArray(R"({"position":10})"),
        QByteArray(R"({"position":"10","duration":100})"),
        QByteArray(R"({"position":10,"duration":null})"),
        QString(R"({"position":10,"duration":100})"), // text, not bytes
    };
    for (const QVariant& record : records) {
        SCOPED_TRACE(record.toString().toStdString());
        positions.setValue(Side::Local, "playback_position_u", record);
        EXPECT_FALSE(manager.getPosition("u"));
        EXPECT_FALSE(manager.resumePosition("u"));
        EXPECT_FALSE(manager.isInProgress("u", 100));
    }
}

TEST_F(PositionTest, WatchedMarksAndListsOfItemsInProgress)
{
    manager.savePosition("a", 10, 100);
    manager.savePosition("b", 20, 100);
    manager.savePosition("c", 30, 100);
    positions.setValue(Side::Local, "watched_b", savedAt); // a record and a mark: left out
    positions.setValue(Side::Cloud, "playback_position_cloudonly", 40.0);

    // The list follows the local records: cloudonly has a position but no record here.
    EXPECT_EQ(manager.inProgressMediaIds(), (QStringList{"a", "c"}));

    positions.setValue(Side::Cloud, "watched_c", 0.0); // 0 counts as not watched
    EXPECT_FALSE(manager.isWatched("c"));
    positions.setValue(Side::Cloud, "watched_c", savedAt); // the cloud's mark alone is enough
    EXPECT_TRUE(manager.isWatched("c"));
    EXPECT_EQ(manager.inProgressMediaIds(), (QStringList{"a"}));

    manager.unmarkAsWatched("c");
    EXPECT_FALSE(manager.isWatched("c"));
    EXPECT_FALSE(positions.contains(Side::Cloud, "watched_c"));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().name, "mediaUnmarkedAsWatched");
    EXPECT_EQ(posted.back().userInfo, (QVariantMap{{"mediaId", "c"}}));
}

TEST_F(PositionTest, ClearAllRemovesPositionsAndMarksButNothingElse)
{
    manager.savePosition("a", 10, 100);
    manager.markAsWatched("b");
    defaults.setValue("currentSiteId", "site");
    defaults.setValue("setting.video.player", "mpv");
    positions.setValue(Side::Cloud, "watched_cloudonly", savedAt);
    cloud.setValue("favorites", QVariantList{"x"});

    manager.clearAllPositions();

    EXPECT_TRUE(positions.keys(Side::Local).isEmpty());
    // The cloud entries of a and b went together with their local ones. watched_cloudonly has no
    // local counterpart and stays.
    EXPECT_EQ(positions.keys(Side::Cloud), QStringList{"watched_cloudonly"});
    EXPECT_EQ(defaults.keys(), (QStringList{"currentSiteId", "setting.video.player"}));
    EXPECT_EQ(cloud.keys(), QStringList{"favorites"});
}

TEST_F(PositionTest, ExternalChangeWithAReasonPostsDidSync)
{
    manager.startObservingiCloudChanges();
    // Both stores announce changes under the same notification name, so the manager must also tell
    // them apart by sender.
    CloudKeyValueStore otherStore(paths::dataDir() + "/other.json", {});

    cloud.simulateExternalChange(CloudKeyValueStore::ServerChange, {{"playback_position_x", 42.0}});
    ASSERT_EQ(postedNames(), QStringList{"playbackPositionsDidSync"});
    EXPECT_TRUE(posted[0].userInfo.isEmpty());
    EXPECT_EQ(manager.resumePosition("x"), 42.0);

    // Another store's change is not ours.
    otherStore.simulateExternalChange(CloudKeyValueStore::ServerChange, {{"playback_position_x", 1.0}});
    EXPECT_EQ(postedNames().size(), 1);

    // A change without a reason, or with one that is no integer, posts nothing.
    struct Row
    {
        const char* name;
        QVariantMap userInfo;
    };
    // A QVariant would readily convert "0" and 1.5 to an integer, so the handler has to look at
    // the stored type and not at the result of a conversion.
    const Row rows[] = {
        {"no reason", {{CloudKeyValueStore::changedKeysKey, QStringList{"k"}}}},
        {"text", {{CloudKeyValueStore::changeReasonKey, "0"}}},
        {"double", {{CloudKeyValueStore::changeReasonKey, 1.5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        manager.handleiCloudChange(
            Notification{CloudKeyValueStore::didChangeExternallyNotification, {}, row.userInfo});
        EXPECT_EQ(postedNames().size(), 1);
    }
    log::CaptureSink capture;
    manager.handleiCloudChange(Notification{
        CloudKeyValueStore::didChangeExternallyNotification, {}, {{CloudKeyValueStore::changeReasonKey, 3}}});
    EXPECT_EQ(postedNames().size(), 2);
    EXPECT_TRUE(capture.contains("iCloud playback data changed, reason: 3"));
}

TEST_F(PositionTest, ObserversEndWithTheManager)
{
    {
        // The fixture's own manager is not told to observe, so a notification after this scope
        // could only come from an observer that outlived shortLived.
        TVPlaybackPositionManager shortLived(defaults, cloud, positions);
        shortLived.startObservingiCloudChanges();
    }
    cloud.simulateExternalChange(CloudKeyValueStore::AccountChange, {});
    EXPECT_TRUE(posted.empty());
}

TEST_F(PositionTest, SavingNeverRewritesThePreferenceOrCloudFiles)
{
    // A large unrelated value, as the site backup is, and a setting.
    defaults.setValue("setting.video.player", "mpv");
    cloud.setValue("@store/sites", QByteArray(200 * 1024, 'x'));
    // A file replaced by renaming gets a new inode and one written in place a new modification
    // time, so equal tuples mean that neither happened.
    const auto fileState = [](const QString& path) {
        struct stat info
        {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        return std::tuple(info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size);
    };
    const auto prefsBefore = fileState(paths::configDir() + "/preferences.json");
    const auto cloudBefore = fileState(paths::dataDir() + "/cloud.json");

    // Each of the 20 ids is saved ten times. The last save of item-19 is i = 199, or 19.9 %, so no
    // item gets near the limit and the mark comes from markAsWatched alone.
    for (int i = 0; i < 200; ++i)
        manager.savePosition(QString("item-%1").arg(i % 20), i, 1000);
    manager.markAsWatched("item-3");
    manager.clearPosition("item-4");
    manager.syncWithiCloud();

    EXPECT_EQ(fileState(paths::configDir() + "/preferences.json"), prefsBefore);
    EXPECT_EQ(fileState(paths::dataDir() + "/cloud.json"), cloudBefore);
    EXPECT_FALSE(positions.hasPendingChanges());

    // What the writer put on disk is what memory holds.
    PlaybackPositionStore reread(paths::dataDir() + "/positions.sqlite");
    EXPECT_EQ(reread.keys(Side::Local), positions.keys(Side::Local));
    EXPECT_EQ(reread.data(Side::Local, "playback_position_item-19"),
              positions.data(Side::Local, "playback_position_item-19"));
    EXPECT_EQ(reread.doubleValue(Side::Cloud, "playback_position_item-19"), 199.0);
    EXPECT_EQ(reread.doubleValue(Side::Local, "watched_item-3"), savedAt);
    EXPECT_FALSE(reread.contains(Side::Local, "playback_position_item-4"));
}

TEST(PositionMigration, OlderEntriesMoveToThePositionStoreOnce)
{
    UserDefaults defaults(paths::configDir() + "/preferences.json");
    CloudKeyValueStore cloud(paths::dataDir() + "/cloud.json", {});
    const QByteArray record = R"({"position":120,"duration":1000,"percentage":0.12,"timestamp":1})";
    defaults.setValue("playback_position_a", record);
    defaults.setValue("watched_b", savedAt);
    defaults.setValue("currentSiteId", "site");
    cloud.setValue("playback_position_a", 130.0);
    cloud.setValue("favorites", QVariantList{"x"});
    const QString path = paths::dataDir() + "/positions.sqlite";
    {
        PlaybackPositionStore positions(path);
        TVPlaybackPositionManager manager(defaults, cloud, positions);
        // The move happens in the manager's constructor: no other call has been made on it by now.
        // The record must arrive byte for byte, percentage and timestamp included.
        EXPECT_EQ(positions.data(Side::Local, "playback_position_a"), record);
        EXPECT_EQ(manager.resumePosition("a"), 130.0);
        EXPECT_TRUE(manager.isWatched("b"));
    }
    // Unrelated keys stay where they were, in memory and in the files.
    EXPECT_EQ(UserDefaults(paths::configDir() + "/preferences.json").keys(), QStringList{"currentSiteId"});
    EXPECT_EQ(CloudKeyValueStore(paths::dataDir() + "/cloud.json", {}).keys(), QStringList{"favorites"});

    // An old copy that turns up again is not taken over a second time.
    defaults.setValue("playback_position_a", QByteArray(R"({"position":1,"duration":2})"));
    // A new store and manager stand for a restart on the same file. The record still says 120, so
    // the 1 put into the preferences was not copied over it.
    PlaybackPositionStore positions(path);
    TVPlaybackPositionManager manager(defaults, cloud, positions);
    EXPECT_EQ(positions.data(Side::Local, "playback_position_a"), record);
}

TEST(PlaybackPositionStore, AStoreThatCannotBeWrittenSaysSoAndKeepsItsChanges)
{
    // A path below a regular file can never be opened, whoever runs the test.
    const QString blocker = paths::dataDir() + "/not-a-folder";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    log::CaptureSink capture;
    PlaybackPositionStore positions(blocker + "/positions.sqlite");
    // Setting succeeds because the value is kept in memory; the failure shows when synchronize
    // tries to write. The change then stays pending and readable, so a later attempt still has it.
    EXPECT_TRUE(positions.setValue(Side::Local, "playback_position_x", 5.0));
    EXPECT_FALSE(positions.synchronize());
    EXPECT_TRUE(positions.hasPendingChanges());
    EXPECT_EQ(positions.doubleValue(Side::Local, "playback_position_x"), 5.0);
    EXPECT_TRUE(capture.contains("cannot open the position store"));
    // Values without a kept form are refused, not stored.
    EXPECT_FALSE(positions.setValue(Side::Local, "playback_position_y", QVariantList{1}));
    EXPECT_FALSE(positions.contains(Side::Local, "playback_position_y"));
}

TEST(PlaybackPositionStore, ItsFilesAreOwnerOnly)
{
    const QString path = paths::dataDir() + "/positions.sqlite";
    PlaybackPositionStore positions(path);
    ASSERT_TRUE(positions.setValue(Side::Cloud, "playback_position_x", 5.0));
    ASSERT_TRUE(positions.synchronize());
    // SQLite's write-ahead log holds the same kind of data as the database and needs the same
    // mode. It is normally removed when the last connection closes, so positions stays open during
    // the loop.
    for (const QString& file : {path, path + "-wal"}) {
        struct stat info
        {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    }
}

TEST(PositionSave, ASaveThatMarksWatchedSurvivesAKillAtAnyStepOfItsWrite)
{
    // A child process saves 50 %, then 96 % and is killed at the n-th step of the writes of
    // that second save; the store must then hold the 50 % alone or the mark alone.
    const QString folder = paths::dataDir() + "/kill-anywhere";
    // The child builds its own stores after the fork and leaves through _exit, which skips
    // destructors and the exit handlers inherited from the test process. Codes 3 and 4 tell which
    // of the two writes failed.
    const auto saveUntilKilledAt = [&](int killAtStep) {
        const pid_t child = ::fork();
        if (child == 0) {
            UserDefaults defaults(folder + "/preferences.json");
            CloudKeyValueStore cloud(folder + "/cloud.json", folder + "/container");
            PlaybackPositionStore positions(folder + "/positions.sqlite");
            TVPlaybackPositionManager manager(defaults, cloud, positions, [] { return savedAt; });
            manager.savePosition("m", 50, 100);
            if (!positions.synchronize())
                ::_exit(3);
            int steps = 0;
            // The hook is set after the 50 % is on disk, so steps counts the second save alone.
            // SIGKILL cannot be caught, so no cleanup softens the interruption.
            positions.setWriteStepHook([&] {
                if (++steps == killAtStep)
                    ::raise(SIGKILL);
            });
            manager.savePosition("m", 96, 100);
            ::_exit(positions.synchronize() ? 0 : 4);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return status;
    };

    // The kill moves one step further each round. Once the save has fewer steps than that, the
    // hook does not fire, the child exits with 0 and the loop ends.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(testing::Message() << "killed at step " << step);
        ASSERT_LT(step, 50) << "the save never finished";
        QDir(folder).removeRecursively();
        paths::ensureDir(folder);
        const int status = saveUntilKilledAt(step);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

        PlaybackPositionStore positions(folder + "/positions.sqlite");
        // The local mark decides what the other entries must be: marks on both sides and no
        // position, or positions on both sides and no mark. A mix would mean that the save was
        // written in separate parts.
        const bool marked = positions.contains(Side::Local, "watched_m");
        EXPECT_EQ(positions.contains(Side::Cloud, "watched_m"), marked);
        EXPECT_EQ(positions.contains(Side::Local, "playback_position_m"), !marked);
        EXPECT_EQ(positions.contains(Side::Cloud, "playback_position_m"), !marked);
        if (!marked) {
            EXPECT_EQ(positions.doubleValue(Side::Cloud, "playback_position_m"), 50.0);
        }
        if (!killed) {
            EXPECT_TRUE(marked);
            break;
        }
    }
}
