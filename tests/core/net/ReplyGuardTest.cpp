// The guard every client of outside answers puts on its replies: against servers that declare
// too much, send without end, trickle without end or never finish their headers, and one that
// answers well.
#include "core/net/ReplyGuard.h"

#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/Gzipped.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QThread>

#include <memory>
#include <utility>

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
    // Qt asks for compressed answers and hands the body on as it inflates it, a piece at a time.
    QByteArray inflated;
    for (int i = 0; inflated.size() < 3 * MiB; ++i)
        inflated += "{\"Id\":" + QByteArray::number(i) + ",\"Name\":\"item\"},";
    FixtureHttpServer::Response compressed = FixtureHttpServer::Response::json(qCompress(inflated).mid(4));
    compressed.headers.emplaceBack("Content-Encoding", "deflate");
    fixture.on("GET", "/compressed", compressed);
    // Several pieces without a length, each read into the body's buffer as it grows.
    FixtureHttpServer::Response pieces = FixtureHttpServer::Response::make(200);
    for (qsizetype at = 0; at < inflated.size(); at += 100'000)
        pieces.chunks.append(inflated.mid(at, 100'000));
    fixture.on("GET", "/pieces", pieces);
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
        {"a compressed answer within both",
         fixture.url("/compressed"),
         {.maxBytes = 8 * MiB, .deadline = 20s},
         Body::takenAsItArrives,
         Verdict::none,
         inflated},
        {"an answer in pieces without a length, within both",
         fixture.url("/pieces"),
         {.maxBytes = 8 * MiB, .deadline = 20s},
         Body::takenAsItArrives,
         Verdict::none,
         inflated},
        // A reader that can use the start of an answer keeps it; the transfer still ends.
        {"a declared length past the bound, the first bytes kept",
         fixture.url("/declared"),
         {.maxBytes = 1024, .deadline = 20s, .keepsFirstBytes = true},
         Body::takenAsItArrives,
         Verdict::tooLarge,
         QByteArray(1024, ' ')},
        {"pieces without a length past the bound, the first bytes kept",
         fixture.url("/pieces"),
         {.maxBytes = MiB, .deadline = 20s, .keepsFirstBytes = true},
         Body::takenAsItArrives,
         Verdict::tooLarge,
         inflated.left(MiB)},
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

// While the thread that owns the reply is busy, Qt's network thread goes on reading: the bound
// must already hold it back. The owner is kept busy at each step between the request and the
// first piece of an answer without end (without a length, and chunked): as the request goes,
// as the answer begins, at the first piece, and, for a request with a body, between the turn
// that starts the transfer and the one the guard's size is told again on.
TEST(ReplyGuard, TheBoundHoldsWhileTheOwnerIsBusy)
{
    QNetworkAccessManager session;
    EndlessServer endless(EndlessServer::Mode::bodyWithoutLength);
    FixtureHttpServer fixture;
    FixtureHttpServer::Response chunked = FixtureHttpServer::Response::make(200);
    const QByteArray piece(64 * 1024, '#');
    for (int i = 0; i < 16 * 1024; ++i)
        chunked.chunks.append(piece);
    fixture.on("GET", "/chunked", chunked);
    fixture.on("POST", "/chunked", chunked);

    enum class Step
    {
        requestSent,
        answerBegins,
        firstPiece,
        startedNotYetTold,
    };
    struct Row
    {
        const char* what;
        QUrl url;
        bool withBody;
        Step busyAt;
    };
    const Row rows[] = {
        {"no length, as the request goes", endless.url(), false, Step::requestSent},
        {"no length, as the answer begins", endless.url(), false, Step::answerBegins},
        {"no length, at the first piece", endless.url(), false, Step::firstPiece},
        {"chunked, as the request goes", fixture.url("/chunked"), false, Step::requestSent},
        {"chunked, as the answer begins", fixture.url("/chunked"), false, Step::answerBegins},
        {"chunked, at the first piece", fixture.url("/chunked"), false, Step::firstPiece},
        {"a body, no length, before the size is told again", endless.url(), true, Step::startedNotYetTold},
        {"a body, chunked, before the size is told again", fixture.url("/chunked"), true,
         Step::startedNotYetTold},
    };
    constexpr qint64 bound = 8 * MiB;
    // Long enough for a loopback server to send some gigabytes into a transfer not held back.
    constexpr auto busy = 1500ms;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const test::PeakGrowth peak;
        QNetworkRequest request(row.url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const std::unique_ptr<QNetworkReply> reply(row.withBody ? session.post(request, QByteArray("{}"))
                                                                : session.get(request));
        // A call queued before the guard exists runs after the turn that starts the transfer of
        // a request with a body, and before the call the guard queues.
        if (row.busyAt == Step::startedNotYetTold)
            QMetaObject::invokeMethod(
                reply.get(), [busy] { QThread::msleep(busy.count()); }, Qt::QueuedConnection);
        ReplyGuard guard(reply.get(), {.maxBytes = bound, .deadline = 60s},
                         ReplyGuard::Body::takenAsItArrives);
        // Connected after the guard, so that the guard has done its part of each step first.
        bool busyDone = row.busyAt == Step::startedNotYetTold;
        const auto keepBusy = [&busyDone, busy] {
            if (!std::exchange(busyDone, true))
                QThread::msleep(busy.count());
        };
        if (row.busyAt == Step::requestSent)
            QObject::connect(reply.get(), &QNetworkReply::requestSent, keepBusy);
        if (row.busyAt == Step::answerBegins)
            QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, keepBusy);
        if (row.busyAt == Step::firstPiece)
            QObject::connect(reply.get(), &QNetworkReply::readyRead, keepBusy);
        EXPECT_TRUE(test::waitUntil([&] { return reply->isFinished(); }, 60s));
        EXPECT_TRUE(busyDone);
        EXPECT_EQ(guard.verdict(), ReplyGuard::Verdict::tooLarge);
        EXPECT_LT(peak.bytes(), test::answerPeakAllowed(bound));
    }
}

// A daemon or server that compresses its answers (gzip): one that inflates past Qt's own 10 MiB
// check at a high ratio is still read whole while it stays within the bound of a request made
// with boundDecompression(), and refused as too large past it, whether the guard takes the body
// or leaves it in the reply.
TEST(ReplyGuard, ACompressedAnswerIsReadUpToTheBoundAndRefusedPastIt)
{
    QNetworkAccessManager session;
    FixtureHttpServer fixture;
    constexpr qint64 bound = 12 * MiB;
    const auto serve = [&fixture](const QByteArray& path, qint64 inflated) {
        QByteArray json = "[\"" + QByteArray(inflated - 4, 'x') + "\"]";
        FixtureHttpServer::Response answer = FixtureHttpServer::Response::json(test::gzipped(json));
        answer.headers.emplaceBack("Content-Encoding", "gzip");
        fixture.on("GET", path, answer);
        return json;
    };
    const QByteArray within = serve("/within", 11 * MiB);
    serve("/past", 13 * MiB);
    // Past Qt's own check of a body left in the reply, which then drops the body without a word.
    serve("/far", 64 * MiB);

    using Body = ReplyGuard::Body;
    using Verdict = ReplyGuard::Verdict;
    const struct
    {
        const char* what;
        QByteArray path;
        Body mode;
        Verdict verdict;
        const QByteArray& body;
    } rows[] = {
        {"within the bound, taken", "/within", Body::takenAsItArrives, Verdict::none, within},
        {"within the bound, left in the reply", "/within", Body::leftInReply, Verdict::none, within},
        {"past the bound, taken", "/past", Body::takenAsItArrives, Verdict::tooLarge, {}},
        {"past the bound, left in the reply", "/past", Body::leftInReply, Verdict::tooLarge, {}},
        {"far past the bound, taken", "/far", Body::takenAsItArrives, Verdict::tooLarge, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ReplyLimits limits{.maxBytes = bound, .deadline = 60s};
        QNetworkRequest request(fixture.url(QString::fromLatin1(row.path)));
        net::boundDecompression(request, limits, row.mode);
        const test::PeakGrowth peak;
        const std::unique_ptr<QNetworkReply> reply(session.get(request));
        ReplyGuard guard(reply.get(), limits, row.mode);
        ASSERT_TRUE(test::waitUntil([&] { return reply->isFinished(); }, 60s));
        EXPECT_EQ(guard.verdict(), row.verdict) << reply->errorString().toStdString();
        const QByteArray body = guard.takeBody();
        EXPECT_EQ(body.size(), row.body.size());
        EXPECT_TRUE(body == row.body);
        // Inflated no further than the bound, whatever the answer would come to.
        EXPECT_LT(peak.bytes(), test::answerPeakAllowed(bound));
    }
}
