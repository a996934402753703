/*
 * Keeps one playback record per play and sends copies of it as start, progress and stop reports.
 * prepare must come first, since the reporting calls return at once without a record; the setters
 * may come before or after it, because player_ remembers their values and applyPlayerState copies
 * them into the record. Player events arrive through onEvent, are throttled in progress and end in
 * report, which looks up the facade and passes a snapshot to ReportQueue. The queue sends the next
 * report once the previous one has completed.
 */
#include "server/PlayerTrackingService.h"

#include "core/registry/BeanContainer.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "server/ORVXEmbyPlaybackModel.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <cmath>
#include <deque>
#include <limits>

namespace orvane {

namespace {

// In seconds, the unit steadySeconds counts in; a clock passed to the constructor has to use it
// too.
constexpr double reportInterval = 10.0;
// The most whole seconds whose tick count still fits a signed 64-bit integer.
constexpr double maxWholeSeconds = static_cast<double>(std::numeric_limits<qint64>::max() / ticksPerSecond);

// Monotonic, so a change of the system time neither delays nor hastens a report.
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The tick count of the whole seconds of a playing position; nothing for a position the
// engine cannot have meant.
std::optional<quint64> ticksAt(double position)
{
    if (!std::isfinite(position) || position < 0)
        return std::nullopt;
    // Fractions are dropped before scaling, so 12.9 gives 12 * ticksPerSecond. The limit is tested
    // while the value is still a double, because casting one that is out of range is undefined.
    const double whole = std::trunc(position);
    if (whole > maxWholeSeconds)
        return std::nullopt;
    return static_cast<quint64>(whole) * static_cast<quint64>(ticksPerSecond);
}

// Only values that carry an integer type count: a number of seconds that came as a double
// (or as text) is not taken for one.
std::optional<qint64> integerOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(unsignedValue);
    }
    default:
        return std::nullopt;
    }
}

// Facades complete on their own worker thread; the queue is only ever touched on the GUI
// thread.
void onGuiThread(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    // Queued even when already on the GUI thread, so a facade that completes inside tracePlay does
    // not re-enter sendNext while it is still running.
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace

// The reports of one service, handed to their facades one at a time. Shared with the
// completions of the report in flight, so that what is still waiting goes out after the
// service is gone.
class PlayerTrackingService::ReportQueue : public std::enable_shared_from_this<ReportQueue>
{
public:
    void enqueue(std::shared_ptr<IApiCompat> facade, ORVXEmbyPlaybackData data, QString state,
                 std::function<void()> done)
    {
        pending_.push_back(Report{std::move(facade), std::move(data), std::move(state), std::move(done)});
        if (!inFlight_)
            sendNext();
    }

private:
    struct Report
    {
        std::shared_ptr<IApiCompat> facade;
        ORVXEmbyPlaybackData data;
        QString state;
        std::function<void()> done;
    };

    void sendNext()
    {
        if (pending_.empty())
            return;
        const Report next = std::move(pending_.front());
        pending_.pop_front();
        // The flag and the ticket are set before tracePlay because without an application object a
        // completion may run right inside that call; set afterwards, completed would ignore it and
        // the queue would stay blocked.
        inFlight_ = true;
        const quint64 ticket = ++lastTicket_;
        next.facade->tracePlay(next.data, next.state, [self = shared_from_this(), ticket, done = next.done] {
            onGuiThread([self, ticket, done] {
                if (done)
                    done();
                self->completed(ticket);
            });
        });
    }

    // Report 1 carries ticket 1, and after it completes a waiting report 2 goes out with ticket 2.
    // A second call from report 1 brings ticket 1 while lastTicket_ is 2 and is ignored.
    void completed(quint64 ticket)
    {
        // A completion called twice must not let two reports run at once.
        if (!inFlight_ || ticket != lastTicket_)
            return;
        inFlight_ = false;
        sendNext();
    }

    std::deque<Report> pending_;
    quint64 lastTicket_ = 0;
    bool inFlight_ = false;
};

PlayerTrackingService::PlayerTrackingService(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(&steadySeconds))
    , queue_(std::make_shared<ReportQueue>())
{}

PlayerTrackingService::~PlayerTrackingService() = default;

void PlayerTrackingService::prepare(const ORVXMediaPlaybackTrackingData& trackingData)
{
    ORVXEmbyPlaybackData data;
    bool sourceHasLength = false;
    if (const auto& model = trackingData.ref) {
        const auto& sources = model->mediaSources;
        const ORVXEmbyMediaSource* first = sources && !sources->isEmpty() ? &sources->first() : nullptr;
        data.MediaSourceId = first ? first->ID.value_or(QString()) : QString();
        data.PlaySessionId = model->sessionId;
        data.ItemId = trackingData.mediaId;
        if (first) {
            data.PlayMethod = first->playMethod;
            sourceHasLength = first->runTimeTicks.value_or(0) > 0;
        }
    }
    playbackData_ = std::move(data);
    stopped_ = false;
    applyPlayerState();
    playbackData_->CanSeek = playbackData_->CanSeek || sourceHasLength;
}

void PlayerTrackingService::setStreams(std::optional<qint64> audioStreamIndex,
                                       std::optional<qint64> subtitleStreamIndex)
{
    player_.audioStreamIndex = audioStreamIndex;
    player_.subtitleStreamIndex = subtitleStreamIndex;
    applyPlayerState();
}

void PlayerTrackingService::setPlaybackRate(double rate)
{
    // A refused value keeps the last good one. Letting a non-finite rate through would make
    // writing the report throw.
    if (!std::isfinite(rate) || rate <= 0)
        return;
    player_.playbackRate = rate;
    applyPlayerState();
}

void PlayerTrackingService::setVolumeLevel(double level)
{
    if (!std::isfinite(level) || level < 0 || level > 100)
        return;
    player_.volumeLevel = level;
    applyPlayerState();
}

void PlayerTrackingService::setDuration(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    // A later 0 clears durationKnown for the records to come, but CanSeek of the current one is
    // only ever raised.
    player_.durationKnown = seconds > 0;
    if (playbackData_ && player_.durationKnown)
        playbackData_->CanSeek = true;
}

void PlayerTrackingService::applyPlayerState()
{
    if (!playbackData_)
        return;
    ORVXEmbyPlaybackData& data = *playbackData_;
    data.AudioStreamIndex = player_.audioStreamIndex;
    data.SubtitleStreamIndex = player_.subtitleStreamIndex;
    data.PlaybackRate = player_.playbackRate;
    data.VolumeLevel = player_.volumeLevel;
    data.CanSeek = data.CanSeek || player_.durationKnown;
}

void PlayerTrackingService::start(double position)
{
    if (!playbackData_ || stopped_)
        return;
    ORVXEmbyPlaybackData& data = *playbackData_;
    // The start is no event: an empty name would be taken for one.
    data.EventName.reset();
    // An unusable position starts the play at 0. Ticks from ticksAt fit a signed 64-bit integer,
    // so the cast for the range below loses nothing.
    data.PositionTicks = ticksAt(position).value_or(0);
    data.SeekableRanges = QList<ORVXSeekableRange>{{0, static_cast<qint64>(data.PositionTicks)}};
    report(QString());
}

void PlayerTrackingService::setPosition(double position)
{
    // Sends nothing itself. The position stored here is what a following stop reports, since stop
    // takes none of its own.
    if (!playbackData_)
        return;
    if (const std::optional<quint64> ticks = ticksAt(position))
        playbackData_->PositionTicks = *ticks;
}

void PlayerTrackingService::progress(bool isPaused, double position)
{
    if (!playbackData_ || stopped_)
        return;
    // A paused call carries no position.
    std::optional<quint64> ticks;
    if (!isPaused) {
        ticks = ticksAt(position);
        if (!ticks)
            return;
    }
    const double now = clock_();
    ORVXEmbyPlaybackData& data = *playbackData_;
    // A change between playing and paused is reported at once; otherwise ten seconds must have
    // passed. After a report at 100.0, calls at 103 and 109.9 only store their position and one at
    // 110.0 reports again; a pause at 104 reports immediately and restarts the interval from 104.
    const bool due =
        data.IsPaused != isPaused || !lastReportTime_ || now - *lastReportTime_ >= reportInterval;
    if (!due) {
        if (ticks)
            data.PositionTicks = *ticks;
        return;
    }
    lastReportTime_ = now;
    data.EventName = isPaused ? QStringLiteral("Pause") : QStringLiteral("TimeUpdate");
    data.IsPaused = isPaused;
    if (ticks)
        data.PositionTicks = *ticks;
    data.SeekableRanges = QList<ORVXSeekableRange>{{0, static_cast<qint64>(data.PositionTicks)}};
    report(QStringLiteral("Progress"));
}

void PlayerTrackingService::stop(std::function<void()> done)
{
    if (!playbackData_)
        return;
    // The play's last report: what the engine still says of it goes nowhere.
    stopped_ = true;
    report(QStringLiteral("Stopped"), std::move(done));
}

void PlayerTrackingService::onEvent(const QVariantMap& payload)
{
    const std::optional<qint64> type = integerOf(payload.value(QStringLiteral("type")));
    if (!type)
        return;
    switch (*type) {
    case 0:
        if (const std::optional<qint64> position = integerOf(payload.value(QStringLiteral("position"))))
            progress(false, static_cast<double>(*position));
        break;
    case 1:
        // The -1 is a filler: progress skips the position when paused and reports the last stored
        // one.
        progress(true, -1);
        break;
    case 3:
        start();
        break;
    case 4:
        stop();
        break;
    default:
        break;
    }
}

void PlayerTrackingService::report(const QString& state, std::function<void()> done)
{
    std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade)
        return;
    // The record is copied here, so later changes to playbackData_ do not reach reports still
    // waiting. The callers have checked that a record exists before it is dereferenced.
    queue_->enqueue(std::move(facade), *playbackData_, state, std::move(done));
}

} // namespace orvane
