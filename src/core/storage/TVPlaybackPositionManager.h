#pragma once

#include "core/platform/NotificationCenter.h"
#include "core/storage/PlaybackPositionStore.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane {

class CloudKeyValueStore;
class UserDefaults;

// Where the viewer stopped in each item, and which items were watched to the end. The local
// side keeps a JSON record per item under "playback_position_<id>"
// ({"position", "duration", "percentage", "timestamp"}); the cloud side keeps the bare
// position under the same key, so that another device can resume. A save at 95 % or more
// marks the item watched ("watched_<id>", seconds since 1970, on both sides) and drops its
// position.
//
// Both sides live in a PlaybackPositionStore, so that a save costs the caller a memory
// update however long the history grows; the values older versions kept in the preference
// and cloud stores are taken over once. Called from the GUI thread.
class TVPlaybackPositionManager
{
public:
    struct Position
    {
        double position = 0;
        // 0 when only the cloud copy, which has no duration, was found.
        double duration = 0;
    };

    inline static const QString positionPrefix = QStringLiteral("playback_position_");
    inline static const QString watchedPrefix = QStringLiteral("watched_");
    static constexpr double watchedThreshold = 0.95;

    inline static const QString mediaMarkedAsWatchedNotification = QStringLiteral("mediaMarkedAsWatched");
    inline static const QString mediaUnmarkedAsWatchedNotification = QStringLiteral("mediaUnmarkedAsWatched");
    inline static const QString playbackPositionsDidSyncNotification =
        QStringLiteral("playbackPositionsDidSync");
    inline static const QString mediaIdKey = QStringLiteral("mediaId");

    // `now` answers seconds since 1970; the system clock unless given. Moves the positions and
    // marks still kept in `userDefaults` and `iCloudStore` into `positions`, once.
    TVPlaybackPositionManager(UserDefaults& userDefaults, CloudKeyValueStore& iCloudStore,
                              PlaybackPositionStore& positions, std::function<double()> now = {});
    // Stops the observers it registered.
    ~TVPlaybackPositionManager();
    TVPlaybackPositionManager(const TVPlaybackPositionManager&) = delete;
    TVPlaybackPositionManager& operator=(const TVPlaybackPositionManager&) = delete;

    // Over the shared position store, taking over from the standard preference store and the
    // shared cloud store.
    static TVPlaybackPositionManager& shared();

    // A duration that is not a finite number above 0 stores the percentage 0. A position that
    // is not a finite number is not stored and never marks the item watched. A save that
    // marks the item watched is one change of the store: a crash never keeps the position
    // without the mark.
    void savePosition(const QString& mediaId, double position, double duration);
    std::optional<Position> getPosition(const QString& mediaId) const;
    void clearPosition(const QString& mediaId);
    void markAsWatched(const QString& mediaId);
    bool isWatched(const QString& mediaId) const;
    void unmarkAsWatched(const QString& mediaId);
    // Between 5 % and 95 %, both excluded, of the stored duration (or, when none is stored,
    // of `duration`).
    bool isInProgress(const QString& mediaId, double duration) const;
    std::optional<double> resumePosition(const QString& mediaId) const;
    // Items with a local record that are not marked watched, in the preference store's order.
    QStringList inProgressMediaIds() const;
    // Removes every local position and watched key, and the same keys in the cloud store.
    void clearAllPositions();
    void syncWithiCloud();
    // Each call adds one observer of the cloud store's external changes.
    void startObservingiCloudChanges();
    // Posts "playbackPositionsDidSync" when the change carries its reason as an integer, after
    // taking over the positions and marks the change brought.
    void handleiCloudChange(const Notification& notification);

private:
    void importLegacyValues();
    void logCleared(const QString& mediaId) const;
    // The mark and the cleared position of an item watched to the end.
    QList<PlaybackPositionStore::Change> watchedChanges(const QString& mediaId) const;
    // What marking an item watched says once its changes are applied.
    void announceWatched(const QString& mediaId);

    UserDefaults& userDefaults_;
    CloudKeyValueStore& iCloudStore_;
    PlaybackPositionStore& positions_;
    std::function<double()> now_;
    QList<NotificationCenter::Token> observers_;
};

} // namespace orvane
