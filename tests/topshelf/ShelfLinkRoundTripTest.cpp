// The shelf's links opened by the app: the app caches its recommendations as it does after a
// home load, the program prints the shelf from that store, and each link goes through the
// app's own resolver with the same recommendations in its page-data store.
#include "../player/LaunchDoubles.h"
#include "ShelfRun.h"

#include "core/database/DataManager.h"
#include "shell/DeepLinkResolver.h"
#include "shell/HomePageData.h"
#include "shell/MediaItem.h"
#include "shell/ViewStore.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

ORVXMediaModel media(std::optional<QString> id, std::optional<QString> title)
{
    ORVXMediaModel item;
    item.id = std::move(id);
    item.title = std::move(title);
    return item;
}

TEST(ShelfLinkRoundTrip, IdsOpenTheirOwnItemAndOtherKeysNothing)
{
    struct Case
    {
        ORVXMediaModel media;
        std::optional<QString> opens; // the id of the item the link opens
    };
    const QList<Case> cases = {
        {media("42", "Rain"), "42"},
        {media("a/b", "Slash"), "a/b"},
        {media("b", "Only the last segment"), "b"},
        {media("x?y#z", "Query and fragment"), "x?y#z"},
        {media("с пробелом 猫", "Blank and scripts"), "с пробелом 猫"},
        {media("%41", "Encoded-looking"), "%41"},
        {media(std::nullopt, "Title only"), std::nullopt},
        {media("", "Empty id"), std::nullopt},
        {media(std::nullopt, std::nullopt), std::nullopt},
    };
    QList<ORVXMediaModel> recommendations;
    for (const Case& c : cases)
        recommendations.append(c.media);

    // The app: its page-data store holds the recommendations and caches them.
    ViewStore::shared().homePageData()->setRecommendationMedias(recommendations);
    ViewStore::shared().saveHomeCache();

    const ShelfRun run = runShelf();
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const nlohmann::json items = run.items();
    ASSERT_EQ(items.size(), size_t(cases.size()));

    const DeepLinkResolver resolver(DeepLinkResolver::sharedServices());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString link = QString::fromStdString(items[i]["displayAction"].get<std::string>());
        SCOPED_TRACE(link.toStdString());
        const auto navigator = std::make_shared<RecordingNavigator>();
        setCurrentNavigator(navigator);
        EXPECT_TRUE(resolver.resolve(link));
        setCurrentNavigator(nullptr);
        if (!cases[i].opens) {
            EXPECT_TRUE(navigator->routes.isEmpty());
            continue;
        }
        ASSERT_EQ(navigator->routes.size(), 1);
        EXPECT_EQ(navigator->routes[0].value<MediaItem>().id(), *cases[i].opens);
    }
}

} // namespace
