#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

// Tells a load that plays from one that only opened. An engine begins a watch with each load
// and hands it every position it reports: the position moving means a picture was shown or a
// sound was heard (a radio channel has no picture, and its position moves with the sound). An
// engine whose player tells a time only while it plays says so with played() instead.
// A load that has not played when the limit runs out played nothing, and the engine's
// `nothingPlayed` runs on the GUI thread; a limit that runs out while the load is held paused
// starts again instead.
//
// The engine also asks hasPlayed() when libmpv or libvlc say the media ended: an end before
// anything played is a stream that opened and could not be read (libmpv may still report the
// position it was to start at), not a clip that was watched.
//
// Any thread; `nothingPlayed` is never called after the watch is gone.
class PlaybackStartWatch
{
public:
    // Half a minute: libvlc plays a stream only once its 10 s network cache is full, a live
    // playlist may need two or three of its segments (commonly 6 to 10 s each) before the
    // first picture, and a slow server takes a few seconds to answer. Three times the cache
    // leaves room for all of that, while a dead channel is still told well before libmpv's
    // own network time-out of a minute.
    static constexpr std::chrono::milliseconds defaultLimit = std::chrono::seconds(30);

    // The engines' texts for a load that played nothing: one that ended first (libmpv's own
    // text for it), and one whose limit ran out.
    static constexpr const char* endedBeforePlayingText = "no audio or video data played";
    static constexpr const char* nothingPlayedInTimeText = "no picture or sound within the start limit";

    PlaybackStartWatch();
    ~PlaybackStartWatch();
    PlaybackStartWatch(const PlaybackStartWatch&) = delete;
    PlaybackStartWatch& operator=(const PlaybackStartWatch&) = delete;

    // Runs on the GUI thread when a load's limit ran out with nothing played.
    void setNothingPlayed(std::function<void()> nothingPlayed);
    // For the loads that begin after it.
    void setLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds limit() const;

    // A new load: what the one before played no longer counts, and its limit starts.
    void begin();
    // The load ended, failed or was stopped: its limit no longer runs.
    void cancel();
    // A position the engine reported for the current load.
    void position(double seconds);
    // The engine knows the current load played (a time its player tells only while playing).
    void played();
    // Whether the current load's position moved since the first it reported.
    bool hasPlayed() const;
    void setPaused(bool paused);

private:
    struct State;
    static void arm(const std::weak_ptr<State>& watched, std::uint64_t generation);

    std::shared_ptr<State> state_;
};

} // namespace orvane
