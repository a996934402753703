// One home load against a careless or hostile media server through the real Emby facade:
// whatever the latest-items answers hold or however slowly they come, the load reads within
// one bound of bytes and one deadline, and keeps the rows it read before.

#include "StoreFixture.h"

#include "../model/ServerFixtures.h"
#include "support/FixtureHttpServer.h"
#include "support/LoadScale.h"

#include "shell/HomePageData.h"

#include <atomic>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

constexpr int kLibraries = 20;

QByteArray libraries()
{
    QByteArray items;
    for (int i = 0; i < kLibraries; ++i) {
        if (i > 0)
            items += ',';
        items +=
            QStringLiteral(R"({"Id":"L%1","Name":"Library %1","CollectionType":"movies"})").arg(i).toUtf8();
    }
    return "{\"Items\":[" + items + "],\"TotalRecordCount\":" + QByteArray::number(kLibraries) + "}";
}

// A bare list of `count` small items.
QByteArray latestItems(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            items += ',';
        items += QStringLiteral(R"({"Id":"m%1","Name":"Film %1","Type":"Movie"})").arg(i).toUtf8();
    }
    return "[" + items + "]";
}

class HomeBoundsTest : public StoreFixture
{
protected:
    // Latest items answered by `latest`; every other list answered small.
    void serve(FixtureHttpServer::Handler latest)
    {
        emby.on("GET", "/emby/Users/u1/Views", FixtureHttpServer::Response::json(libraries()));
        emby.on("GET", "/emby/Users/u1/Items/Latest", std::move(latest));
        const QByteArray items = serverFixture("emby-items.json");
        emby.on("GET", "/emby/Users/u1/Items/Resume", FixtureHttpServer::Response::json(items));
        emby.on("GET", "/emby/Users/u1/Items", FixtureHttpServer::Response::json(items));
        emby.on("GET", "/emby/Items", FixtureHttpServer::Response::json(items));
    }

    ViewStore& storeAtTheServer()
    {
        sites = realEmbySite(*data, emby.url().toString().chopped(1));
        EXPECT_TRUE(sites);
        return makeStore();
    }

    qsizetype latestAsked() const { return emby.requestsTo("/emby/Users/u1/Items/Latest").size(); }

    FixtureHttpServer emby;
};

// Answers far longer than asked, and answers that take long on the load's own clock: the
// libraries after the bound are not asked, nor resume and the recommendations, and the rows
// read before are kept.
TEST_F(HomeBoundsTest, ALoadStopsAskingOnceItsBytesOrItsTimeAreSpent)
{
    // Every answer holds 400 items where 16 were asked: some 18 KB.
    const QByteArray longAnswer = latestItems(400);
    auto elapsed = std::make_shared<std::atomic<qint64>>(0);
    serve([&](const FixtureHttpServer::Request&) {
        *elapsed += 1'000;
        return FixtureHttpServer::Response::json(longAnswer);
    });
    ViewStore& viewStore = storeAtTheServer();
    const struct
    {
        const char* what;
        qint64 maxBytes;
        std::chrono::milliseconds deadline;
    } cases[] = {
        {"answers far longer than asked", 4 * longAnswer.size(), 3600s},
        {"each answer a second on the load's clock", qint64(1) << 40, 4s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *elapsed = 0;
        emby.clearRequests();
        ListingLimits limits = ViewStore::defaultHomeLimits();
        limits.maxBytes = c.maxBytes;
        limits.deadline = c.deadline;
        limits.clock = [elapsed] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(*elapsed));
        };
        viewStore.setHomeLimits(limits);

        ASSERT_TRUE(runTask(viewStore.loadPageData(), scaled(20s)).finished);

        // The answers within the bound, and those in flight when it was reached.
        EXPECT_GE(latestAsked(), 4);
        EXPECT_LE(latestAsked(), 4 + ViewStore::maxLatestInFlight);
        EXPECT_LT(latestAsked(), kLibraries);
        const HomePageData& home = *viewStore.homePageData();
        EXPECT_TRUE(home.resumeMedias().isEmpty());
        EXPECT_FALSE(home.isLoading());
        ASSERT_EQ(home.albums().size(), kLibraries);
        ASSERT_EQ(home.albumMedias().size(), kLibraries);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(home.albumMedias().at(i).size(), ViewStore::maxLatestPerLibrary) << i;
        EXPECT_TRUE(home.albumMedias().constLast().isEmpty());
    }
}

// A server that never finishes its answers: the requests in flight are abandoned at the load's
// deadline rather than waited for, and the libraries answered before keep their rows.
TEST_F(HomeBoundsTest, AnswersStillComingAtTheDeadlineAreAbandoned)
{
    std::atomic<int> answered = 0;
    serve([&](const FixtureHttpServer::Request&) {
        if (answered++ < 2)
            return FixtureHttpServer::Response::json(latestItems(3));
        return FixtureHttpServer::Response::stalled();
    });
    ListingLimits limits = ViewStore::defaultHomeLimits();
    limits.deadline = std::chrono::milliseconds(scaledMs(1'500));
    ViewStore& viewStore = storeAtTheServer();
    viewStore.setHomeLimits(limits);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(runTask(viewStore.loadPageData(), scaled(30s)).finished);
    // Far from the two minutes one stalled answer may otherwise take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, scaled(20s));

    EXPECT_LE(latestAsked(), 2 + ViewStore::maxLatestInFlight);
    const HomePageData& home = *viewStore.homePageData();
    EXPECT_FALSE(home.isLoading());
    ASSERT_EQ(home.albumMedias().size(), kLibraries);
    qsizetype rows = 0;
    for (const QList<ORVXMediaModel>& row : home.albumMedias())
        rows += row.isEmpty() ? 0 : 1;
    EXPECT_EQ(rows, 2);
}

} // namespace
