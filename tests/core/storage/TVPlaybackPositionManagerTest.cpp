#include "core/storage/TVPlaybackPositionManager.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QObject>

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

using namespace orvane;

namespace {

constexpr double savedAt = 1700000000.5;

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
        const auto bytes = defaults.data("playback_position_" + mediaId);
        return bytes ? nlohmann::json::parse(bytes->toStdString()) : nlohmann::json();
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
    TVPlaybackPositionManager manager{defaults, cloud, [] { return savedAt; }};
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
    EXPECT_EQ(cloud.doubleValue("playback_position_item/1"), 612.5);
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
    const Row rows[] = {
        {95, 100, true},  {1425, 1500, true}, {100, 100, true},
        {150, 100, true}, {94.9, 100, false}, {1424.9, 1500, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.position << " of " << row.duration);
        posted.clear();
        manager.unmarkAsWatched("m");
        posted.clear();

        manager.savePosition("m", row.position, row.duration);

        EXPECT_EQ(manager.isWatched("m"), row.watched);
        if (row.watched) {
            EXPECT_FALSE(manager.resumePosition("m"));
            EXPECT_FALSE(defaults.contains("playback_position_m"));
            EXPECT_FALSE(cloud.contains("playback_position_m"));
            EXPECT_EQ(defaults.doubleValue("watched_m"), savedAt);
            EXPECT_EQ(cloud.doubleValue("watched_m"), savedAt);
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
    for (const double duration : {0.0, -5.0, -0.0, nan, inf, -inf}) {
        SCOPED_TRACE(duration);
        const QString id = "d" + QString::number(++row);
        log::CaptureSink capture;
        manager.savePosition(id, 120, duration);

        EXPECT_FALSE(manager.isWatched(id));
        EXPECT_EQ(cloud.doubleValue("playback_position_" + id), 120.0);
        EXPECT_TRUE(capture.contains("(0%)"));
        if (std::isfinite(duration)) {
            EXPECT_EQ(localRecord(id)["percentage"], 0.0);
        } else {
            // JSON cannot hold the duration itself: no local record, the rest of the save still happens.
            EXPECT_FALSE(defaults.contains("playback_position_" + id));
        }
    }
}

TEST_F(PositionTest, APositionThatIsNoNumberNeverReachesAStore)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double position : {nan, -inf}) {
        SCOPED_TRACE(position);
        log::CaptureSink capture;
        manager.savePosition("p", position, 100);
        EXPECT_FALSE(defaults.contains("playback_position_p"));
        EXPECT_FALSE(cloud.contains("playback_position_p"));
        EXPECT_TRUE(
            capture.contains(QString("Saved playback position for p: %1s / 100s (%1%)")
                                 .arg(QString::number(position, 'g', QLocale::FloatingPointShortest))));
    }
    // Both stores still read back after a restart.
    EXPECT_EQ(CloudKeyValueStore(paths::dataDir() + "/cloud.json", {}).keys(), cloud.keys());
    EXPECT_EQ(UserDefaults(paths::configDir() + "/preferences.json").keys(), defaults.keys());
}

TEST_F(PositionTest, CloudPositionAboveZeroWinsAndCarriesNoDuration)
{
    manager.savePosition("c", 300, 1000);

    // A cloud copy of 0 is passed over for the local record.
    cloud.setValue("playback_position_c", 0.0);
    auto found = manager.getPosition("c");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 300);
    EXPECT_EQ(found->duration, 1000);
    EXPECT_TRUE(manager.isInProgress("c", 0));

    // Another device moved on: its position is taken, and the given duration divides it.
    cloud.setValue("playback_position_c", 960.0);
    found = manager.getPosition("c");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->position, 960);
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
    const Row rows[] = {{5, false}, {5.01, true}, {50, true}, {94.99, true}, {4.99, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        defaults.setValue("playback_position_i",
                          QByteArray::fromStdString(
                              nlohmann::json{{"position", row.position}, {"duration", 100.0}}.dump()));
        EXPECT_EQ(manager.isInProgress("i", 0), row.inProgress);
    }
    // 95 % stored by another writer is not in progress either.
    cloud.setValue("playback_position_i", 95.0);
    EXPECT_FALSE(manager.isInProgress("i", 100));
    EXPECT_FALSE(manager.isInProgress("never", 100));
}

TEST_F(PositionTest, UnreadableLocalRecordsReadAsNoPosition)
{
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
        defaults.setValue("playback_position_u", record);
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
    defaults.setValue("watched_b", savedAt); // a record and a mark: left out
    cloud.setValue("playback_position_cloudonly", 40.0);

    EXPECT_EQ(manager.inProgressMediaIds(), (QStringList{"a", "c"}));

    cloud.setValue("watched_c", 0.0); // 0 counts as not watched
    EXPECT_FALSE(manager.isWatched("c"));
    cloud.setValue("watched_c", savedAt); // the cloud's mark alone is enough
    EXPECT_TRUE(manager.isWatched("c"));
    EXPECT_EQ(manager.inProgressMediaIds(), (QStringList{"a"}));

    manager.unmarkAsWatched("c");
    EXPECT_FALSE(manager.isWatched("c"));
    EXPECT_FALSE(cloud.contains("watched_c"));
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
    cloud.setValue("watched_cloudonly", savedAt);
    cloud.setValue("favorites", QVariantList{"x"});

    manager.clearAllPositions();

    EXPECT_EQ(defaults.keys(), (QStringList{"currentSiteId", "setting.video.player"}));
    EXPECT_EQ(cloud.keys(), (QStringList{"favorites", "watched_cloudonly"}));
}

TEST_F(PositionTest, ExternalChangeWithAReasonPostsDidSync)
{
    manager.startObservingiCloudChanges();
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
        TVPlaybackPositionManager shortLived(defaults, cloud);
        shortLived.startObservingiCloudChanges();
    }
    cloud.simulateExternalChange(CloudKeyValueStore::AccountChange, {});
    EXPECT_TRUE(posted.empty());
}
