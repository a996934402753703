#pragma once

#include <QDateTime>

namespace orvane {

// Removes what the app's own one-step file replacements (a temporary sibling renamed over
// the file) left before `processStart` when their process was killed: temporary siblings in
// the folders of the preference, credential and cloud stand-in files, the cloud records and
// container files, the item cache and the downloaded animations. They hold whatever the
// file held, secrets included. The user's own folders (backups, imported animations) are
// never searched. Called at start, once this start is the one app, so no other process of
// the app can be writing.
void removeInterruptedWrites(const QDateTime& processStart);

} // namespace orvane
