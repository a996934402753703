// The home page over a real load: an Emby-shaped server on 127.0.0.1, the real facade made
// by the site manager over a temporary store, and the store's home load filling the page.

#include "HomeStage.h"

#include "model/ServerFixtures.h"
#include "shell/RecordedEmby.h"
#include "shell/StoreFixture.h"

#include "server/ServerApiCompat.h"

#include <algorithm>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST_F(StoreFixture, AnEmbyServerFillsTheHomePage)
{
    FixtureHttpServer emby;
    serveRecordedEmby(emby);
    const QByteArray picture = encodedImage(QSize(400, 600), QColor(0x44, 0x66, 0x88));
    emby.setFallback([picture](const FixtureHttpServer::Request& request) {
        if (request.path.contains("/Images/"))
            return FixtureHttpServer::Response::make(200, picture, "image/png");
        return FixtureHttpServer::Response::notFound();
    });
    const QString address = emby.url().toString().chopped(1);

    sites = realEmbySite(*data, address);
    ASSERT_TRUE(sites);
    ViewStore& viewStore = makeStore();
    ASSERT_TRUE(runTask(viewStore.loadPageData(), std::chrono::seconds(60)).finished);

    HomeStage stage(viewStore.homePageData(), viewStore.homeViewModel()->carouseViewModel());
    const HomePageData& home = *viewStore.homePageData();
    ASSERT_TRUE(waitUntil([&] { return stage.items("categorySection").size() == 2; }));
    EXPECT_EQ(stage.items("continueWatchingCard").size(), home.resumeMedias().size());
    EXPECT_TRUE(stage.item("mediaLargeLayout")->isVisible());
    EXPECT_EQ(readProperty(stage.item("carouselPages"), "count").toInt(),
              home.recommendationMedias().size() - 3);
    EXPECT_FALSE(stage.item("pageLoadingOverlay") &&
                 readProperty(stage.item("pageLoadingOverlay"), "active").toBool());

    stage.enterPage();
    ASSERT_TRUE(stage.focusedIn("carousel"));
    // Pictures of the cards on screen arrive from the server.
    EXPECT_TRUE(waitUntil([&] {
        const QList<QQuickItem*> pictures = stage.items("artworkImage");
        return !pictures.isEmpty() && std::all_of(pictures.cbegin(), pictures.cend(), [](QQuickItem* image) {
            return !image->isVisible() || readProperty(image, "source").toString().isEmpty() ||
                   readProperty(image, "status").toInt() == 1;
        });
    }));
    stage.grab("fixture");
}

} // namespace
