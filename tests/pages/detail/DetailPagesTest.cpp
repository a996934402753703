/*
 * Checks which page a detail route value opens and under which property the page gets it: media
 * items and bare records go to MediaPage.qml, season arguments to SeasonPage.qml, and a RouteArg
 * around either changes nothing.
 */
#include "DetailFacade.h"

#include "pages/DetailPages.h"
#include "shell/MediaItem.h"
#include "shell/RouteArg.h"
#include "shell/RouteDestinations.h"
#include "shell/SeasonPageArgs.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(DetailPages, ItemsAndSeasonsOpenTheirPagesAlsoWhenWrapped)
{
    RouteDestinations routes;
    registerDetailPages(routes);
    const ORVXMediaModel item = detailItem("m1");
    const SeasonPageArgs season(detailItem("se1", "Season"), {});

    const struct
    {
        const char* name;
        QVariant route;
        QString file;
        const char* property;
    } cases[] = {
        {"item", QVariant::fromValue(MediaItem(item)), "MediaPage.qml", "item"},
        {"record", QVariant::fromValue(item), "MediaPage.qml", "item"},
        {"wrapped item",
         QVariant::fromValue(RouteArg(QVariant::fromValue(MediaItem(item)), "media-m1", "ns")),
         "MediaPage.qml", "item"},
        {"season", QVariant::fromValue(season), "SeasonPage.qml", "args"},
        {"wrapped season", QVariant::fromValue(RouteArg(QVariant::fromValue(season), "season-se1", "ns")),
         "SeasonPage.qml", "args"},
    };
    for (const auto& c : cases) {
        const std::optional<RoutePage> page = routes.page(c.route);
        // The page is dereferenced in the checks below, so a route without one has to end the test
        // here.
        ASSERT_TRUE(page) << c.name;
        EXPECT_EQ(page->component.fileName(), c.file) << c.name;
        EXPECT_TRUE(page->material) << c.name;
        ASSERT_TRUE(page->properties.contains(c.property)) << c.name;
    }
    EXPECT_EQ(routes.page(QVariant::fromValue(item))->properties.value("item").value<MediaItem>().id(), "m1")
        << "the record reaches the page as a MediaItem";
    // SeasonPageArgs made by separate openings of one season compare unequal, so equality here
    // shows that this very value was carried through.
    EXPECT_EQ(routes.page(QVariant::fromValue(season))->properties.value("args").value<SeasonPageArgs>(),
              season);
}

} // namespace
