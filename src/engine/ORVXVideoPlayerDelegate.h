#pragma once

#include <QVariantMap>

namespace orvane {

// The codes of the events an engine sends to its delegate. A payload holds at most one of
// "time" (double seconds) and "state" (integer 1 or 0); a receiver treats a missing key as
// "no value".
enum class PlayEventType : quint64
{
    progress = 0,              // "time"; an empty payload only says that playing began
    pauseChanged = 1,          // "state": 1 paused, 0 playing
    buffering = 2,             // "state": 1 waiting for data, 0 not; empty: buffering began
    duration = 3,              // "time"
    ended = 4,                 // "state": 1, or empty; "error" when the media could not be played
    seekableRangesChanged = 5, // "state": 1; read the engine's seekableRanges() again
};

// An event's payload of one key, "time" or "state".
inline QVariantMap playEventPayload(const char* key, const QVariant& value)
{
    return QVariantMap{{QString::fromLatin1(key), value}};
}

// Receives an engine's events on the engine's own event thread. Receivers that touch the
// interface move to the GUI thread themselves.
class ORVXVideoPlayerDelegate
{
public:
    virtual ~ORVXVideoPlayerDelegate() = default;
    virtual void onPlayEvent(quint64 type, const QVariantMap& data) = 0;
};

} // namespace orvane
