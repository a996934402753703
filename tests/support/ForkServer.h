#pragma once

// A test program started with `--serve-forked-tests <socket>` waits there for
// `orvane_test_launch` and forks a child for each request, so a test starts from an already
// loaded copy of the program instead of loading it and its libraries again. The child takes
// the launcher's streams, folder, arguments and environment, and runs as a process started by
// the launcher would; its wait status goes back to the launcher. A launcher that goes away
// (a timeout) takes its child with it.

#include "support/ForkWire.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// Serves until idle or until the program on disk changes. Returns in each forked child with
// the arguments it was asked to run with, its streams, folder and environment already those of
// the request; returns nothing in the server when it stops.
std::optional<std::vector<std::string>> serveForkedTests(const std::string& socketPath);

} // namespace orvane::test
