#include "DetailFacade.h"
#include "SeriesServer.h"
#include "support/StartTask.h"

#include "support/FixtureHttpServer.h"

#include "pages/SeasonPageState.h"
#include "server/ServerApiCompat.h"
#include "shell/SeasonPageArgs.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QUrlQuery>

using namespace orvane;
using namespace orvane::test;

namespace {

ORVXMediaModel season(std::optional<QString> id, std::optional<QString> seriesId)
{
    ORVXMediaModel item = detailItem(std::move(id), QStringLiteral("Season"));
    item.seriesId = std::move(seriesId);
    return item;
}

// The app's own Emby client of a fixture server.
std::shared_ptr<IApiCompat> embyClientOf(const FixtureHttpServer& server)
{
    return makeServerApiCompat(SiteModel::SiteType::emby,
                               {{"url", server.url().toString().chopped(1)}, {"uid", "u1"}, {"token", "t"}});
}

TEST(SeasonPageArgs, CopiesAreEqualAndEveryNewValueIsAnother)
{
    const ORVXMediaModel item = season("se1", "tv");
    const SeasonPageArgs first(item, detailItems({"e1"}));
    const SeasonPageArgs copy = first;
    const SeasonPageArgs second(item, detailItems({"e1"}));

    EXPECT_EQ(copy, first);
    EXPECT_EQ(qHash(copy), qHash(first));
    EXPECT_NE(second, first) << "built separately from the same records";
    EXPECT_EQ(QVariant::fromValue(copy), QVariant::fromValue(first)) << "the router compares route values";
    EXPECT_NE(QVariant::fromValue(second), QVariant::fromValue(first));
    EXPECT_EQ(first.mediaItem().id(), "se1");
    EXPECT_EQ(first.episodeItems().size(), 1);
}

TEST(SeasonPageState, ShowsTheHandedOverEpisodesThenTheAnswer)
{
    RegisteredFacade facade;
    facade->lists.insert("episodes:tv/se1", detailItems({"e1", "e2", "e3"}));
    SeasonPageState page;
    page.setArgs(SeasonPageArgs(season("se1", "tv"), detailItems({"e1"})));

    const auto done = start(page.loadIfNeeded());
    EXPECT_EQ(idsOf(page.episodes()->items()), QStringList{"e1"}) << "at once, before the answer";
    ASSERT_TRUE(waitUntil([&] { return *done; }));
    EXPECT_EQ(idsOf(page.episodes()->items()), (QStringList{"e1", "e2", "e3"}));
    EXPECT_EQ(facade->calls, QStringList{"episodes:tv/se1"});

    // Back from playback: what is shown stays and nothing is asked.
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    EXPECT_EQ(facade->calls.size(), 1);
}

TEST(SeasonPageState, AnEmptyAnswerClearsTheListAndTheNextShowingLoadsAgain)
{
    RegisteredFacade facade;
    facade->lists.insert("episodes:tv/se1", {});
    SeasonPageState page;
    page.setArgs(SeasonPageArgs(season("se1", "tv"), detailItems({"e1"})));

    ASSERT_TRUE(finish(page.loadIfNeeded()));
    EXPECT_EQ(page.episodes()->count(), 0);
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    EXPECT_EQ(facade->calls.size(), 2);
}

TEST(SeasonPageState, NoAnswerOrNoIdKeepsTheHandedOverEpisodes)
{
    const struct
    {
        const char* name;
        ORVXMediaModel season;
        QStringList calls;
    } cases[] = {
        {"server answers nothing", season("se1", "tv"), {"episodes:tv/se1"}},
        // An empty id would reach another endpoint: nothing is sent.
        {"no series id", season("se1", std::nullopt), {}},
        {"no season id", season(std::nullopt, "tv"), {}},
    };
    for (const auto& c : cases) {
        RegisteredFacade facade;
        SeasonPageState page;
        page.setArgs(SeasonPageArgs(c.season, detailItems({"e1", "e2"})));
        ASSERT_TRUE(finish(page.refresh()));
        EXPECT_EQ(facade->calls, c.calls) << c.name;
        EXPECT_EQ(idsOf(page.episodes()->items()), (QStringList{"e1", "e2"})) << c.name;
        EXPECT_FALSE(page.isLoading()) << c.name;
    }
}

TEST(SeasonPageState, RefreshPutsTheHandedOverEpisodesBackFirst)
{
    RegisteredFacade facade;
    facade->lists.insert("episodes:tv/se1", detailItems({"e7"}));
    SeasonPageState page;
    page.setArgs(SeasonPageArgs(season("se1", "tv"), detailItems({"e1"})));
    ASSERT_TRUE(finish(page.loadIfNeeded()));

    QList<bool> loading;
    QObject::connect(&page, &SeasonPageState::isLoadingChanged, [&] { loading.append(page.isLoading()); });
    const auto done = start(page.refresh());
    EXPECT_EQ(idsOf(page.episodes()->items()), QStringList{"e1"});
    ASSERT_TRUE(waitUntil([&] { return *done; }));
    EXPECT_EQ(idsOf(page.episodes()->items()), QStringList{"e7"});
    EXPECT_EQ(loading, (QList<bool>{true, false}));
}

// A season longer than one answer may be: the page asks the server a page at a time and shows
// every episode, in order.
TEST(SeasonPageState, ASeasonOfThousandsOfEpisodesShowsWhole)
{
    constexpr qint64 episodes = 7'250;
    FixtureHttpServer server;
    server.on("GET", "/emby/Shows/tv/Episodes", [](const FixtureHttpServer::Request& request) {
        const QUrlQuery query = request.urlQuery();
        const qint64 start = query.queryItemValue("StartIndex").toLongLong();
        const qint64 limit =
            query.hasQueryItem("Limit") ? query.queryItemValue("Limit").toLongLong() : episodes;
        QByteArray page = R"({"Items":[)";
        for (qint64 k = 0; k < std::clamp<qint64>(episodes - start, 0, limit); ++k)
            page += (k ? "," : "") + QByteArray(R"({"Id":"e)") + QByteArray::number(start + k) +
                    R"(","Type":"Episode","SeasonId":"se1"})";
        return FixtureHttpServer::Response::json(page + R"(],"TotalRecordCount":7250})");
    });
    // The container holds what is registered only while someone else does.
    const RegisteredApiCompat<IApiCompat> facade(embyClientOf(server));

    SeasonPageState page;
    page.setArgs(SeasonPageArgs(season("se1", "tv"), detailItems({"e0"})));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    QStringList expected;
    for (qint64 i = 0; i < episodes; ++i)
        expected.append("e" + QString::number(i));
    EXPECT_EQ(idsOf(page.episodes()->items()), expected);

    const auto requests = server.requestsTo("/emby/Shows/tv/Episodes");
    EXPECT_EQ(requests.size(), 73);
    for (const auto& request : requests)
        EXPECT_EQ(request.urlQuery().queryItemValue("Limit"), "100");
}

// A season that lost a page on the way, or that the client cut, says so on its page.
TEST(SeasonPageState, ASeasonNotWholeSaysSo)
{
    FixtureHttpServer server;
    const struct
    {
        const char* what;
        qint64 count;
        qint64 failing;
        qsizetype shown;
        bool notice;
    } cases[] = {
        {"whole", 250, -1, 250, false},
        {"a page failed twice", 250, 100, 150, true},
        {"past the cap", 501, -1, 500, true},
    };
    // A cap of 500 stands for the real one, so that passing it takes a few pages.
    const auto client =
        makeServerApiCompat(SiteModel::SiteType::emby,
                            {{"url", server.url().toString().chopped(1)}, {"uid", "u1"}, {"token", "t"}});
    client->setListingLimits(ListingLimits::forItems(500));
    const RegisteredApiCompat<IApiCompat> facade(client);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("GET", "/emby/Shows/tv/Episodes", [c](const FixtureHttpServer::Request& request) {
            const qint64 start = request.urlQuery().queryItemValue("StartIndex").toLongLong();
            if (start == c.failing)
                return FixtureHttpServer::Response::make(500, "down");
            QByteArray page = R"({"Items":[)";
            for (qint64 k = 0; k < std::clamp<qint64>(c.count - start, 0, 100); ++k)
                page += (k ? "," : "") + QByteArray(R"({"Id":"e)") + QByteArray::number(start + k) +
                        R"(","Type":"Episode","SeasonId":"se1"})";
            return FixtureHttpServer::Response::json(page + R"(],"TotalRecordCount":)" +
                                                     QByteArray::number(c.count) + "}");
        });
        SeasonPageState page;
        page.setArgs(SeasonPageArgs(season("se1", "tv"), {}));
        ASSERT_TRUE(finish(page.refresh()));
        EXPECT_EQ(page.episodes()->count(), c.shown);
        EXPECT_EQ(!page.listNotice().isEmpty(), c.notice);
    }
}

// Whatever shape the server lists a season in, the season page shows each episode once, in
// order, as many as the limits allow, and says so when what it shows is not the whole season.
TEST(SeasonPageState, EachShapeOfListingShowsWholeOrSaysSo)
{
    using Shape = SeriesServer::Shape;
    SeriesServer server;
    ListingLimits limits = ListingLimits::forItems(300);
    limits.pageSize = 10;
    const RegisteredApiCompat<IApiCompat> facade(server.client(limits));
    const qint64 endless = SeriesServer::endless;
    const qint64 largest = SeriesServer::largestCount;
    const struct
    {
        const char* what;
        SeriesServer::Script script;
        qsizetype shown;
        bool notice;
        // Episode requests at most.
        qsizetype requests;
    } cases[] = {
        {"endless honest pages", {Shape::honest, endless, largest}, 300, true, 30 + 6},
        {"endless pages far longer than asked",
         {Shape::longerThanAsked, endless, largest},
         300,
         true,
         30 + 6},
        {"the whole season in every answer", {Shape::wholeSeasonEveryAnswer, 45, 45}, 45, false, 1 + 6},
        {"the server's own smaller pages", {Shape::ownPageSize, 95, 95}, 95, false, 19 + 6},
        {"a page without its items", {Shape::pageWithoutItems, 25, 25}, 15, true, 3 + 1},
        {"episodes without ids", {Shape::withoutIds, 45, 45}, 45, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.script(c.script);
        SeasonPageState page;
        page.setArgs(SeasonPageArgs(season("se1", "tv"), {}));
        ASSERT_TRUE(finish(page.refresh()));
        const QList<ORVXMediaModel>& shown = page.episodes()->items();
        EXPECT_EQ(shown.size(), c.shown);
        if (c.script.shape != Shape::pageWithoutItems)
            EXPECT_TRUE(namedInOrder(shown));
        EXPECT_EQ(!page.listNotice().isEmpty(), c.notice) << page.listNotice().toStdString();
        EXPECT_LE(server.episodeRequests(), c.requests);
    }
}

TEST(SeasonPageState, TitleFallsBackFromSeasonToSeriesName)
{
    const struct
    {
        std::optional<QString> seasonName;
        std::optional<QString> seriesName;
        QString title;
    } cases[] = {
        {"Season 2", "Show", "Season 2"},
        {std::nullopt, "Show", "Show"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ORVXMediaModel item = season("se1", "tv");
        item.seasonName = c.seasonName;
        item.seriesName = c.seriesName;
        SeasonPageState page;
        page.setArgs(SeasonPageArgs(item, {}));
        EXPECT_EQ(page.title(), c.title);
    }
}

TEST(SeasonPageState, PlayLaunchesTheEpisodeAtThatRow)
{
    SeasonPageState page;
    page.setArgs(SeasonPageArgs(season("se1", "tv"), detailItems({"e1", "e2"})));
    ASSERT_TRUE(finish(page.loadIfNeeded()));
    QStringList played;
    page.setLauncher([&](const ORVXMediaModel& item) { played.append(item.id.value_or("?")); });

    page.play(1);
    page.play(2);
    page.play(-1);
    EXPECT_EQ(played, QStringList{"e2"});
}

} // namespace
