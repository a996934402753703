#pragma once

#include <QString>

// Where Orvane keeps its files, following XDG. Each folder is created (0700) on first use.
namespace orvane::paths {

QString configDir();  // $XDG_CONFIG_HOME/orvane
QString dataDir();    // $XDG_DATA_HOME/orvane
QString cacheDir();   // $XDG_CACHE_HOME/orvane
QString runtimeDir(); // $XDG_RUNTIME_DIR/orvane (falls back to the cache folder)
// The folder both programs share: the store read by orvane-topshelf lives here.
QString sharedDir(); // $XDG_DATA_HOME/orvane/shared

// Creates the folder (and parents) if missing, owner-only; returns the path unchanged.
QString ensureDir(const QString& path);

} // namespace orvane::paths
