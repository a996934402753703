// The list pages back from the player: the player takes the whole screen, so the tab's stack,
// and the page in it, grow by the tab bar's height while it plays and shrink back on Back;
// meanwhile the lists are read again (an episode that played next comes first in the history).
// Back on the page, the row the remote is on is seen whole, its focus ring and all.

#include "ListsFacade.h"
#include "ListsStage.h"
#include "support/FocusProbe.h"

#include "shell/HistoryPageData.h"
#include "shell/MediaItem.h"
#include "shell/StarPageData.h"

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

// The tab's stack below the tab bar, as in the app, and what the player adds to it.
constexpr qreal stackHeight = 920;
constexpr qreal tabBarHeight = 160;

QStringList numbered(const QString& prefix, int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(prefix + QString::number(i));
    return ids;
}

// One list page: how it is made and filled, and what moves the remote's row while the page is
// tall.
struct ListPage
{
    const char* list;
    // Fills the page with enough rows to scroll and puts the remote on its list.
    std::function<std::unique_ptr<ListsStage>()> open;
    // What moves it: a list read again with items before the focused one, where the page
    // keeps its item, or else a move of the remote.
    std::function<void(ListsStage&)> change;
    // Rows the remote walks down before the player opens.
    int rowsDown;
};

class FocusedRowAfterBack : public testing::TestWithParam<const char*>
{
protected:
    ListPage page(const std::string& name)
    {
        if (name == "history") {
            return {"historyList",
                    [this] {
                        history.setMedias(listItems(numbered("h", 12), QStringLiteral("Episode")));
                        auto stage = std::make_unique<ListsStage>(
                            QStringLiteral("HistoryPage.qml"),
                            QVariantMap{{QStringLiteral("historyData"), QVariant::fromValue(&history)},
                                        {QStringLiteral("launcher"), QVariant()}});
                        EXPECT_TRUE(stage->focusedIn(QStringLiteral("historyRow")));
                        return stage;
                    },
                    [this](ListsStage&) {
                        // The episodes that played come first; the row the remote was on moves down.
                        MediaList medias = listItems(numbered(newPrefix(), 2), QStringLiteral("Episode"));
                        medias.append(history.mediaModel()->items());
                        history.setMedias(medias);
                    },
                    3};
        }
        if (name == "favourites") {
            return {"starList",
                    [this] {
                        stars.setMovieItems(listItems(numbered("m", 40)));
                        auto stage = std::make_unique<ListsStage>(
                            QStringLiteral("StarPage.qml"),
                            QVariantMap{{QStringLiteral("starData"), QVariant::fromValue(&stars)}});
                        EXPECT_TRUE(stage->focusedIn(QStringLiteral("movieCard")));
                        return stage;
                    },
                    [this](ListsStage&) {
                        MediaList movies = listItems(numbered(newPrefix(), 8));
                        movies.append(stars.movieModel()->items());
                        stars.setMovieItems(movies);
                    },
                    2};
        }
        return {"resultGrid",
                [this] {
                    auto stage =
                        std::make_unique<ListsStage>(QStringLiteral("SearchPage.qml"), QVariantMap{});
                    stage->type(QStringLiteral("coast"));
                    stage->key(Qt::Key_Return);
                    EXPECT_TRUE(waitUntil([&] { return facade->pendingSearches.size() == 1; }));
                    EXPECT_TRUE(facade->answerSearch("coast", listItems(numbered("s", 60))));
                    EXPECT_TRUE(waitUntil([&] {
                        return readProperty(stage->item(QStringLiteral("resultGrid")), "count").toInt() == 60;
                    }));
                    stage->key(Qt::Key_Down);
                    EXPECT_TRUE(stage->focusedIn(QStringLiteral("resultGrid")));
                    return stage;
                },
                // Nothing reads the results again: a glide to the next row that ends while the
                // page is tall moves the card as well.
                [](ListsStage& stage) { stage.key(Qt::Key_Down); }, 3};
    }

    // Items new to the list, each time others.
    QString newPrefix() { return QStringLiteral("n%1-").arg(++reads); }

    ListsRegisteredFacade facade;
    int reads = 0;
    HistoryPageData history;
    StarPageData stars;
};

TEST_P(FocusedRowAfterBack, TheFocusedRowIsSeenWhole)
{
    const ListPage page = this->page(GetParam());
    std::unique_ptr<ListsStage> stage = page.open();
    ASSERT_TRUE(stage && stage->page);
    QQuickItem* root = stage->page.get();
    QQuickItem* list = stage->item(QString::fromLatin1(page.list));
    root->setHeight(stackHeight);
    for (int row = 0; row < page.rowsDown; ++row)
        stage->key(Qt::Key_Down);
    ASSERT_EQ(cutFocusRings(stage->window), "");
    ASSERT_GT(readProperty(list, "contentY").toReal(), readProperty(list, "originY").toReal())
        << "the list has not scrolled";

    // The player opens, the row moves while it plays, and Back closes it.
    root->setHeight(stackHeight + tabBarHeight);
    page.change(*stage);
    EXPECT_EQ(cutFocusRings(stage->window), "") << "under the player";
    root->setHeight(stackHeight);
    EXPECT_EQ(cutFocusRings(stage->window), "") << "back on the page";
    stage->grab(QStringLiteral("back-") + QString::fromLatin1(GetParam()));

    // The same change while the page has its own height.
    page.change(*stage);
    EXPECT_EQ(cutFocusRings(stage->window), "") << "at the page's own height";
}

INSTANTIATE_TEST_SUITE_P(ListPages, FocusedRowAfterBack, testing::Values("history", "favourites", "search"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
