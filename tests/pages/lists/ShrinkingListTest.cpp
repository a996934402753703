// The history and favourites pages when a reload shortens or empties the list under the
// remote: the remote lands on a control in view, and an empty list's hint is seen with it.

#include "ListsFacade.h"
#include "ListsStage.h"
#include "support/FocusProbe.h"

#include "shell/HistoryPageData.h"
#include "shell/StarPageData.h"

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

MediaList moviesNumbered(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("m%1").arg(i));
    return listItems(ids);
}

TEST(ListPages, TheRemoteStaysInViewWhenAReloadShortensTheList)
{
    HistoryPageData history;
    StarPageData favourites;
    const struct
    {
        const char* file;
        const char* dataProperty;
        QObject* data;
        std::function<void(int)> fill;
        const char* list;
    } pages[] = {
        {"HistoryPage.qml", "historyData", &history,
         [&](int count) { history.setMedias(moviesNumbered(count)); }, "historyList"},
        {"StarPage.qml", "starData", &favourites,
         [&](int count) { favourites.setMovieItems(moviesNumbered(count)); }, "starList"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.file);
        page.fill(60);
        ListsStage stage(QString::fromLatin1(page.file),
                         {{QString::fromLatin1(page.dataProperty), QVariant::fromValue(page.data)}});
        ASSERT_TRUE(stage.page);
        ASSERT_TRUE(stage.focusedIn(QString::fromLatin1(page.list)));
        for (int row = 0; row < 8; ++row)
            stage.key(Qt::Key_Down);
        ASSERT_GE(readProperty(stage.item(QString::fromLatin1(page.list)), "currentIndex").toInt(), 4);

        // Shorter: the remote stays in the list, on a row in view.
        page.fill(2);
        EXPECT_TRUE(stage.focusedIn(QString::fromLatin1(page.list)));
        EXPECT_EQ(focusNotSeen(stage.window), "");
        stage.grab(QString::fromLatin1(page.list) + QStringLiteral("-shortened"));

        // Empty: the remote on the toolbar, the hint that says why seen with it.
        page.fill(0);
        EXPECT_TRUE(stage.focusedIn(QStringLiteral("refreshButton")));
        EXPECT_EQ(focusNotSeen(stage.window), "");
        EXPECT_EQ(notInView(stage.window, stage.item(QStringLiteral("emptyHint"))), "");
        stage.grab(QString::fromLatin1(page.list) + QStringLiteral("-emptied"));
    }
}

} // namespace
