/*
 * Checks the parts of NetworkUtility that need no HTTP server: which addresses count as valid, how
 * fetchData reports addresses it cannot use, how it spaces retries after refused connections, and
 * how a stop ends a wait. The fetchData tests replace options.sleep with a coroutine that counts
 * or records the wait and returns at once, so retries cost no real waiting. The last test runs the
 * real sleepFor instead.
 */
#include "core/RunTask.h"

#include "core/net/CancellationError.h"
#include "core/net/NetworkUtility.h"
#include "core/net/URLError.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTimer>

#include <thread>

using namespace orvane;
using namespace std::chrono_literals;

TEST(NetworkUtility, ValidURLsAreWebURLsWithAHost)
{
    const std::pair<const char*, bool> rows[] = {
        {"https://example.com/list.m3u", true},
        {"http://127.0.0.1:8080/a?b=c", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"https://例子.测试/路径", true},
        {"http://example.com/with space", true},
        {"example.com/list.m3u", false},
        {"http://", false},
        {"http:///path", false},
        {"http://exa mple.com/", false},
        {"http://host:99999/", false},
        {"", false},
        // Only the web schemes: Qt would read these from the local machine.
        {"ftp://files.example.com/list.m3u", false},
        {"file:///etc/passwd", false},
        {"qrc:/icons/x.png", false},
        {"mailto:a@example.com", false},
    };
    for (const auto& [text, valid] : rows)
        EXPECT_EQ(NetworkUtility::isValidURL(QString::fromUtf8(text)), valid) << text;
}

// Refused before any attempt: no wait, no retry, whatever the retry count.
TEST(NetworkUtility, FetchRefusesBadAndUnsupportedURLsAtOnce)
{
    // "example.com/list.m3u" parses but has no scheme, so it is unsupportedURL, while a web
    // address without a host is badURL.
    const std::pair<const char*, URLError::Code> rows[] = {
        {"", URLError::Code::badURL},
        {"http://host:99999/", URLError::Code::badURL},
        {"http:///no-host", URLError::Code::badURL},
        {"file:///etc/hostname", URLError::Code::unsupportedURL},
        {"ftp://127.0.0.1/list.m3u", URLError::Code::unsupportedURL},
        {"example.com/list.m3u", URLError::Code::unsupportedURL},
    };
    for (const auto& [url, code] : rows) {
        int waits = 0;
        NetworkUtility::FetchOptions options;
        options.sleep = [&waits](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<void> {
            ++waits;
            co_return;
        };
        const auto outcome = test::runTask(NetworkUtility::fetchData(url, 3, options));
        const auto error = outcome.errorAs<URLError>();
        ASSERT_TRUE(error) << url;
        EXPECT_EQ(error->code(), code) << url;
        EXPECT_EQ(waits, 0) << url;
    }
}

namespace {

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    // Listening without a port number lets the system pick a free one. The probe closes when it
    // goes out of scope, so a connection to the returned port is refused as long as nothing else
    // takes it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

TEST(NetworkUtility, RefusedConnectionsAreRetriedWithGrowingWaits)
{
    std::vector<std::chrono::milliseconds> waits;
    NetworkUtility::FetchOptions options;
    options.sleep = [&waits](std::chrono::milliseconds delay, std::stop_token) -> QCoro::Task<void> {
        waits.push_back(delay);
        co_return;
    };
    const QString url = QStringLiteral("http://127.0.0.1:%1/list.m3u").arg(closedPort());
    const auto outcome = test::runTask(NetworkUtility::fetchData(url, 4, options));
    const auto error = outcome.errorAs<URLError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), URLError::Code::cannotConnectToHost);
    // Four attempts have three gaps between them, and wait n lasts n squared seconds: 1, 4, 9. No
    // wait follows the last attempt.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s, 4s, 9s}));
}

TEST(NetworkUtility, StoppingDuringAWaitThrowsCancellation)
{
    std::stop_source stop;
    int waits = 0;
    NetworkUtility::FetchOptions options;
    options.stopToken = stop.get_token();
    options.sleep = [&](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<void> {
        ++waits;
        // Stops during the first wait, which itself returns normally, so fetchData has to notice
        // the stop afterwards. Of the two waits that three attempts allow, one happens.
        stop.request_stop();
        co_return;
    };
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    const auto outcome = test::runTask(NetworkUtility::fetchData(url, 3, options));
    EXPECT_TRUE(outcome.errorAs<CancellationError>());
    EXPECT_EQ(waits, 1);
}

TEST(NetworkUtility, TheDefaultWaitEndsEarlyWhenStopped)
{
    // From the GUI thread and from another thread.
    for (bool fromThread : {false, true}) {
        std::stop_source stop;
        std::thread stopper;
        // Fires when the event loop turns, by which time sleepFor has been called.
        QTimer::singleShot(0, [&] {
            if (fromThread)
                stopper = std::thread([&stop] { stop.request_stop(); });
            else
                stop.request_stop();
        });
        // The hour is far beyond the 10 s allowed, so finishing at all shows that the stop ended
        // the wait.
        const auto outcome = test::runTask(NetworkUtility::sleepFor(1h, stop.get_token()), 10s);
        EXPECT_TRUE(outcome.finished) << fromThread;
        // Joinable in the second round alone; destroying a std::thread that is still joinable
        // would end the program.
        if (stopper.joinable())
            stopper.join();
    }
    // Without a stop it does wait.
    const auto outcome = test::runTask(NetworkUtility::sleepFor(20ms, {}), 10s);
    EXPECT_TRUE(outcome.finished);
}
