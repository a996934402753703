#pragma once

#include "support/ProcessFixture.h"

#include <QString>

#include <memory>

namespace orvane::test {

// The demo media server (tools/demo-server) with a generated library on a free 127.0.0.1
// port, for tests that want a whole library behind the real facades; interface tests take
// their pages' data from it. Sign in as "demo" with demoServerPassword(). The first start in
// a build folder makes the clips with ffmpeg, which takes a while.
struct DemoServerOptions
{
    QString kind = QStringLiteral("emby"); // or "jellyfin"
    int items = 60;                        // films and series
    int seed = 1;
    QString serverVersion;     // the server's own default when empty
    bool failStreams = false;  // every stream request answered 404
    bool endlessLists = false; // every list request answered 200 with a body that never ends
};

std::unique_ptr<ProcessFixture> startDemoServer(const DemoServerOptions& options = {});
QString demoServerPassword();

} // namespace orvane::test
