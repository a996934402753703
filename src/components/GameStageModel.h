#pragma once

namespace orvane {

// One stage of a game: its number, the stars won, whether it is passed or locked.
struct GameStageModel
{
    long long stage = 0;
    long long stars = 0;
    bool isPassed = false;
    bool disable = false;
};

} // namespace orvane
