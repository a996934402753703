// Every drive kind's requests against a server that answers without end: the client refuses
// the answer at its bound, the memory stays far below what the answer would have brought, and
// the connection closes at once; a listing says the answer was too large. The bound is made
// small and the transfer's deadline long, so that only the bound can end the listing however
// slowly a loaded machine lets the answer in.
#include "core/platform/Log.h"
#include "drives/ORVX189DriveApi.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXOneDriveApi.h"
#include "drives/ORVXWebDavFileApi.h"
#include "drives/OneDrive.h"
#include "support/EndlessServer.h"
#include "support/PeakMemory.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

using namespace orvane;
using namespace orvane::test;

namespace {

using Kind = DriveFailure::Kind;

// Lists the root of a drive of one kind at `server` within `limits`; true when the listing
// failed as too large. The client lives in the task's own frame.
using Listing = QCoro::Task<bool> (*)(QUrl server, DriveHttpLimits limits);

QCoro::Task<bool> webdavListing(QUrl server, DriveHttpLimits limits)
{
    const auto client = std::make_shared<ORVXWebDavFileApi>(server.toString(), "viewer", "dav-pass", limits);
    auto listing = client->listFolder(QStringLiteral("/"));
    co_return (co_await std::move(listing)).failure == DriveFailure{Kind::tooLarge};
}

QCoro::Task<bool> alistListing(QUrl server, DriveHttpLimits limits)
{
    const auto record =
        std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{server.toString(), "bob", "al-pass", "al-token"});
    const auto client = std::make_shared<ORVXAlistDriveApi>(record, limits);
    auto listing = client->listFolder(QStringLiteral("/"));
    co_return (co_await std::move(listing)).failure == DriveFailure{Kind::tooLarge};
}

QCoro::Task<bool> oneDriveListing(QUrl server, DriveHttpLimits limits)
{
    constexpr qint64 now = 1'800'000'000;
    OneDriveEndpoints endpoints;
    endpoints.clientId = QStringLiteral("0d1f2e3c-4b5a-4697-8899-aabbccddeeff");
    endpoints.identity = server;
    endpoints.graph = server;
    endpoints.allowPlainHttpOnLoopback = true;
    endpoints.limits = limits;
    endpoints.now = [] { return QDateTime::fromSecsSinceEpoch(now, Qt::UTC); };
    endpoints.saveRenewed = [](const std::shared_ptr<OneDrive>&) {};
    // A token still good: the listing is the only request.
    const auto record = std::make_shared<OneDrive>(OneDriveAuth{
        .refresh_token = QStringLiteral("refresh-secret"),
        .token_type = QStringLiteral("Bearer"),
        .expires_in = 3599,
        .access_token = QStringLiteral("access-secret"),
        .expires_at = now + 3000,
    });
    const auto client = std::make_shared<ORVXOneDriveApi>(record, endpoints);
    auto listing = client->listFolder(QStringLiteral("/"));
    co_return (co_await std::move(listing)).failure == DriveFailure{Kind::tooLarge};
}

QCoro::Task<bool> cloud189Listing(QUrl server, DriveHttpLimits limits)
{
    ORVX189Endpoints endpoints;
    endpoints.web = server;
    endpoints.login = server;
    endpoints.allowPlainHttpOnLoopback = true;
    endpoints.limits = limits;
    const auto client = std::make_shared<ORVX189DriveApi>(endpoints);
    auto listing = client->listFolder(-11);
    co_return (co_await std::move(listing)).failure == DriveFailure{Kind::tooLarge};
}

// The most the kernel lets one TCP socket buffer grow to (the last of the three figures of
// net.ipv4.tcp_rmem or tcp_wmem); 32 MiB when it cannot be read.
qint64 socketBufferLimit(const char* name)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/") + QLatin1String(name));
    const QList<QByteArray> figures =
        file.open(QIODevice::ReadOnly) ? file.readAll().simplified().split(' ') : QList<QByteArray>();
    bool read = false;
    const qint64 limit = figures.size() == 3 ? figures[2].toLongLong(&read) : 0;
    return read && limit > 0 ? limit : qint64(32) * 1024 * 1024;
}

} // namespace

TEST(DriveAnswers, AListingWithoutEndIsRefusedAsTooLargeAndItsConnectionCloses)
{
    constexpr qint64 bound = qint64(8) * 1024 * 1024;
    const DriveHttpLimits limits{.transfer = std::chrono::minutes(10), .maxBody = bound};
    // What may pass the bound before the connection closes: the socket buffers of both ends,
    // which the kernel grows up to its limits on a fast connection, and the pieces Qt holds.
    // An answer not refused at the bound goes on far past this until its deadline.
    const qint64 inFlight =
        socketBufferLimit("tcp_rmem") + socketBufferLimit("tcp_wmem") + qint64(8) * 1024 * 1024;
    const struct
    {
        const char* kind;
        Listing list;
    } rows[] = {
        {"WebDAV", webdavListing},
        {"Alist", alistListing},
        {"OneDrive", oneDriveListing},
        {"189", cloud189Listing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        auto endless = std::make_unique<EndlessServer>(EndlessServer::Mode::bodyWithoutLength);
        const PeakGrowth peak;
        // Shared with the listing, which may end after this case gave up on it.
        const auto refused = std::make_shared<std::optional<bool>>();
        const std::shared_ptr<bool> ended =
            start([](QCoro::Task<bool> listing, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
                *out = co_await std::move(listing);
            }(row.list(endless->url(), limits), refused));
        // Refused as the bound was passed, the connection closed right away: the server never
        // sends far past the bound. A client that goes on taking the answer is given up on
        // there, before it takes the machine's memory (the server stops as the case ends).
        ASSERT_TRUE(waitUntil([&] { return *ended || endless->sent() > bound + inFlight; }));
        ASSERT_TRUE(*ended) << "the answer went on far past the bound: " << endless->sent() << " bytes";
        EXPECT_EQ(*refused, true);
        EXPECT_TRUE(waitUntil([&] { return endless->allClosedByClient(); }, std::chrono::seconds(1)));
        EXPECT_LT(endless->sent(), bound + inFlight);
        EXPECT_LT(peak.bytes(), answerPeakAllowed(bound));
        endless.reset();
    }
    EXPECT_EQ(DriveHttpLimits{}.maxBody, 128 * 1024 * 1024);
}
