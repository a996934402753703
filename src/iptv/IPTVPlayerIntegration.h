#pragma once

#include "core/platform/DomainError.h"
#include "model/IPTVChannel.h"
#include "settings/SettingsTypes.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class UserDefaults;

// The one place where an IPTV channel is handed to the player. Each play closes the session
// still open and opens a new one; closed sessions form a history of at most 100 entries,
// kept as JSON in the preferences under "IPTVPlaybackHistory" (times in seconds since
// 2001-01-01 UTC).
//
// A session also ends when the player page showing its stream closes, or when the app
// quits, so that a session's duration measures the viewing and the last one is not lost. A
// session whose stream the player could not play keeps the reason (stored as "failure") and
// is logged as an error, not as a success.
//
// GUI thread only.
class IPTVPlayerIntegration : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY playbackHistoryChanged)

public:
    static constexpr int maxHistoryCount = 100;
    static constexpr const char* historyKey = "IPTVPlaybackHistory";

    struct PlaybackSession
    {
        std::shared_ptr<IPTVChannel> channel;
        QDateTime startTime;
        VideoPlayerType playerType = VideoPlayerType::Mpv;
        std::optional<QDateTime> endTime;
        // Why the player could not play the channel; absent for a channel that played.
        std::optional<QString> failure;
    };

    enum class PlaybackError
    {
        invalidStreamUrl,
        playerNotAvailable,
        networkError,
        unsupportedFormat,
    };

    // What playChannel() throws; its text is the case's description.
    class PlaybackFailure : public DomainError
    {
    public:
        explicit PlaybackFailure(PlaybackError error);
        PlaybackError error() const { return error_; }
        static QString description(PlaybackError error);

    private:
        PlaybackError error_;
    };

    struct Statistics
    {
        int totalSessions = 0;
        double totalDuration = 0.0; // seconds
        std::optional<QDateTime> lastPlayed;
    };

    struct Dependencies
    {
        // The standard preferences when null.
        UserDefaults* defaults = nullptr;
        // The user's default player when empty.
        std::function<VideoPlayerType()> defaultPlayer;
        // The current time; the system clock when empty.
        std::function<QDateTime()> now;
        // Hands a stream to the player: MobileVideoPlayerHelper::openVideoURL when empty.
        std::function<void(const QString& url, const QString& title)> launch;
    };

    static IPTVPlayerIntegration& shared();
    static IPTVPlayerIntegration* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit IPTVPlayerIntegration(Dependencies dependencies, QObject* parent = nullptr);
    ~IPTVPlayerIntegration() override;

    const std::optional<PlaybackSession>& currentPlaybackSession() const { return currentSession_; }
    const QList<PlaybackSession>& playbackHistory() const { return history_; }
    bool hasHistory() const { return !history_.isEmpty(); }

    // Throws PlaybackFailure(invalidStreamUrl) for a channel that may not be played; nothing
    // changes then. No player type: the user's default player.
    void playChannel(const std::shared_ptr<IPTVChannel>& channel,
                     std::optional<VideoPlayerType> playerType = std::nullopt);
    // Closes and stores the open session, if any; `failure` says why the channel did not play
    // (without it, the failure its player page showed, if any).
    void endPlayback(const std::optional<QString>& failure = std::nullopt);
    // The channels of the newest `limit` sessions, newest first, each channel once.
    QList<std::shared_ptr<IPTVChannel>> recentChannels(int limit) const;
    Statistics statistics(const IPTVChannel& channel) const;
    Q_INVOKABLE void clearHistory();
    void saveHistory();
    void loadHistory();

    // For the history view: the recent channels as rows of "channelId", "name", "category"
    // and "lastPlayed" (a date, absent when never played).
    Q_INVOKABLE QVariantList recentChannelRows(int limit) const;
    // When a row was last played, told relative to the integration's clock in the interface's
    // language ("5 min. ago").
    Q_INVOKABLE QString lastPlayedText(const QDateTime& lastPlayed) const;
    // Plays a channel of the history again; a failure is logged, nothing is shown.
    Q_INVOKABLE void playFromHistory(const QString& channelId);

    // The stored forms of a time and of a player type.
    static double referenceSeconds(const QDateTime& time);
    static QDateTime fromReferenceSeconds(double seconds);
    static QString playerTypeName(VideoPlayerType type);
    static std::optional<VideoPlayerType> playerTypeNamed(const QString& name);

Q_SIGNALS:
    void currentPlaybackSessionChanged();
    void playbackHistoryChanged();

private:
    QDateTime now() const;
    // The player page showing this stream went away.
    void playerPageClosed(const QString& url, const std::optional<QString>& failure);

    Dependencies dependencies_;
    UserDefaults& defaults_;
    std::optional<PlaybackSession> currentSession_;
    QList<PlaybackSession> history_;
};

} // namespace orvane
