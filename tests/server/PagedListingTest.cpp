// A library's items and a season's episodes, joined from pages, against loopback servers that
// page honestly without end, that send more than a page asked for, that answer every start
// with the whole list, that page at their own smaller size, and that leave out what a page
// should hold: each list holds each item once, in the server's order, and stops at the
// client's limits (items, bytes and time) at a bounded cost. The limits are made small, so
// that every shape is a few pages of small items; one test shows the real cap's cost.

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
    // Fifty pages' worth of items from the start, whatever the limit.
    longerThanAsked,
    // The whole list from its first item, whatever the start and the limit.
    ignoresPaging,
    // The items asked for, but always from the first, whatever the start.
    ignoresStart,
    // At most half the items asked for: the server's own page size.
    ownPageSize,
};

// What a scripted page at one start holds instead of its items.
enum class Fault
{
    none,
    serverError,
    noItems,
};

constexpr qint64 kEndless = std::numeric_limits<qint64>::max();
constexpr qint64 kLargestCount = 2'147'483'647;

// What the light tests list within: a cap of 500 items in pages of 10.
ListingLimits lightLimits()
{
    ListingLimits limits = ListingLimits::forItems(500);
    limits.pageSize = 10;
    return limits;
}

// The text of one listed item, its id and name left open. Small items by default; the
// recorded item with every listing field, as large as a real server's, for the cost test.
struct ItemText
{
    enum class Size
    {
        small,
        recorded,
    };

    explicit ItemText(Size size = Size::small)
    {
        QJsonObject item;
        if (size == Size::recorded) {
            item = QJsonDocument::fromJson(serverFixture("emby-items.json"))
                       .object()
                       .value("Items")
                       .toArray()
                       .first()
                       .toObject();
        } else {
            item.insert("Type", "Episode");
        }
        item.insert("Id", "@ID@");
        item.insert("Name", "@ID@");
        withId = QJsonDocument(item).toJson(QJsonDocument::Compact).split('@');
        item.remove("Id");
        withoutId = QJsonDocument(item).toJson(QJsonDocument::Compact).split('@');
    }

    void append(QByteArray& page, qint64 place, bool id = true) const
    {
        const QByteArray name = "e" + QByteArray::number(place);
        if (!id) {
            // parts: before, "ID", after.
            page += withoutId[0] + name + withoutId[2];
            return;
        }
        // parts: before, "ID", between, "ID", after, in the order the members were written.
        page += withId[0] + name + withId[2] + name + withId[4];
    }

    QList<QByteArray> withId;
    QList<QByteArray> withoutId;
};

// How the server lists its items.
struct Script
{
    Shape shape = Shape::honest;
    // Items the server has, and the TotalRecordCount of every answer.
    qint64 existing = 0;
    qint64 count = 0;
    // The page at this start holds the fault instead of its items.
    Fault fault = Fault::none;
    qint64 faultAt = -1;
    // Items carry no id.
    bool withoutIds = false;
    // Every seventh place of the list repeats the item before it: the same item on two
    // places, as a library that changes while it is paged lists it.
    bool repeats = false;
};

// The item at a place of the server's list.
qint64 itemAt(const Script& script, qint64 place)
{
    return script.repeats ? place - place / 7 : place;
}

// A library and a season of one server kind, answered as scripted.
class ShapedServer
{
public:
    explicit ShapedServer(Kind kind, ItemText::Size size = ItemText::Size::small)
        : kind_(kind)
        , text_(size)
    {
        const auto handler = [this](const FixtureHttpServer::Request& request) { return answer(request); };
        server_.on("GET", libraryPath(), handler);
        server_.on("GET", seasonPath(), handler);
    }

    void script(const Script& script)
    {
        std::lock_guard lock(mutex_);
        script_ = script;
        server_.clearRequests();
        bytesSent_ = 0;
        largestAnswer_ = 0;
    }
    // Called on each answer, before it goes.
    void onAnswer(std::function<void()> call)
    {
        std::lock_guard lock(mutex_);
        onAnswer_ = std::move(call);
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

    std::shared_ptr<ServerApiCompat> facade(const ListingLimits& limits = lightLimits()) const
    {
        auto made = makeServerApiCompat(
            kind_ == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin,
            {{"url", server_.url().toString().chopped(1)}, {"uid", "u1"}, {"token", "t0k"}});
        made->setListingLimits(limits);
        return made;
    }

    // The bytes of the largest answer given so far, and of all of them.
    qint64 largestAnswer() const { return largestAnswer_; }
    qint64 bytesSent() const { return bytesSent_; }

private:
    FixtureHttpServer::Response answer(const FixtureHttpServer::Request& request) const
    {
        const QUrlQuery query = request.urlQuery();
        const qint64 start = query.queryItemValue("StartIndex").toLongLong();
        const qint64 limit = query.queryItemValue("Limit").toLongLong();
        Script script;
        {
            std::lock_guard lock(mutex_);
            script = script_;
            if (onAnswer_)
                onAnswer_();
        }
        const QByteArray count = R"("TotalRecordCount":)" + QByteArray::number(script.count);
        if (start == script.faultAt && limit > 0 && script.fault == Fault::serverError)
            return FixtureHttpServer::Response::make(500, "down");
        if (start == script.faultAt && limit > 0 && script.fault == Fault::noItems)
            return sent("{" + count + "}");
        qint64 first = start;
        qint64 items = limit;
        switch (script.shape) {
        case Shape::honest:
            break;
        case Shape::longerThanAsked:
            items = 50 * limit;
            break;
        case Shape::ignoresPaging:
            first = 0;
            items = script.existing;
            break;
        case Shape::ignoresStart:
            first = 0;
            break;
        case Shape::ownPageSize:
            items = limit / 2;
            break;
        }
        items = std::clamp<qint64>(script.existing - first, 0, items);
        QByteArray page = R"({"Items":[)";
        for (qint64 k = 0; k < items; ++k) {
            if (k)
                page += ',';
            text_.append(page, itemAt(script, first + k), !script.withoutIds);
        }
        return sent(page + "]," + count + "}");
    }

    FixtureHttpServer::Response sent(const QByteArray& page) const
    {
        bytesSent_ += page.size();
        qint64 largest = largestAnswer_;
        while (page.size() > largest && !largestAnswer_.compare_exchange_weak(largest, page.size())) {
        }
        return FixtureHttpServer::Response::json(page);
    }

    const Kind kind_;
    const ItemText text_;
    mutable std::atomic<qint64> largestAnswer_ = 0;
    mutable std::atomic<qint64> bytesSent_ = 0;
    mutable std::mutex mutex_;
    Script script_;
    std::function<void()> onAnswer_;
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
        30s));
    std::lock_guard lock(state->mutex);
    return std::move(state->items);
}

// The first place at which the names of `items` are not e0, e1, ... e(expected - 1), or -1
// when they are.
qsizetype firstMisplaced(const QList<ORVXMediaModel>& items, qint64 expected)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].title != "e" + QString::number(i))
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
    const ListingLimits limits = lightLimits();
    const auto facade = server.facade(limits);
    // Larger than a page by far; a season's not a whole number of pages.
    const qint64 large = listing() == Listing::library ? 200 : 145;
    const qint64 cap = limits.maxItems;
    const qint64 page = limits.pageSize;
    const struct
    {
        const char* what;
        Script script;
        qint64 listed;
        bool cut;
        // Items the server has are missing from the list.
        bool missing;
    } cases[] = {
        {"honest, large", {Shape::honest, large, large}, large, false, false},
        {"longer pages than asked", {Shape::longerThanAsked, large, large}, large, false, false},
        {"every start answered with the whole list", {Shape::ignoresPaging, 25, 25}, 25, false, false},
        {"the whole list, with the largest count",
         {Shape::ignoresPaging, 25, kLargestCount},
         25,
         false,
         false},
        {"every start answered with the first page", {Shape::ignoresStart, 25, 25}, page, false, true},
        {"the server's own smaller pages", {Shape::ownPageSize, large, large}, large, false, false},
        {"items without id",
         {.shape = Shape::honest, .existing = 95, .count = 95, .withoutIds = true},
         95,
         false,
         false},
        {"the same item on two places",
         {.shape = Shape::honest, .existing = 140, .count = 140, .repeats = true},
         121,
         false,
         false},
        {"exactly as many as the cap", {Shape::honest, cap, cap}, cap, false, false},
        {"one more than the cap", {Shape::honest, cap + 1, cap + 1}, cap, true, false},
        {"endless honest pages", {Shape::honest, kEndless, kLargestCount}, cap, true, false},
        {"endless pages longer than asked",
         {Shape::longerThanAsked, kEndless, kLargestCount},
         cap,
         true,
         false},
        {"endless pages of the server's size",
         {Shape::ownPageSize, kEndless, kLargestCount},
         cap,
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.script(c.script);
        const std::optional<PagedMedias> listed = listOf(*facade, listing());
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->items.size(), c.listed);
        EXPECT_EQ(firstMisplaced(listed->items, c.listed), -1);
        EXPECT_EQ(listed->cutAtCap, c.cut);
        EXPECT_EQ(listed->partMissing, c.missing);
        EXPECT_EQ(listed->notice().isEmpty(), !c.cut && !c.missing);
        // The count request of a library, and one request a page (of the server's size) up to
        // the cap at most, with the pages in flight when the end showed.
        const qint64 stride = c.script.shape == Shape::ownPageSize ? page / 2 : page;
        EXPECT_LE(server.requests(), cap / stride + 1 + ServerApiCompat::maxPagesInFlight);
    }
}

// A listing reads no more bytes than its bound, and asks nothing past its deadline: a server
// whose pages run far past what was asked, or that answers slowly without end, is not read for
// long. What was read in order is kept, and the list says it is not whole.
TEST_P(PagedListingTest, AListingStopsAtItsByteBoundAndItsDeadline)
{
    ShapedServer server(kind());
    // Time passes a second with each answer, on the listing's own clock.
    auto elapsed = std::make_shared<std::atomic<qint64>>(0);
    server.onAnswer([elapsed] { *elapsed += 1'000; });
    ListingLimits limits = lightLimits();
    limits.clock = [elapsed] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(*elapsed));
    };
    const struct
    {
        const char* what;
        Shape shape;
        qint64 maxBytes;
        std::chrono::milliseconds deadline;
    } cases[] = {
        {"pages far longer than asked", Shape::longerThanAsked, 64 * 1024, 3600s},
        {"slow honest pages", Shape::honest, limits.maxBytes, 5s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        limits.maxBytes = c.maxBytes;
        limits.deadline = c.deadline;
        const auto facade = server.facade(limits);
        server.script({c.shape, kEndless, kLargestCount});
        *elapsed = 0;
        const std::optional<PagedMedias> listed = listOf(*facade, listing());
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->cutAtCap);
        EXPECT_FALSE(listed->partMissing);
        EXPECT_GT(listed->items.size(), 0);
        EXPECT_LT(listed->items.size(), limits.maxItems);
        EXPECT_EQ(firstMisplaced(listed->items, listed->items.size()), -1);
        // What was sent before the bound was reached, and the pages in flight then.
        const qint64 inFlight = ServerApiCompat::maxPagesInFlight * server.largestAnswer();
        EXPECT_LE(server.bytesSent(), c.maxBytes + inFlight);
        // The answers before the deadline, those in flight then, and the library's count.
        const qint64 answersInTime = c.deadline.count() / 1'000;
        EXPECT_LE(*elapsed, (answersInTime + ServerApiCompat::maxPagesInFlight + 1) * 1'000);
    }
}

// A page that failed twice, or that came without its items, is left out, and the list says so.
TEST_P(PagedListingTest, APageLeftOutIsToldOf)
{
    ShapedServer server(kind());
    const auto facade = server.facade();
    for (const Fault fault : {Fault::serverError, Fault::noItems}) {
        SCOPED_TRACE(fault == Fault::serverError ? "server error" : "no items");
        server.script({.shape = Shape::honest, .existing = 25, .count = 25, .fault = fault, .faultAt = 10});
        const std::optional<PagedMedias> listed = listOf(*facade, listing());
        ASSERT_TRUE(listed);
        QStringList names;
        for (const ORVXMediaModel& item : listed->items)
            names.append(item.title.value_or("?"));
        QStringList expected;
        for (qint64 i = 0; i < 25; ++i) {
            if (i < 10 || i >= 20)
                expected.append("e" + QString::number(i));
        }
        EXPECT_EQ(names, expected);
        EXPECT_TRUE(listed->partMissing);
        EXPECT_FALSE(listed->cutAtCap);
        EXPECT_FALSE(listed->notice().isEmpty());
    }
}

} // namespace

// The real cap's cost: a server whose pages never end, whether they hold what they were asked
// for or far more, costs a bounded amount with the limits every listing has. The items are as
// large as a real server's.
TEST(PagedListingCost, AnEndlessServerCostsABoundedAmountAtTheRealLimits)
{
    ShapedServer server(Kind::emby, ItemText::Size::recorded);
    const ListingLimits limits;
    const auto facade = server.facade(limits);
    for (const Shape shape : {Shape::honest, Shape::longerThanAsked}) {
        SCOPED_TRACE(shape == Shape::honest ? "honest" : "longer than asked");
        server.script({shape, kEndless, kLargestCount});
        const PeakGrowth peak;
        const std::optional<PagedMedias> listed = listOf(*facade, Listing::season);
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->cutAtCap);
        EXPECT_LE(listed->items.size(), limits.maxItems);
        if (shape == Shape::honest)
            EXPECT_EQ(listed->items.size(), limits.maxItems);
        // Far past what was asked, the listing stops at its byte bound.
        EXPECT_LE(server.bytesSent(),
                  limits.maxBytes + ServerApiCompat::maxPagesInFlight * server.largestAnswer());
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

namespace {

class LimitedRequestTest : public testing::TestWithParam<Kind>
{};

INSTANTIATE_TEST_SUITE_P(BothKinds, LimitedRequestTest, testing::Values(Kind::emby, Kind::jellyfin),
                         [](const auto& info) { return info.param == Kind::emby ? "Emby" : "Jellyfin"; });

// A request that asks for a number of items keeps that many of a longer answer, the first
// ones, in order.
TEST_P(LimitedRequestTest, KeepsNoMoreThanItAskedFor)
{
    const ItemText text(ItemText::Size::recorded);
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
