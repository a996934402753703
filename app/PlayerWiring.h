#pragma once

namespace orvane {

// Lets the pages hand the play launchers the media items their cards hold.
void wirePlayer();

} // namespace orvane
