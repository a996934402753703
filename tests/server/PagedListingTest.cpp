// A library's items and a season's episodes, joined from pages, against loopback servers that
// page honestly without end, that send more than a page asked for, and that answer every start
// with the whole list: each list holds each item once, in the server's order, and stops at the
// client's cap at a bounded cost.

#include "../model/ServerFixtures.h"
#include "support/FixtureHttpServer.h"
#include "support/PeakMemory.h"
#include "support/Wait.h"

#include "server/ServerApiCompat.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <atomic>
#include <limits>
#include <mutex>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

using Kind = ServerApiCompat::Kind;

// How a server answers a request for the page at StartIndex of Limit items.
enum class Shape
{
    // Exactly the items asked for.
    honest,
    // 5,000 items from the start, whatever the limit.
    longerThanAsked,
    // The whole list from its first item, whatever the start and the limit.
    ignoresPaging,
    // The items asked for, but always from the first, whatever the start.
    ignoresStart,
};

constexpr qint64 kEndless = std::numeric_limits<qint64>::max();
constexpr qint64 kLargestCount = 2'147'483'647;

// One recorded item with every listing field, its id and name left open: a page's items are
// as large as a real server's.
struct ItemText
{
    ItemText()
    {
        QJsonObject item = QJsonDocument::fromJson(serverFixture("emby-items.json"))
                               .object()
                               .value("Items")
                               .toArray()
                               .first()
                               .toObject();
        item.insert("Id", "@ID@");
        item.insert("Name", "@ID@");
        const QByteArray text = QJsonDocument(item).toJson(QJsonDocument::Compact);
        parts = text.split('@');
    }

    void append(QByteArray& page, qint64 place) const
    {
        const QByteArray id = "e" + QByteArray::number(place);
        // parts: before, "ID", between, "ID", after, in the order the members were written.
        page += parts[0] + id + parts[2] + id + parts[4];
    }

    QList<QByteArray> parts;
};

// A library and a season of one server kind, each of `existing` items, answered in `shape`,
// with `count` as every answer's TotalRecordCount.
class ShapedServer
{
public:
    explicit ShapedServer(Kind kind)
        : kind_(kind)
    {
        const auto handler = [this](const FixtureHttpServer::Request& request) { return answer(request); };
        server_.on("GET", libraryPath(), handler);
        server_.on("GET", seasonPath(), handler);
    }

    // `failing`: the start of a page that is always answered with a server error.
    void script(Shape shape, qint64 existing, qint64 count, qint64 failing = -1)
    {
        std::lock_guard lock(mutex_);
        shape_ = shape;
        existing_ = existing;
        count_ = count;
        failing_ = failing;
        server_.clearRequests();
    }

    QByteArray libraryPath() const { return kind_ == Kind::emby ? "/emby/Users/u1/Items" : "/Items"; }
    QByteArray seasonPath() const
    {
        return kind_ == Kind::emby ? "/emby/Shows/s1/Episodes" : "/Shows/s1/Episodes";
    }
    qsizetype requests() const
    {
        return server_.requestsTo(libraryPath()).size() + server_.requestsTo(seasonPath()).size();
    }

    std::shared_ptr<ServerApiCompat> facade() const
    {
        return makeServerApiCompat(
            kind_ == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin,
            {{"url", server_.url().toString().chopped(1)}, {"uid", "u1"}, {"token", "t0k"}});
    }

    // The bytes of the largest answer given so far.
    qint64 largestAnswer() const { return largestAnswer_; }

private:
    FixtureHttpServer::Response answer(const FixtureHttpServer::Request& request) const
    {
        const QUrlQuery query = request.urlQuery();
        const qint64 start = query.queryItemValue("StartIndex").toLongLong();
        const qint64 limit = query.queryItemValue("Limit").toLongLong();
        Shape shape;
        qint64 existing = 0;
        qint64 count = 0;
        {
            std::lock_guard lock(mutex_);
            shape = shape_;
            existing = existing_;
            count = count_;
            if (start == failing_ && limit > 0)
                return FixtureHttpServer::Response::make(500, "down");
        }
        qint64 first = start;
        qint64 items = limit;
        if (shape == Shape::longerThanAsked)
            items = 5'000;
        else if (shape == Shape::ignoresPaging) {
            first = 0;
            items = existing;
        } else if (shape == Shape::ignoresStart)
            first = 0;
        items = std::clamp<qint64>(existing - first, 0, items);
        QByteArray page = R"({"Items":[)";
        for (qint64 k = 0; k < items; ++k) {
            if (k)
                page += ',';
            text_.append(page, first + k);
        }
        page += R"(],"TotalRecordCount":)" + QByteArray::number(count) + "}";
        qint64 largest = largestAnswer_;
        while (page.size() > largest && !largestAnswer_.compare_exchange_weak(largest, page.size())) {
        }
        return FixtureHttpServer::Response::json(page);
    }

    const Kind kind_;
    const ItemText text_;
    mutable std::atomic<qint64> largestAnswer_ = 0;
    mutable std::mutex mutex_;
    Shape shape_ = Shape::honest;
    qint64 existing_ = 0;
    qint64 count_ = 0;
    qint64 failing_ = -1;
    FixtureHttpServer server_;
};

enum class Listing
{
    library,
    season,
};

// The list one listing gave, or nothing when it gave none in time.
std::optional<PagedMedias> listOf(ServerApiCompat& facade, Listing listing)
{
    struct State
    {
        std::mutex mutex;
        std::optional<PagedMedias> items;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    const auto finish = [state](std::optional<PagedMedias> items) {
        std::lock_guard lock(state->mutex);
        state->items = std::move(items);
        state->done = true;
    };
    if (listing == Listing::library)
        facade.pagedMedias({{"ParentId", "p1"}}, [finish](PagedMedias items) { finish(std::move(items)); });
    else
        facade.pagedEpisodes("s1", "x", finish);
    EXPECT_TRUE(waitUntil(
        [&] {
            std::lock_guard lock(state->mutex);
            return state->done;
        },
        120s));
    std::lock_guard lock(state->mutex);
    return std::move(state->items);
}

// The first place at which `items` are not e0, e1, ... e(expected - 1), or -1 when they are.
qsizetype firstMisplaced(const QList<ORVXMediaModel>& items, qint64 expected)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].id != "e" + QString::number(i))
            return i;
    }
    return items.size() == expected ? -1 : items.size();
}

class PagedListingTest : public testing::TestWithParam<std::tuple<Kind, Listing>>
{
protected:
    Kind kind() const { return std::get<0>(GetParam()); }
    Listing listing() const { return std::get<1>(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BothKindsBothListings, PagedListingTest,
                         testing::Combine(testing::Values(Kind::emby, Kind::jellyfin),
                                          testing::Values(Listing::library, Listing::season)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Kind::emby ? "Emby" : "Jellyfin") +
                                    (std::get<1>(info.param) == Listing::library ? "Library" : "Season");
                         });

// Whatever a server's pages hold, the list holds each of its items once, in its order: all of
// a large library or a long season, and no more than the cap of one that never ends.
TEST_P(PagedListingTest, EachItemOnceInOrderUpToTheCap)
{
    ShapedServer server(kind());
    const auto facade = server.facade();
    const qint64 large = listing() == Listing::library ? 20'000 : 7'250;
    const qint64 cap = ServerApiCompat::maxListedItems;
    const struct
    {
        const char* what;
        Shape shape;
        qint64 existing;
        qint64 count;
        qint64 listed;
        bool cut;
        // Items the server has are missing from the list.
        bool missing;
    } cases[] = {
        {"honest, large", Shape::honest, large, large, large, false, false},
        {"longer pages than asked", Shape::longerThanAsked, large, large, large, false, false},
        {"every start answered with the whole list", Shape::ignoresPaging, 250, 250, 250, false, false},
        {"the whole list, with the largest count", Shape::ignoresPaging, 250, kLargestCount, 250, false,
         false},
        {"every start answered with the first page", Shape::ignoresStart, 250, 250, 100, false, true},
        {"exactly as many as the cap", Shape::honest, cap, cap, cap, false, false},
        {"one more than the cap", Shape::honest, cap + 1, cap + 1, cap, true, false},
        {"endless honest pages", Shape::honest, kEndless, kLargestCount, cap, true, false},
        {"endless pages longer than asked", Shape::longerThanAsked, kEndless, kLargestCount, cap, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.script(c.shape, c.existing, c.count);
        const std::optional<PagedMedias> listed = listOf(*facade, listing());
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->items.size(), c.listed);
        EXPECT_EQ(firstMisplaced(listed->items, c.listed), -1);
        EXPECT_EQ(listed->cutAtCap, c.cut);
        EXPECT_EQ(listed->partMissing, c.missing);
        EXPECT_EQ(listed->notice().isEmpty(), !c.cut && !c.missing);
        // The count request of a library, and one request a page up to the cap at most.
        EXPECT_LE(server.requests(), cap / ServerApiCompat::pageSize + 1 + ServerApiCompat::maxPagesInFlight);
    }
}

// A server whose pages never end costs a bounded amount, whether its pages hold what they
// were asked for or far more: the cap and the page bound hold the list, not the server.
TEST_P(PagedListingTest, AnEndlessServerCostsABoundedAmount)
{
    ShapedServer server(kind());
    const auto facade = server.facade();
    for (const Shape shape : {Shape::honest, Shape::longerThanAsked}) {
        SCOPED_TRACE(shape == Shape::honest ? "honest" : "longer than asked");
        server.script(shape, kEndless, kLargestCount);
        const PeakGrowth peak;
        const std::optional<PagedMedias> listed = listOf(*facade, listing());
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->items.size(), ServerApiCompat::maxListedItems);
        // The fixture server answers from this process too: each page it has in flight is held
        // as it grows, as answered and as sent. What is left is the client's: the list and the
        // pages in flight.
        const qint64 serverShare = ServerApiCompat::maxPagesInFlight * 3 * server.largestAnswer();
        const qint64 clientPeak = peak.bytes() - serverShare;
        EXPECT_LT(clientPeak, qint64(300) * 1024 * 1024)
            << "peak " << peak.bytes() << ", server " << serverShare;
        RecordProperty(shape == Shape::honest ? "peakGrowthHonestMB" : "peakGrowthLongerMB",
                       std::to_string(clientPeak / (1024 * 1024)));
    }
}

// A page that failed twice is left out, and the list says so.
TEST_P(PagedListingTest, APageThatFailedTwiceIsToldOf)
{
    ShapedServer server(kind());
    const auto facade = server.facade();
    server.script(Shape::honest, 250, 250, 100);
    const std::optional<PagedMedias> listed = listOf(*facade, listing());
    ASSERT_TRUE(listed);
    QStringList ids;
    for (const ORVXMediaModel& item : listed->items)
        ids.append(item.id.value_or("?"));
    QStringList expected;
    for (qint64 i = 0; i < 250; ++i) {
        if (i < 100 || i >= 200)
            expected.append("e" + QString::number(i));
    }
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(listed->partMissing);
    EXPECT_FALSE(listed->cutAtCap);
    EXPECT_FALSE(listed->notice().isEmpty());
}

} // namespace

namespace {

class LimitedRequestTest : public testing::TestWithParam<Kind>
{};

INSTANTIATE_TEST_SUITE_P(BothKinds, LimitedRequestTest, testing::Values(Kind::emby, Kind::jellyfin),
                         [](const auto& info) { return info.param == Kind::emby ? "Emby" : "Jellyfin"; });

// A request that asks for a number of items keeps that many of a longer answer, the first
// ones, in order.
TEST_P(LimitedRequestTest, KeepsNoMoreThanItAskedFor)
{
    const ItemText text;
    FixtureHttpServer server;
    // Every list answers 500 items, a page or (the latest items) a bare list.
    server.setFallback([&text](const FixtureHttpServer::Request& request) {
        const bool bare = request.path.endsWith("/Latest");
        QByteArray items;
        for (qint64 k = 0; k < 500; ++k) {
            if (k)
                items += ',';
            text.append(items, k);
        }
        return FixtureHttpServer::Response::json(
            bare ? "[" + items + "]" : R"({"Items":[)" + items + R"(],"TotalRecordCount":500})");
    });
    const auto facade = makeServerApiCompat(
        GetParam() == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin,
        {{"url", server.url().toString().chopped(1)}, {"uid", "u1"}, {"token", "t0k"}});
    using Start = std::function<void(IApiCompat::Completion<QList<ORVXMediaModel>>)>;
    const struct
    {
        const char* what;
        Start start;
    } cases[] = {
        {"resume", [&](auto done) { facade->resume(done); }},
        {"recommendations", [&](auto done) { facade->recommendations(done); }},
        {"latest", [&](auto done) { facade->albumLatestMedias("a1", done); }},
        {"search", [&](auto done) { facade->search("north", done); }},
        {"medias",
         [&](auto done) {
             facade->medias({{"ParentId", "p1"}}, done);
         }},
        {"similar", [&](auto done) { facade->similarMedias("i9", done); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        auto answer = std::make_shared<std::optional<std::optional<QList<ORVXMediaModel>>>>();
        auto mutex = std::make_shared<std::mutex>();
        c.start([answer, mutex](std::optional<QList<ORVXMediaModel>> items) {
            std::lock_guard lock(*mutex);
            *answer = std::move(items);
        });
        ASSERT_TRUE(waitUntil([&] {
            std::lock_guard lock(*mutex);
            return answer->has_value();
        }));
        std::lock_guard lock(*mutex);
        ASSERT_TRUE(answer->value());
        const QList<QUrlQuery> asked = [&] {
            QList<QUrlQuery> queries;
            for (const auto& request : server.requests())
                queries.append(request.urlQuery());
            return queries;
        }();
        ASSERT_EQ(asked.size(), 1);
        const qint64 limit = asked.first().queryItemValue("Limit").toLongLong();
        ASSERT_GT(limit, 0);
        EXPECT_EQ(answer->value()->size(), limit);
        EXPECT_EQ(firstMisplaced(*answer->value(), limit), -1);
    }
}

} // namespace
