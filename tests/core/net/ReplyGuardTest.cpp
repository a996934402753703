// The guard every client of outside answers puts on its replies: against servers that declare
// too much, send without end, trickle without end or never finish their headers, and one that
// answers well.
#include "core/net/ReplyGuard.h"

#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <memory>

using namespace orvane;
using namespace std::chrono_literals;
using net::ReplyGuard;
using net::ReplyLimits;
using test::EndlessServer;
using test::FixtureHttpServer;

namespace {

constexpr qint64 MiB = 1024 * 1024;

struct Outcome
{
    ReplyGuard::Verdict verdict;
    QByteArray body;
    QNetworkReply::NetworkError error;
};

Outcome fetch(QNetworkAccessManager& session, const QUrl& url, ReplyLimits limits, ReplyGuard::Body mode)
{
    const std::unique_ptr<QNetworkReply> reply(session.get(QNetworkRequest(url)));
    ReplyGuard guard(reply.get(), limits, mode);
    bool done = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, [&done] { done = true; });
    EXPECT_TRUE(test::waitUntil([&] { return done; }, 60s));
    return {guard.verdict(), guard.takeBody(), reply->error()};
}

} // namespace

TEST(ReplyGuard, EachLimitAbortsItsReplyAndIsNamed)
{
    // Made first and so gone last: Qt's thread may still be reading endless headers until the
    // server stops sending them.
    QNetworkAccessManager session;
    FixtureHttpServer fixture;
    fixture.on("GET", "/declared", FixtureHttpServer::Response::json(QByteArray(4096, ' ')));
    fixture.on("GET", "/fits", FixtureHttpServer::Response::json("[1,2,3]"));
    EndlessServer endlessBody(EndlessServer::Mode::bodyWithoutLength);
    EndlessServer trickling(EndlessServer::Mode::tricklingBody);
    EndlessServer endlessHeaders(EndlessServer::Mode::endlessHeaders);

    using Body = ReplyGuard::Body;
    using Verdict = ReplyGuard::Verdict;
    struct Row
    {
        const char* what;
        QUrl url;
        ReplyLimits limits;
        Body mode;
        Verdict verdict;
        QByteArray body;
    };
    const Row rows[] = {
        {"a declared length past the bound",
         fixture.url("/declared"),
         {.maxBytes = 1024, .deadline = 20s},
         Body::takenAsItArrives,
         Verdict::tooLarge,
         {}},
        {"an answer within both",
         fixture.url("/fits"),
         {.maxBytes = 1024, .deadline = 20s},
         Body::takenAsItArrives,
         Verdict::none,
         "[1,2,3]"},
        {"the same, left in the reply",
         fixture.url("/fits"),
         {.maxBytes = 1024, .deadline = 20s},
         Body::leftInReply,
         Verdict::none,
         "[1,2,3]"},
        {"a body without end, taken",
         endlessBody.url(),
         {.maxBytes = 8 * MiB, .deadline = 30s},
         Body::takenAsItArrives,
         Verdict::tooLarge,
         {}},
        {"a body without end, left in the reply",
         endlessBody.url(),
         {.maxBytes = 8 * MiB, .deadline = 30s},
         Body::leftInReply,
         Verdict::tooLarge,
         {}},
        {"a body trickling without end",
         trickling.url(),
         {.maxBytes = 8 * MiB, .deadline = 1500ms},
         Body::takenAsItArrives,
         Verdict::tooSlow,
         {}},
        {"headers without end",
         endlessHeaders.url(),
         {.maxBytes = 8 * MiB, .deadline = 1500ms},
         Body::takenAsItArrives,
         Verdict::tooSlow,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const test::PeakGrowth peak;
        const Outcome outcome = fetch(session, row.url, row.limits, row.mode);
        EXPECT_EQ(outcome.verdict, row.verdict);
        EXPECT_EQ(outcome.body, row.body);
        EXPECT_EQ(outcome.error, row.verdict == Verdict::none ? QNetworkReply::NoError
                                                              : QNetworkReply::OperationCanceledError);
        // Far below what the endless answers would have brought in the time they had.
        EXPECT_LT(peak.bytes(), 96 * MiB);
    }
    // The server saw every endless body's connection closed.
    EXPECT_TRUE(test::waitUntil([&] { return endlessBody.allClosedByClient(); }));
    EXPECT_TRUE(test::waitUntil([&] { return trickling.allClosedByClient(); }));
}
