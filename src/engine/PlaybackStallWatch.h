#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

// Tells a stream that stopped coming after its first picture. While a load plays, each new
// picture and each new position its player tells is movement; once the load has shown a
// picture, a limit without any movement is a stall, and `stalled` runs on the GUI thread.
// The next movement, a pause or the end of the play ends the stall: those calls answer true
// when they end one.
//
// Both kinds of movement count because neither alone tells a stall: libvlc stops telling
// positions as soon as its reading waits for the network, while the pictures it holds keep
// playing for as long as its cache lasts; and a picture that stands still (a still frame, a
// slide) still has its position told. Sound alone is not watched: its positions stop the
// same way while its cache still plays, and a radio would show a wait it does not have.
//
// Any thread; `stalled` is never called after the watch is gone.
class PlaybackStallWatch
{
public:
    // Far longer than the gap between the pictures or the positions of a stream that plays
    // (libvlc tells a position four times a second), short enough that the viewer sees the
    // player wait soon after the picture stopped.
    static constexpr std::chrono::milliseconds defaultLimit = std::chrono::seconds(2);

    PlaybackStallWatch();
    ~PlaybackStallWatch();
    PlaybackStallWatch(const PlaybackStallWatch&) = delete;
    PlaybackStallWatch& operator=(const PlaybackStallWatch&) = delete;

    // Runs on the GUI thread when a stall begins.
    void setStalled(std::function<void()> stalled);
    void setLimit(std::chrono::milliseconds limit);

    // A new load: nothing is watched until it plays and moves.
    void begin();
    // The player plays (true) or has paused, stopped or ended (false).
    bool setPlaying(bool playing);
    // A new picture shown.
    bool pictureShown();
    // A new position told.
    bool positionTold();

private:
    struct State;
    bool moved(bool picture);
    static void arm(const std::weak_ptr<State>& watched, std::uint64_t generation,
                    std::chrono::milliseconds delay);

    std::shared_ptr<State> state_;
};

} // namespace orvane
