// The history page: Enter plays the row's item, the loading overlay and the scroll bar follow
// the appearance settings, and Refresh runs the store's load.

#include "ListsFacade.h"
#include "ListsStage.h"
#include "support/FocusProbe.h"

#include "shell/HistoryPageData.h"
#include "shell/MediaItem.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// Drives the history page with key presses and compares what it plays, focuses and loads with the
// data behind it. HistoryStage hands the page a recording launcher, and either the test's data or
// none, in which case the page works from the store. Tests change the data or press keys, then
// wait on the event loop, because rows, focus and answers may arrive later. Facades are declared
// before the stage, so they are registered before the page is made and outlive it.
class HistoryStage : public ListsStage
{
public:
    // Over the test's own data, or over the store's when `data` is null.
    explicit HistoryStage(HistoryPageData* data)
        : ListsStage(QStringLiteral("HistoryPage.qml"), properties(data))
    {}

    QString focusedId() const
    {
        // Climbs from the focused item to the row around it. Focus outside the rows, as on the
        // refresh button, gives an empty id.
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
            if (at->objectName() == QLatin1String("historyRow"))
                return readProperty(at, "media").value<MediaItem>().id();
        }
        return {};
    }
    QStringList playedIds() const
    {
        QStringList ids;
        for (const QVariant& item : launcher.played)
            ids.append(item.value<MediaItem>().id());
        return ids;
    }

private:
    static QVariantMap properties(HistoryPageData* data)
    {
        // The empty value only marks the key as present: ListsStage looks for the key and puts its
        // own recorder there. This function is static because it runs before the base class, and
        // so the recorder, is constructed.
        QVariantMap map{{QStringLiteral("launcher"), QVariant()}};
        if (data)
            map.insert(QStringLiteral("historyData"), QVariant::fromValue(data));
        return map;
    }
};

TEST(HistoryPage, EnterPlaysTheRowsItem)
{
    HistoryPageData data;
    HistoryStage stage(&data);
    ASSERT_TRUE(stage.page);
    MediaList medias = listItems({"h1"});
    medias.append(listItem(QStringLiteral("h2"), QStringLiteral("Episode")));
    medias[0].overview = QStringLiteral("A film is shown with the same row as an episode.");
    // Only h1 and h2 get a picture; h3 is appended after the loop, so a row without an image is
    // shown too.
    for (ORVXMediaModel& item : medias) {
        item.image = std::make_shared<ORVXImageModel>();
        item.image->primary = stage.stillUrl();
    }
    medias.append(listItem(QStringLiteral("h3"), QStringLiteral("Episode")));
    data.setMedias(medias);
    ASSERT_TRUE(waitUntil([&] { return stage.items(QStringLiteral("historyRow")).size() == 3; }));
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("historyRow")));
    // The first row, grown with its ring, is seen whole below the toolbar.
    EXPECT_EQ(cutFocusRings(stage.window), "");

    stage.key(Qt::Key_Return);
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Return);
    EXPECT_EQ(stage.playedIds(), (QStringList{"h1", "h2"}));
    // The whole record goes to the launcher.
    EXPECT_EQ(stage.launcher.played[1].value<MediaItem>().record().type, QStringLiteral("Episode"));
    stage.grab(QStringLiteral("history"));

    // A reload keeps the focus on the same item, wherever it moved.
    data.setMedias({medias[2], medias[0], medias[1]});
    // Focus was on h2 at index 1, and the new order h3, h1, h2 puts it at index 2. Focus kept by
    // index would now rest on h1.
    EXPECT_TRUE(waitUntil([&] {
        return stage.focusedId() == "h2" && readProperty(stage.item("historyList"), "currentIndex") == 2;
    })) << stage.focusedId().toStdString();

    // From index 2, two presses reach the first row and the third leaves the list for the toolbar.
    for (int row = 0; row < 3; ++row)
        stage.key(Qt::Key_Up);
    EXPECT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
}

TEST(HistoryPage, EnterReachesTheServerThroughTheSharedLauncher)
{
    ListsRegisteredFacade facade;
    HistoryPageData data;
    data.setMedias(listItems({"h1", "h2"}, QStringLiteral("Episode")));
    // A plain ListsStage without a "launcher" entry, since HistoryStage would put its recorder in
    // place of the launcher under test.
    ListsStage stage(QStringLiteral("HistoryPage.qml"),
                     {{QStringLiteral("historyData"), QVariant::fromValue(&data)}});
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("historyRow")));
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Return);
    // The launcher asks the server how to play the item.
    EXPECT_TRUE(waitUntil([&] { return facade->playbackCalls == QStringList{"h2"}; }))
        << facade->playbackCalls.join(',').toStdString();
}

TEST(HistoryPage, OverlayAndScrollBarFollowTheSettings)
{
    // The settings are shared by the whole process; this puts them back on leaving, even when an
    // assertion ends the test early.
    ListsAppearance keep;
    HistoryPageData data;
    HistoryStage stage(&data);
    // Setting, loading, and whether the animation is expected: it shows only when both are true.
    const std::tuple<bool, bool, bool> loadingCases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& [setting, loading, shown] : loadingCases) {
        AppearancesSettings::shared().setShowPageLoading(setting);
        data.setIsLoading(loading);
        EXPECT_EQ(stage.item(QStringLiteral("loadingAnimation")) != nullptr, shown) << setting << loading;
        // The button follows the load alone: in the third case it is loading although no animation
        // shows.
        EXPECT_EQ(readProperty(stage.item(QStringLiteral("refreshButton")), "loading").toBool(), loading);
    }
    for (const bool hide : {true, false}) {
        AppearancesSettings::shared().setHideListScrollBar(hide);
        EXPECT_EQ(readProperty(stage.item(QStringLiteral("historyScrollBar")), "visible").toBool(), !hide);
    }
}

TEST(HistoryPage, RefreshRunsTheStoresLoad)
{
    ListsRegisteredFacade facade;
    facade->resumeAnswer = listItems({"r1", "r2"}, QStringLiteral("Episode"));
    HistoryStage stage(nullptr);
    ASSERT_TRUE(stage.page);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return stage.items(QStringLiteral("historyRow")).size() == 2; }));
    // Exactly one call after one press also shows that opening the page did not start a load
    // itself.
    EXPECT_EQ(facade->resumeCalls, 1);
    EXPECT_TRUE(waitUntil([] { return !ViewStore::shared().historyPageData()->isLoading(); }));

    // No answer keeps the list.
    facade->resumeAnswer.reset();
    stage.key(Qt::Key_Up);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
    stage.key(Qt::Key_Return);
    // The count rises when the request is made, before its queued answer is delivered. The list is
    // therefore compared only after the loading flag has dropped.
    ASSERT_TRUE(waitUntil([&] { return facade->resumeCalls == 2; }));
    EXPECT_TRUE(waitUntil([] { return !ViewStore::shared().historyPageData()->isLoading(); }));
    EXPECT_EQ(idsOf(ViewStore::shared().historyPageData()->medias()), (QStringList{"r1", "r2"}));
    EXPECT_EQ(stage.items(QStringLiteral("historyRow")).size(), 2);
}

} // namespace

#include "moc_ListsStage.cpp"
