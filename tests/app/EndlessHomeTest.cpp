// The whole app signed in to a server whose every list answer is a body without a length that
// never ends. Before answers were bounded, the home page's first request alone took the app to
// gigabytes within a minute. Now each request is cut off at its bound and its connection
// closed, the memory stays bounded, and the viewer is told the server is failing.

#include "SignedInApp.h"
#include "support/DemoServerFixture.h"
#include "support/PeakMemory.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include "restiva/TransportExecutor.h"
#include "server/ServerReachability.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Lines of the demo server's output that begin with `start`.
int linesStarting(const QByteArray& output, const QByteArray& start)
{
    int count = 0;
    for (const QByteArray& line : output.split('\n'))
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

} // namespace

TEST(EndlessHome, AServerAnsweringWithoutEndIsToldAndTheMemoryStaysBounded)
{
    test::inANewRun([] {
        const auto server = test::startDemoServer({.kind = "emby", .items = 12, .endlessLists = true});
        test::signInToDemoServer(QStringLiteral("emby"), server->url());
        if (testing::Test::HasFatalFailure())
            return;

        const test::PeakGrowth peak;
        test::SignedInApp app;
        QQuickWindow* window = app.window->window();
        ASSERT_NE(window, nullptr);
        window->resize(1920, 1080);
        window->requestActivate();

        // The notice is told once, as the first request is let go, and leaves by itself a few
        // seconds later: on a loaded machine before the last request is let go.
        QQuickItem* notice = test::findItem(window->contentItem(), QStringLiteral("serverNotice"));
        ASSERT_NE(notice, nullptr);
        bool told = false;
        const auto seeNotice = [&] {
            if (test::readProperty(notice, "isShowing").toBool() && !told) {
                told = true;
                test::grabScreen(*window, QStringLiteral("endless-home"));
            }
        };
        QObject::connect(&ServerReachability::shared(), &ServerReachability::noticeShowingChanged, notice,
                         seeNotice);
        seeNotice();

        // Every list the home page asked for was answered without end and let go by the app,
        // and the viewer is told.
        const auto settled = [&] {
            const QByteArray output = server->output();
            const int started = linesStarting(output, "endless answer: ");
            return started > 0 && linesStarting(output, "endless answer closed: ") == started && told;
        };
        ASSERT_TRUE(test::waitUntil(settled, 120s)) << server->output().toStdString();
        EXPECT_EQ(test::readProperty(notice, "message").toString(), u"The server is not reachable");

        // The app itself and, at the most, the home page's requests at once, each stopped at its
        // bound; without a bound the first request alone took gigabytes.
        const qint64 grown = peak.bytes();
        std::fprintf(stderr, "peak growth with endless answers: %lld MiB over %d requests\n",
                     static_cast<long long>(grown / MiB),
                     linesStarting(server->output(), "endless answer: "));
        EXPECT_LT(grown, 512 * MiB);
    });
}
