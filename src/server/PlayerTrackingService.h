#pragma once

#include "server/ORVXEmbyPlaybackData.h"

#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

struct ORVXMediaPlaybackTrackingData;

// Report ticks (100 ns each) in one second: positions exchanged with media servers count these.
inline constexpr qint64 ticksPerSecond = 10'000'000;

// Reports the playback of one media-server item to the current site's server: a start report,
// progress reports while it plays (at most one every 10 seconds, but a change between playing
// and paused at once) and a stop report. The player page makes one per showing and feeds it
// the engine's position and pause events.
//
// Every operation is called on the GUI thread. Each report carries a copy of the record taken
// when it is issued and goes to whichever facade the registry holds at that moment. Reports
// of one service reach the facade one after another, each once the previous one has
// completed, so a stop never overtakes the progress before it; reports still waiting when the
// service is dropped go out all the same.
class PlayerTrackingService
{
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    // `clock` defaults to a steady clock.
    explicit PlayerTrackingService(Clock clock = {});
    ~PlayerTrackingService();
    PlayerTrackingService(const PlayerTrackingService&) = delete;
    PlayerTrackingService& operator=(const PlayerTrackingService&) = delete;

    // The record that is reported; nothing before prepare().
    const std::optional<ORVXEmbyPlaybackData>& playbackData() const { return playbackData_; }
    // When the last progress report went out; nothing before the first one.
    std::optional<double> lastReportTime() const { return lastReportTime_; }

    // A fresh record for this tracking data, replacing any earlier one. It names the item,
    // the first source, the play session and the play method chosen for that source, and
    // carries the player state given below (rate 1 and volume 100 until told otherwise).
    void prepare(const ORVXMediaPlaybackTrackingData& trackingData);
    // The player state the reports carry from now on. The stream indexes are the server's
    // ("Index" of the source's streams); nothing leaves them out of the reports. A rate that
    // is not positive and finite, a volume outside 0-100 and a duration that is not finite are
    // ignored. A positive duration (or the source's own length) lets the server seek.
    void setStreams(std::optional<qint64> audioStreamIndex, std::optional<qint64> subtitleStreamIndex);
    void setPlaybackRate(double rate);
    void setVolumeLevel(double level);
    void setDuration(double seconds);
    // Reports state "" at `position` (seconds; 0 when it has no tick value).
    void start(double position = 0);
    // Stores the playing position in whole seconds and, when due, reports state "Progress".
    // `position` is not used for a paused call. A playing position that is not finite, is
    // negative or has no tick value in 64 bits is ignored.
    void progress(bool isPaused, double position);
    // Reports state "Stopped" with the record as it stands; `done` runs on the GUI thread
    // once the server has answered it (or the report failed). It ends the play: start() and
    // progress() report nothing more until the next prepare().
    void stop(std::function<void()> done = {});
    // Stores a playing position for the next report without reporting it.
    void setPosition(double position);
    // "type" (an integer): 0 progress at the integer "position", 1 pause, 3 start, 4 stop;
    // anything else does nothing.
    void onEvent(const QVariantMap& payload);

private:
    class ReportQueue;

    // What the player told, kept for the record of the next prepare().
    struct PlayerState
    {
        std::optional<qint64> audioStreamIndex;
        std::optional<qint64> subtitleStreamIndex;
        double playbackRate = 1;
        double volumeLevel = 100;
        bool durationKnown = false;
    };

    void report(const QString& state, std::function<void()> done = {});
    // Copies the player state into the record, when there is one.
    void applyPlayerState();

    Clock clock_;
    PlayerState player_;
    std::optional<ORVXEmbyPlaybackData> playbackData_;
    std::optional<double> lastReportTime_;
    // The prepared play has been reported stopped.
    bool stopped_ = false;
    std::shared_ptr<ReportQueue> queue_;
};

} // namespace orvane
