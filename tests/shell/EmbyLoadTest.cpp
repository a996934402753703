// One full page-data load through the real Emby facade at the recorded-shape fixture
// server: the path a viewer's start takes, from the signed-in site to the cache rows.

#include "RecordedEmby.h"
#include "StoreFixture.h"

#include "../model/ServerFixtures.h"
#include "support/FixtureHttpServer.h"

#include "server/ServerApiCompat.h"
#include "shell/HistoryPageData.h"
#include "shell/HomePageData.h"
#include "shell/StarPageData.h"

using namespace orvane;
using namespace orvane::test;

namespace {

TEST_F(StoreFixture, AStartAgainstAnEmbyServerFillsThePagesAndTheRows)
{
    FixtureHttpServer emby;
    serveRecordedEmby(emby);
    const QString address = emby.url().toString().chopped(1);

    sites = realEmbySite(*data, address);
    ASSERT_TRUE(sites);
    ViewStore& viewStore = makeStore();

    ASSERT_TRUE(runTask(viewStore.loadPageData(), std::chrono::seconds(60)).finished);

    const HomePageData& home = *viewStore.homePageData();
    // The music library is left out; each kept library has its latest items.
    EXPECT_EQ(idsOf(home.albums()), (QStringList{"4", "3"}));
    EXPECT_EQ(idsOf(home.albumMedias()), (QList<QStringList>{{"1533", "2044"}, {"1533", "2044"}}));
    EXPECT_EQ(home.resumeMedias().size(), 5);
    EXPECT_EQ(home.recommendationMedias().size(), 5);
    EXPECT_EQ(viewStore.starPageData()->movieItems().size(), 5);
    EXPECT_EQ(viewStore.historyPageData()->medias().size(), 5);
    EXPECT_FALSE(home.isLoading());
    EXPECT_EQ(emby.requestsTo("/emby/Users/u1/Views").size(), 1);
    EXPECT_EQ(emby.requestsTo("/emby/Users/u1/Items/Latest").size(), 2);
    EXPECT_EQ(
        cache->getSync<QList<ORVXAlbumModel>>(homecache::albums).value_or(QList<ORVXAlbumModel>()).size(), 2);
}

} // namespace
