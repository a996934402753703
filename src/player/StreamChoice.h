#pragma once

#include <QString>

#include <optional>

namespace orvane {

struct ORVXEmbyPlaybackModel;

// True when `text` is a network stream URL (NetworkStreamURL), the only kind the player is
// given from outside; anything else is refused with a log line naming only its scheme.
bool isPlayableStream(const QString& text);

// The address to play from a media-server item's playback information: the first source
// whose own location is an http(s) address (the remote file itself rather than the server's
// stream of it), otherwise the first source that has a direct-stream address. Nothing when no
// source has either, or when the address chosen is no network stream.
std::optional<QString> chooseStreamURL(const ORVXEmbyPlaybackModel& playback);

} // namespace orvane
