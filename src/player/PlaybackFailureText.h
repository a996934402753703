#pragma once

#include <QString>

namespace orvane {

struct RequestFailure;

// What the viewer reads when a play cannot start, as whole sentences in the viewer's
// language: the engines' own texts are short lower-case phrases, and a request that got no
// answer says only how it failed.
class PlaybackFailureText
{
public:
    // The engine's text of a medium that could not be opened; a text it does not know is
    // made a sentence as it is.
    static QString forEngine(const QString& engineText);
    // Why the playback information did not come; `answered` when it came and offered nothing
    // to play.
    static QString forRequest(const RequestFailure& failure, bool answered);
};

} // namespace orvane
