/*
 * Keeps the record of what the viewer plays: at most one open session, and a history of closed
 * ones, oldest first, stored as JSON in the user defaults. playChannel() closes any open session,
 * opens a new one and hands the stream to the player. endPlayback() runs when the player page
 * reports closing, when another channel starts or when the application quits; it moves the session
 * into the history, which is trimmed and saved. A failure notification only marks the open
 * session. The history is read in the constructor, and recent channels, statistics and replay are
 * answered from it.
 */
#include "iptv/IPTVPlayerIntegration.h"

#include "core/platform/NotificationCenter.h"
#include "core/platform/RelativeTime.h"
#include "core/storage/UserDefaults.h"
#include "iptv/IPTVErrorHandler.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/PlayerPageController.h"
#include "settings/VideoSettings.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QSet>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace orvane {

namespace {

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC, where stored times count from.
constexpr double referenceEpoch = 978307200.0;

const QString& playbackDomain()
{
    static const QString domain = QStringLiteral("IPTVPlayerIntegration.PlaybackError");
    return domain;
}

// A stored history or one of its sessions that cannot be read.
class UnreadableHistory : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Rebuilds one session from its stored object and throws UnreadableHistory when a required field
// is missing or has the wrong type; loadHistory() catches that per session.
IPTVPlayerIntegration::PlaybackSession decodeSession(const nlohmann::json& object)
{
    if (!object.is_object())
        throw UnreadableHistory("a session is not an object");
    const auto text = [&object](const char* key) {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_string())
            throw UnreadableHistory(std::string("missing text \"") + key + "\"");
        return QString::fromStdString(found->get<std::string>());
    };
    // A missing or null time is not an error here: the caller decides, so "startTime" is required
    // and "endTime" may be absent.
    const auto time = [&object](const char* key) -> std::optional<QDateTime> {
        const auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return std::nullopt;
        // Far outside any date a clock gives: not a time this program wrote.
        constexpr double bound = 1e11;
        // The bound is roughly 3,170 years either side of 2001, which also keeps the later
        // conversion to milliseconds well inside qint64. The negated comparison refuses NaN as
        // well.
        if (!found->is_number() || !(std::abs(found->get<double>()) < bound))
            throw UnreadableHistory(std::string("\"") + key + "\" is not a time");
        return IPTVPlayerIntegration::fromReferenceSeconds(found->get<double>());
    };
    IPTVPlayerIntegration::PlaybackSession session;
    auto channel = std::make_shared<IPTVChannel>(text("channelName"), text("channelUrl"));
    // The stored id replaces the new object's own, because statistics() and recentChannels()
    // recognise a channel by id across restarts.
    channel->id = text("channelId");
    session.channel = std::move(channel);
    const std::optional<QDateTime> start = time("startTime");
    if (!start)
        throw UnreadableHistory("missing \"startTime\"");
    session.startTime = *start;
    session.endTime = time("endTime");
    const QString player = text("playerType");
    const std::optional<VideoPlayerType> type = IPTVPlayerIntegration::playerTypeNamed(player);
    if (!type)
        throw UnreadableHistory("unknown player type \"" + player.toStdString() + "\"");
    session.playerType = *type;
    // A failure that is not text is ignored and does not cost the session, unlike the fields
    // above.
    if (const auto failure = object.find("failure"); failure != object.end() && failure->is_string())
        session.failure = QString::fromStdString(failure->get<std::string>());
    return session;
}

// Writes the fields decodeSession() reads, so the two must change together. An absent end time or
// failure is left out, which decoding reads back as absent.
nlohmann::ordered_json encodeSession(const IPTVPlayerIntegration::PlaybackSession& session)
{
    nlohmann::ordered_json object;
    object["channelId"] = session.channel->id.toStdString();
    object["channelName"] = session.channel->displayName().toStdString();
    object["channelUrl"] = session.channel->streamUrl.toStdString();
    object["startTime"] = IPTVPlayerIntegration::referenceSeconds(session.startTime);
    if (session.endTime)
        object["endTime"] = IPTVPlayerIntegration::referenceSeconds(*session.endTime);
    object["playerType"] = IPTVPlayerIntegration::playerTypeName(session.playerType).toStdString();
    if (session.failure)
        object["failure"] = session.failure->toStdString();
    return object;
}

} // namespace

// description() is static, so it can be called here before the base class is constructed. The
// enumerator's value becomes the error code.
IPTVPlayerIntegration::PlaybackFailure::PlaybackFailure(PlaybackError error)
    : DomainError(playbackDomain(), int(error), description(error))
    , error_(error)
{}

QString IPTVPlayerIntegration::PlaybackFailure::description(PlaybackError error)
{
    switch (error) {
    // The live page's alert shows these: in the viewer's language, the Chinese text its key.
    case PlaybackError::invalidStreamUrl:
        return QCoreApplication::translate("Orvane", "无效的流媒体地址");
    case PlaybackError::playerNotAvailable:
        return QCoreApplication::translate("Orvane", "播放器不可用");
    case PlaybackError::networkError:
        return QCoreApplication::translate("Orvane", "网络连接错误");
    case PlaybackError::unsupportedFormat:
        return QCoreApplication::translate("Orvane", "不支持的媒体格式");
    }
    return {};
}

IPTVPlayerIntegration& IPTVPlayerIntegration::shared()
{
    static IPTVPlayerIntegration* const instance = new IPTVPlayerIntegration(Dependencies{});
    return *instance;
}

IPTVPlayerIntegration* IPTVPlayerIntegration::create(QQmlEngine*, QJSEngine*)
{
    IPTVPlayerIntegration& instance = shared();
    // Without this the QML engine could take ownership and delete the object that shared() still
    // hands out.
    QQmlEngine::setObjectOwnership(&instance, QQmlEngine::CppOwnership);
    return &instance;
}

// The initialiser of defaults_ reads the member dependencies_, since the parameter has already
// been moved from; dependencies_ therefore has to be declared before defaults_.
IPTVPlayerIntegration::IPTVPlayerIntegration(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , dependencies_(std::move(dependencies))
    , defaults_(dependencies_.defaults ? *dependencies_.defaults : UserDefaults::standard())
{
    // Read before any session can close: endPlayback() writes the whole list back, so a session
    // closed earlier would overwrite the stored ones.
    loadHistory();
    NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(PlayerPageController::playerPageClosedNotification), this,
        [this](const QString&, const QVariantMap& info) {
            // A missing "failure" entry means a normal close; an entry that is present counts as a
            // failure, even with empty text.
            std::optional<QString> failure;
            if (const QVariant reason = info.value(QStringLiteral("failure")); reason.isValid())
                failure = reason.toString();
            playerPageClosed(info.value(QStringLiteral("url")).toString(), failure);
        },
        NotificationCenter::Delivery::GuiThread);
    // The card can stay up until the app quits, which closes the session without a reason.
    // The viewing ended at the failure, not when the card went: the session ends there.
    NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(PlayerPageController::playerPageFailedNotification), this,
        [this](const QString&, const QVariantMap& info) {
            // A failure reported for another stream must not mark the session that is open now.
            if (!currentSession_ ||
                currentSession_->channel->streamUrl != info.value(QStringLiteral("url")).toString())
                return;
            currentSession_->failure = info.value(QStringLiteral("failure")).toString();
            // With repeated failures the first one fixes the end time, while the latest text is
            // kept.
            if (!currentSession_->endTime)
                currentSession_->endTime = now();
        },
        NotificationCenter::Delivery::GuiThread);
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { endPlayback(); });
}

IPTVPlayerIntegration::~IPTVPlayerIntegration() = default;

QDateTime IPTVPlayerIntegration::now() const
{
    return dependencies_.now ? dependencies_.now() : QDateTime::currentDateTimeUtc();
}

void IPTVPlayerIntegration::playChannel(const std::shared_ptr<IPTVChannel>& channel,
                                        std::optional<VideoPlayerType> playerType)
{
    // Checked before anything changes, so a refused channel leaves the running session open.
    if (!channel || !channel->isValid())
        throw PlaybackFailure(PlaybackError::invalidStreamUrl);
    if (!playerType)
        playerType = dependencies_.defaultPlayer ? dependencies_.defaultPlayer()
                                                 : VideoSettings::shared().defaultPlayer();
    // Closing first puts the previous session into the history. When one was open,
    // currentPlaybackSessionChanged is emitted twice: once with no session, once with the new one.
    endPlayback();
    currentSession_ = PlaybackSession{channel, now(), *playerType, std::nullopt};
    Q_EMIT currentPlaybackSessionChanged();
    IPTVErrorHandler::logOperation(QStringLiteral("Start IPTV playback"), channel->displayName() +
                                                                              QStringLiteral(" - ") +
                                                                              playerTypeName(*playerType));
    // The session already exists at this point, so a notification arriving during the launch finds
    // it.
    if (dependencies_.launch)
        dependencies_.launch(channel->streamUrl, channel->name);
    else
        MobileVideoPlayerHelper::shared().openVideoURL(channel->streamUrl, {}, channel->name);
}

// Does nothing without an open session, so callers need not check first, and a second call for the
// same session adds no second entry.
void IPTVPlayerIntegration::endPlayback(const std::optional<QString>& failure)
{
    if (!currentSession_)
        return;
    PlaybackSession closed = *currentSession_;
    // A session that failed while open already ended at its failure.
    if (!closed.endTime)
        closed.endTime = now();
    // A given reason replaces one recorded while the session was open; closing without a reason
    // keeps the earlier one.
    if (failure)
        closed.failure = failure;
    history_.append(closed);
    currentSession_.reset();
    // The oldest sessions are at the front, so the surplus is cut there: one entry over the limit
    // drops the first.
    if (history_.size() > maxHistoryCount)
        history_.remove(0, history_.size() - maxHistoryCount);
    saveHistory();
    // Emitted after the session is reset and the history saved, so that slots see the final state.
    Q_EMIT currentPlaybackSessionChanged();
    Q_EMIT playbackHistoryChanged();
    // Whole seconds, with the fraction cut off: 90,999 ms is logged as 90s.
    const auto seconds = qint64(std::trunc(double(closed.startTime.msecsTo(*closed.endTime)) / 1000.0));
    const QString details = closed.channel->displayName() + QStringLiteral(" - Duration: ") +
                            QString::number(seconds) + QStringLiteral("s");
    if (closed.failure)
        IPTVErrorHandler::logError(QStringLiteral("End IPTV playback"),
                                   std::runtime_error(closed.failure->toStdString()), details);
    else
        IPTVErrorHandler::logSuccess(QStringLiteral("End IPTV playback"), details);
}

// The address is compared because a page may report its closing after another channel has started;
// that late report must not end the new session.
void IPTVPlayerIntegration::playerPageClosed(const QString& url, const std::optional<QString>& failure)
{
    if (currentSession_ && currentSession_->channel->streamUrl == url)
        endPlayback(failure);
}

// Newest first, each channel once. The limit counts sessions looked at, not channels returned: for
// the history A, B, A, A a limit of 3 gives A, B and a limit of 2 gives only A. A limit of zero or
// less gives an empty list.
QList<std::shared_ptr<IPTVChannel>> IPTVPlayerIntegration::recentChannels(int limit) const
{
    QList<std::shared_ptr<IPTVChannel>> channels;
    QSet<QString> seen;
    const qsizetype first = std::max<qsizetype>(0, history_.size() - std::max(0, limit));
    for (qsizetype at = history_.size() - 1; at >= first; --at) {
        const auto& channel = history_[at].channel;
        if (!seen.contains(channel->id)) {
            seen.insert(channel->id);
            channels.append(channel);
        }
    }
    return channels;
}

// Counts closed sessions only, since the open one joins the history when it ends. Sessions are
// matched by channel id, and durations add up in seconds with their fractions.
IPTVPlayerIntegration::Statistics IPTVPlayerIntegration::statistics(const IPTVChannel& channel) const
{
    Statistics statistics;
    const QDateTime current = now();
    for (const PlaybackSession& session : history_) {
        if (session.channel->id != channel.id)
            continue;
        ++statistics.totalSessions;
        statistics.totalDuration +=
            double(session.startTime.msecsTo(session.endTime.value_or(current))) / 1000.0;
        // Each match overwrites the last, and the history runs from oldest to newest, so the
        // latest start remains.
        statistics.lastPlayed = session.startTime;
    }
    return statistics;
}

// Stores an empty array in place of the old one. An open session is not touched and enters the
// emptied history when it closes.
void IPTVPlayerIntegration::clearHistory()
{
    history_.clear();
    saveHistory();
    Q_EMIT playbackHistoryChanged();
}

void IPTVPlayerIntegration::saveHistory()
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const PlaybackSession& session : history_)
        array.push_back(encodeSession(session));
    try {
        // dump() throws before setValue() is reached, so a failed save leaves the previously
        // stored history in place.
        defaults_.setValue(QString::fromLatin1(historyKey), QByteArray::fromStdString(array.dump()));
    } catch (const std::exception& error) {
        // Text that is not valid UTF-8 cannot be written as JSON.
        IPTVErrorHandler::logError(QStringLiteral("Save playback history"), error);
    }
}

// Nothing stored leaves the history empty without a log line. Text that is not a JSON array is
// logged and gives an empty history.
void IPTVPlayerIntegration::loadHistory()
{
    const std::optional<QByteArray> stored = defaults_.data(QString::fromLatin1(historyKey));
    if (!stored)
        return;
    const QString operation = QStringLiteral("Load playback history");
    nlohmann::json array;
    try {
        array = nlohmann::json::parse(stored->toStdString());
        if (!array.is_array())
            throw UnreadableHistory("the history is not an array");
    } catch (const std::exception& error) {
        IPTVErrorHandler::logError(operation, error);
        history_.clear();
        return;
    }
    // One unreadable session costs only itself: the others are the viewer's too.
    QList<PlaybackSession> sessions;
    for (const nlohmann::json& object : array) {
        try {
            sessions.append(decodeSession(object));
        } catch (const std::exception& error) {
            IPTVErrorHandler::logError(operation, error);
        }
    }
    // Skipped sessions are absent from this list, so the next saveHistory() drops them from the
    // store as well.
    history_ = std::move(sessions);
}

QVariantList IPTVPlayerIntegration::recentChannelRows(int limit) const
{
    QVariantList rows;
    for (const auto& channel : recentChannels(limit)) {
        QVariantMap row{{QStringLiteral("channelId"), channel->id},
                        {QStringLiteral("name"), channel->displayName()},
                        {QStringLiteral("category"), channel->effectiveCategory()}};
        // statistics() walks the whole history for each row, so the work grows with rows times
        // sessions.
        if (const std::optional<QDateTime> last = statistics(*channel).lastPlayed)
            row.insert(QStringLiteral("lastPlayed"), *last);
        rows.append(row);
    }
    return rows;
}

QString IPTVPlayerIntegration::lastPlayedText(const QDateTime& lastPlayed) const
{
    // Calendar months and years count in the viewer's own time zone.
    return relativeTimeText(lastPlayed, now().toLocalTime());
}

// Plays the channel object of its newest session. An unknown id does nothing, and a refused
// channel is logged, not passed on to the caller.
void IPTVPlayerIntegration::playFromHistory(const QString& channelId)
{
    // The loop runs over a list of its own, so playChannel() may append to and trim history_
    // meanwhile.
    for (const auto& channel : recentChannels(maxHistoryCount)) {
        if (channel->id != channelId)
            continue;
        try {
            playChannel(channel);
        } catch (const std::exception& error) {
            IPTVErrorHandler::logError(QStringLiteral("Play from history"), error, channel->displayName());
        }
        return;
    }
}

// The stored form of a time: 2001-01-01 00:01:40 UTC is 978307300 in Unix seconds and becomes 100.
// Earlier times are negative.
double IPTVPlayerIntegration::referenceSeconds(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch()) / 1000.0 - referenceEpoch;
}

QDateTime IPTVPlayerIntegration::fromReferenceSeconds(double seconds)
{
    // Rounding, not truncation, restores the millisecond when the sum falls just below it. For
    // example, 0.5 gives 978307200500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((seconds + referenceEpoch) * 1000.0)), Qt::UTC);
}

// These names are part of the stored history: changing one makes older sessions with it
// unreadable. A new player type needs an entry here and in playerTypeNamed().
QString IPTVPlayerIntegration::playerTypeName(VideoPlayerType type)
{
    switch (type) {
    case VideoPlayerType::Iina:
        return QStringLiteral("iina");
    case VideoPlayerType::Mpv:
        return QStringLiteral("mpv");
    case VideoPlayerType::Vlc:
        return QStringLiteral("vlc");
    }
    return QStringLiteral("mpv");
}

// The match is exact and case-sensitive, so "VLC" gives no type, and decodeSession() then rejects
// the session.
std::optional<VideoPlayerType> IPTVPlayerIntegration::playerTypeNamed(const QString& name)
{
    if (name == QLatin1String("iina"))
        return VideoPlayerType::Iina;
    if (name == QLatin1String("mpv"))
        return VideoPlayerType::Mpv;
    if (name == QLatin1String("vlc"))
        return VideoPlayerType::Vlc;
    return std::nullopt;
}

} // namespace orvane
