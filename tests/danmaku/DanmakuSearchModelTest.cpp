/*
 * Exercises the search model against a fixture HTTP server: a keyword goes in, a list of anime
 * comes out, and one of them is opened for its episodes. search() is asynchronous; searchFor()
 * runs it to its end, while test::start() leaves it under way and hands back a flag that turns
 * true when it is done. HeldAnswer keeps a response back until release(), so a test can choose the
 * order in which overlapping searches are answered. The newest search owns the results and the
 * loading state, and an opened anime lives apart from the results.
 */
#include "DanmakuService.h"

#include "danmaku/DanDanVariant.h"
#include "danmaku/DanmakuSearchViewModel.h"
#include "support/ClosedPort.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <tuple>

namespace orvane {
namespace {

// A search answer of anime named by title, each with `episodes` numbered episodes (none: no
// episode list), ids from `firstId`.
QByteArray animeAnswer(const QStringList& titles, int episodes = 2, qint64 firstId = 1)
{
    // Titles go in unescaped, so they must not hold quotes or backslashes. An episode id is the
    // anime id times 1000 plus the episode's number: anime 50 starts with 50001.
    QByteArray body = R"({"hasMore":false,"animes":[)";
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const qint64 id = firstId + i;
        if (i > 0)
            body += ',';
        body += R"({"animeId":)" + QByteArray::number(id) + R"(,"animeTitle":")" + titles[i].toUtf8() +
                R"(","type":"tvseries","typeDescription":"TV")";
        // Leaving the key out is not the same as an empty list: it decodes to no list at all.
        if (episodes > 0) {
            body += R"(,"episodes":[)";
            for (int e = 0; e < episodes; ++e)
                body += QByteArray(e > 0 ? "," : "") + R"({"episodeId":)" +
                        QByteArray::number(id * 1000 + e + 1) + R"(,"episodeTitle":"第)" +
                        QByteArray::number(e + 1) + R"(话"})";
            body += ']';
        }
        body += '}';
    }
    return body + "]}";
}

// An anime without a title gives "(none)" instead of being skipped, so positions still match the
// rows.
QStringList titles(const DanDanAnimeListModel& list)
{
    QStringList found;
    for (const DanDanAnime& anime : list.animes())
        found.append(anime.animeTitle.value_or(QStringLiteral("(none)")));
    return found;
}

// The model is built with the fixture, before SetUp() makes the server the comment service, so it
// has to take up an address set after its creation.
class DanmakuSearchModel : public ::testing::Test
{
protected:
    void SetUp() override { test::useAsCommentService(server); }

    // Runs one search to its end.
    void searchFor(const QString& keyword)
    {
        model.setSearchText(keyword);
        ASSERT_TRUE(test::finish(model.search()));
    }

    test::FixtureHttpServer server;
    DanmakuSearchViewModel model;
};

TEST_F(DanmakuSearchModel, StartsEmpty)
{
    EXPECT_TRUE(model.searchText().isEmpty());
    EXPECT_EQ(model.searchResults()->count(), 0);
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.selectedAnime());
    // An invalid QVariant reaches QML as undefined, not as an empty object.
    EXPECT_FALSE(model.property("selectedAnime").isValid());
    EXPECT_EQ(model.episodes()->count(), 0);
}

TEST_F(DanmakuSearchModel, ABlankKeywordSendsNothing)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(animeAnswer({"x"})));
    // The last one is an ideographic space and a no-break space: blank is judged by Unicode, not
    // by ASCII.
    const QString blanks[] = {"", "   ", "\t\n", QStringLiteral("\u3000\u00a0")};
    for (const QString& keyword : blanks) {
        SCOPED_TRACE(keyword.toStdString());
        // Loading must not even switch on and off again, which the final state alone would not
        // show.
        QSignalSpy loading(&model, &DanmakuSearchViewModel::isLoadingChanged);
        searchFor(keyword);
        EXPECT_EQ(loading.count(), 0);
        EXPECT_FALSE(model.isLoading());
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DanmakuSearchModel, TheKeywordGoesAsTypedAndItsAnimeAreListedInOrder)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(animeAnswer({"B", "A", "C"})));
    searchFor(QStringLiteral("  进击 "));
    ASSERT_EQ(server.requestsTo(test::episodeSearchPath).size(), 1);
    // The spaces around the keyword are sent too, each as %20. The check for a blank keyword looks
    // past them but does not strip them.
    EXPECT_EQ(server.requestsTo(test::episodeSearchPath).at(0).query, "anime=%20%20%E8%BF%9B%E5%87%BB%20");
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(titles(*model.searchResults()), QStringList({"B", "A", "C"}));
    EXPECT_EQ(model.searchText(), QStringLiteral("  进击 "));
}

// A row holds a name, the answer, the expected failure and its HTTP status. A body that cannot be
// decoded is "unreadable" with the 200 it came with, while an answer that merely lacks the list
// counts as a search that found nothing and has status 0.
TEST_F(DanmakuSearchModel, AFailedSearchLeavesAnEmptyListAndKeepsTheKeyword)
{
    // What the sheet says: why it failed, or nothing for an answer that found nothing.
    const std::tuple<const char*, test::HttpResponse, QString, int> failures[] = {
        {"server error with a page", test::jsonAnswer("<html>busy</html>", 500), "serviceFailed", 500},
        {"not JSON", test::jsonAnswer("{\"animes\":["), "unreadable", 200},
        {"an anime without its id", test::jsonAnswer(R"({"hasMore":false,"animes":[{"animeTitle":"x"}]})"),
         "unreadable", 200},
        {"no anime list", test::jsonAnswer(R"({"hasMore":false})"), "", 0},
        {"an empty body", test::jsonAnswer(""), "unreadable", 200},
    };
    for (const auto& [what, answer, failure, status] : failures) {
        SCOPED_TRACE(what);
        // Results of an earlier search go as the new one starts.
        server.on("GET", test::episodeSearchPath, test::jsonAnswer(animeAnswer({"earlier"})));
        // Gives the failing search below a result to clear; without it, an empty list would prove
        // nothing.
        searchFor("earlier");
        ASSERT_EQ(model.searchResults()->count(), 1);
        server.on("GET", test::episodeSearchPath, answer);
        searchFor("keyword");
        EXPECT_FALSE(model.isLoading());
        EXPECT_EQ(model.searchResults()->count(), 0);
        EXPECT_EQ(model.searchText(), "keyword");
        EXPECT_EQ(model.failure(), failure);
        EXPECT_EQ(model.failureStatus(), status);
    }
}

TEST_F(DanmakuSearchModel, NoServiceIsAnEmptyList)
{
    // Nothing listens on that port, so no HTTP answer comes at all. That is kept apart from
    // "serviceFailed", which an answer with status 500 gives.
    OtherSettings::shared().setDanmakuBaseAddress(test::closedPortAddress());
    searchFor("keyword");
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.searchResults()->count(), 0);
    EXPECT_EQ(model.failure(), "noAnswer");
}

TEST_F(DanmakuSearchModel, OnlyTheLatestSearchDecidesAndLoadsUntilItsAnswer)
{
    test::HeldAnswer first(test::jsonAnswer(animeAnswer({"first"})));
    test::HeldAnswer second(test::jsonAnswer(animeAnswer({"second"})));
    // Chooses the answer by keyword and not by arrival, as the two requests may reach the server
    // in either order. The lambda refers to the held answers, which must be alive while requests
    // come in.
    server.on("GET", test::episodeSearchPath, [&](const test::HttpRequest& request) {
        return request.query.contains("first") ? first.handler()(request) : second.handler()(request);
    });
    model.setSearchText("first");
    // The keyword has to be read as the search starts, since the text changes below while this
    // request is under way.
    const std::shared_ptr<bool> firstDone = test::start(model.search());
    model.setSearchText("second");
    const std::shared_ptr<bool> secondDone = test::start(model.search());
    // Both requests must be out before either is answered, or the searches would not overlap.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_TRUE(model.isLoading());

    // The second answers first: its results show and loading ends.
    second.release();
    ASSERT_TRUE(test::waitUntil([&] { return *secondDone; }));
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(titles(*model.searchResults()), QStringList({"second"}));

    // The older keyword's late answer changes nothing.
    first.release();
    ASSERT_TRUE(test::waitUntil([&] { return *firstDone; }));
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(titles(*model.searchResults()), QStringList({"second"}));
}

TEST_F(DanmakuSearchModel, AnOlderAnswerArrivingFirstDoesNotEndTheNewerSearch)
{
    test::HeldAnswer second(test::jsonAnswer(animeAnswer({"second"})));
    server.on("GET", test::episodeSearchPath, [&](const test::HttpRequest& request) {
        return request.query.contains("first") ? test::jsonAnswer(animeAnswer({"first"}))
                                               : second.handler()(request);
    });
    model.setSearchText("first");
    const std::shared_ptr<bool> firstDone = test::start(model.search());
    model.setSearchText("second");
    const std::shared_ptr<bool> secondDone = test::start(model.search());
    ASSERT_TRUE(test::waitUntil([&] { return *firstDone; }));
    // A search that ends may switch loading off only when no newer one has started, and its own
    // results are dropped.
    EXPECT_TRUE(model.isLoading());
    EXPECT_EQ(model.searchResults()->count(), 0);
    second.release();
    ASSERT_TRUE(test::waitUntil([&] { return *secondDone; }));
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(titles(*model.searchResults()), QStringList({"second"}));
}

TEST_F(DanmakuSearchModel, AnAnswerReachingAClosedSheetTouchesNothing)
{
    test::HeldAnswer answer(test::jsonAnswer(animeAnswer({"late"})));
    server.on("GET", test::episodeSearchPath, answer.handler());
    // A model of its own, as the fixture's cannot be destroyed in the middle of a test.
    auto closing = std::make_unique<DanmakuSearchViewModel>();
    closing->setSearchText("late");
    const std::shared_ptr<bool> done = test::start(closing->search());
    // The request has to be under way before the model goes, so that an answer is left to arrive.
    ASSERT_TRUE(server.waitForRequests(1));
    closing.reset();
    answer.release();
    EXPECT_TRUE(test::waitUntil([&] { return *done; }));
}

// Anime 8 has no episode list and anime 9 an empty one. Both open with no episodes, yet the
// selected anime keeps the difference, and the round trip through the variant map checks that QML
// gets it too.
TEST_F(DanmakuSearchModel, OpeningAnAnimeCopiesItsEpisodes)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(R"({"hasMore":false,"animes":[
                  {"animeId":7,"animeTitle":"With","episodes":[{"episodeId":71,"episodeTitle":"one"},{"episodeId":72}]},
                  {"animeId":8,"animeTitle":"Without"},
                  {"animeId":9,"episodes":[]}]})"));
    searchFor("x");
    ASSERT_EQ(model.searchResults()->count(), 3);

    struct Case
    {
        int row;
        QList<qint64> episodeIds;
    };
    const Case cases[] = {{0, {71, 72}}, {1, {}}, {2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A new spy for each row: opening an anime signals exactly once, also when another was
        // open before.
        QSignalSpy selected(&model, &DanmakuSearchViewModel::selectedAnimeChanged);
        model.selectAnimeAt(c.row);
        EXPECT_EQ(selected.count(), 1);
        ASSERT_TRUE(model.selectedAnime());
        EXPECT_EQ(*model.selectedAnime(), model.searchResults()->animes().at(c.row));
        QList<qint64> ids;
        for (const DanDanEpisode& episode : model.episodes()->episodes())
            ids.append(episode.episodeId);
        EXPECT_EQ(ids, c.episodeIds);
        // QML sees the whole anime, its episode list (or none) included.
        const QVariantMap shown = model.property("selectedAnime").toMap();
        EXPECT_EQ(animeFromVariantMap(shown), *model.selectedAnime());
    }
    EXPECT_EQ(model.episodes()->data(model.episodes()->index(0), DanDanEpisodeListModel::EpisodeTitleRole),
              QVariant());
    EXPECT_EQ(server.requestCount(), 1) << "the episodes come with the search";

    model.deselectAnime();
    EXPECT_FALSE(model.selectedAnime());
    EXPECT_EQ(model.episodes()->count(), 0);
    EXPECT_EQ(model.searchResults()->count(), 3) << "the results come back as they were";
}

TEST_F(DanmakuSearchModel, ASearchWithAnAnimeOpenKeepsItOpen)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(animeAnswer({"open"}, 3)));
    searchFor("open");
    model.selectAnimeAt(0);
    // A copy to compare with, as the next search empties the list this anime came from.
    const DanDanAnime opened = *model.selectedAnime();

    // Ids start at 50 and each anime has one episode, so neither the open anime nor its three
    // episodes could come from these results.
    test::HeldAnswer answer(test::jsonAnswer(animeAnswer({"new", "newer"}, 1, 50)));
    server.on("GET", test::episodeSearchPath, answer.handler());
    model.setSearchText("new");
    const std::shared_ptr<bool> done = test::start(model.search());
    EXPECT_TRUE(model.isLoading());
    // The answer is still held back here, so the list is emptied as the search starts and not when
    // it ends.
    EXPECT_EQ(model.searchResults()->count(), 0);
    EXPECT_EQ(model.selectedAnime(), opened);
    EXPECT_EQ(model.episodes()->count(), 3);
    answer.release();
    ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    EXPECT_EQ(titles(*model.searchResults()), QStringList({"new", "newer"}));
    EXPECT_EQ(model.selectedAnime(), opened);
    EXPECT_EQ(model.episodes()->count(), 3);
}

TEST_F(DanmakuSearchModel, ResetEmptiesAllButTheLoadingState)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(animeAnswer({"a"})));
    searchFor("a");
    model.selectAnimeAt(0);
    test::HeldAnswer answer(test::jsonAnswer(animeAnswer({"b"})));
    server.on("GET", test::episodeSearchPath, answer.handler());
    const std::shared_ptr<bool> done = test::start(model.search());
    ASSERT_TRUE(model.isLoading());

    model.reset();
    // Resetting does not cancel the request, so loading stays on until the answer arrives.
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(model.searchText().isEmpty());
    EXPECT_FALSE(model.selectedAnime());
    EXPECT_EQ(model.episodes()->count(), 0);
    EXPECT_EQ(model.searchResults()->count(), 0);
    answer.release();
    ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    EXPECT_FALSE(model.isLoading());
}

} // namespace
} // namespace orvane
