#pragma once

#include "engine/PlaybackStartWatch.h"
#include "support/ClipServer.h"
#include "support/LoadScale.h"

#include <QList>
#include <QString>

#include <chrono>

namespace orvane::test {

// Streams that open and play nothing, and streams that play though late or with sound only,
// with the start limit each is loaded under.
struct StartCase
{
    const char* name;
    QString url;
    std::chrono::milliseconds limit;
    const char* error; // the engine's text; null: plays to its end
};

inline QList<StartCase> startCases()
{
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    ClipServer& clips = ClipServer::shared();
    return {
        {"index at the end, from a server without ranges", clips.indexAtEndWithoutRanges(),
         scaled(std::chrono::minutes(1)), PlaybackStartWatch::endedBeforePlayingText},
        {"stalls after its first bytes", clips.stalledStream(), milliseconds(1000),
         PlaybackStartWatch::nothingPlayedInTimeText},
        {"answers after a pause", clips.slowStart(milliseconds(1000)), scaled(seconds(8)), nullptr},
        {"sound only, playing past the limit", clips.audioOnly(), scaled(seconds(2)), nullptr},
    };
}

} // namespace orvane::test
