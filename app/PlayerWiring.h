#pragma once

namespace orvane {

// Lets the pages hand the play launchers the media items their cards hold, and has the
// pages read the server's progress again after each play.
void wirePlayer();

} // namespace orvane
