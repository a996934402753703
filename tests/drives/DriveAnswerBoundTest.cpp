// Every drive kind's requests against a server that answers without end: the client refuses
// the answer at its bound, the memory stays far below what the answer would have brought, and
// the connection closes at once; a listing says the answer was too large. The bound is made
// small and the transfer's deadline long, so that only the bound can end the listing however
// slowly a loaded machine lets the answer in.
#include "Await.h"

#include "core/platform/Log.h"
#include "drives/ORVX189DriveApi.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXOneDriveApi.h"
#include "drives/ORVXWebDavFileApi.h"
#include "drives/OneDrive.h"
#include "support/EndlessServer.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

using Kind = DriveFailure::Kind;

// Lists the root of a drive of one kind at `server` within `limits`; true when the listing
// failed as too large.
using Listing = std::function<bool(const QUrl& server, DriveHttpLimits limits)>;

bool webdavListing(const QUrl& server, DriveHttpLimits limits)
{
    const auto client = std::make_shared<ORVXWebDavFileApi>(server.toString(), "viewer", "dav-pass", limits);
    return await(client->listFolder(QStringLiteral("/"))).failure == DriveFailure{Kind::tooLarge};
}

bool alistListing(const QUrl& server, DriveHttpLimits limits)
{
    const auto record =
        std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{server.toString(), "bob", "al-pass", "al-token"});
    const auto client = std::make_shared<ORVXAlistDriveApi>(record, limits);
    return await(client->listFolder(QStringLiteral("/"))).failure == DriveFailure{Kind::tooLarge};
}

bool oneDriveListing(const QUrl& server, DriveHttpLimits limits)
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
    return await(client->listFolder(QStringLiteral("/"))).failure == DriveFailure{Kind::tooLarge};
}

bool cloud189Listing(const QUrl& server, DriveHttpLimits limits)
{
    ORVX189Endpoints endpoints;
    endpoints.web = server;
    endpoints.login = server;
    endpoints.allowPlainHttpOnLoopback = true;
    endpoints.limits = limits;
    const auto client = std::make_shared<ORVX189DriveApi>(endpoints);
    return await(client->listFolder(-11)).failure == DriveFailure{Kind::tooLarge};
}

} // namespace

TEST(DriveAnswers, AListingWithoutEndIsRefusedAsTooLargeAndItsConnectionCloses)
{
    constexpr qint64 bound = qint64(8) * 1024 * 1024;
    const DriveHttpLimits limits{.transfer = std::chrono::minutes(10), .maxBody = bound};
    // What may pass the bound before the connection closes: the pieces Qt holds and the
    // loopback connection's socket buffers. An answer not refused at the bound goes on far
    // past this until its deadline.
    constexpr qint64 inFlight = qint64(16) * 1024 * 1024;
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
        EXPECT_TRUE(row.list(endless->url(), limits));
        // Refused as the bound was passed: the server sees its connection closed right away,
        // having sent little more than the bound.
        EXPECT_TRUE(waitUntil([&] { return endless->allClosedByClient(); }, std::chrono::seconds(1)));
        EXPECT_LT(endless->sent(), bound + inFlight);
        EXPECT_LT(peak.bytes(), answerPeakAllowed(bound));
        endless.reset();
    }
    EXPECT_EQ(DriveHttpLimits{}.maxBody, 128 * 1024 * 1024);
}
