#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Where Orvane keeps its files, following XDG. Each folder is created (0700) on first use.
namespace orvane::paths {

QString configDir();  // $XDG_CONFIG_HOME/orvane
QString dataDir();    // $XDG_DATA_HOME/orvane
QString cacheDir();   // $XDG_CACHE_HOME/orvane
QString runtimeDir(); // $XDG_RUNTIME_DIR/orvane (falls back to the cache folder)
// The folder both programs share: the store read by orvane-topshelf lives here.
QString sharedDir(); // $XDG_DATA_HOME/orvane/shared

// Creates the folder (and parents) if missing, owner-only; returns the path unchanged. A
// folder of ours that exists with a wider mode is made owner-only: it holds tokens.
QString ensureDir(const QString& path);

// Creates the file when missing and makes it owner-only, before anything is written to it.
// False, with the reason in `error`, when it cannot be opened.
bool createOwnerOnlyFile(const QString& path, QString* error);

// Replaces the file's content in one step (a temporary sibling renamed over it) and leaves
// it owner-only. False, with the reason in `error`, when nothing was replaced.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Removes from `folder` (not from folders below it) what replacements of the app's own files
// left when their process died before the rename: "<name>.json.XXXXXX" and
// "<name>.record.XXXXXX", last changed before `before`. Call it only where no other process
// of the app can be writing there (at start, once this start is the one app): a write in
// progress looks the same.
void removeInterruptedWrites(const QString& folder, const QDateTime& before);

} // namespace orvane::paths
