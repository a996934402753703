// The content pages register the favourites, history and search tabs, and a SearchPageArgs
// opens a fresh search page.

#include "pages/ContentPages.h"
#include "settings/AppearancesSettings.h"
#include "shell/RootTabs.h"
#include "shell/RouteArg.h"
#include "shell/RouteDestinations.h"
#include "shell/SearchPageArgs.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace orvane;

namespace {

// Checks that search page arguments compare by identity, and that registering the content pages
// fills both the tab list and the route table. Equality, hash and QVariant comparison have to
// agree, since sets and route comparison rely on them.
TEST(SearchPageArgs, EveryValueBuiltIsANewPage)
{
    const SearchPageArgs first;
    const SearchPageArgs second;
    const SearchPageArgs copy = first;
    EXPECT_NE(first, second);
    EXPECT_EQ(copy, first);
    EXPECT_EQ(qHash(copy), qHash(first));
    // Three values go in, but the copy falls together with the first, which leaves two.
    EXPECT_EQ(QSet<SearchPageArgs>({first, second, copy}).size(), 2);
    // As route values, compared through QVariant the way the stack compares them.
    EXPECT_EQ(QVariant::fromValue(copy), QVariant::fromValue(first));
    EXPECT_NE(QVariant::fromValue(second), QVariant::fromValue(first));
}

TEST(ContentPages, RegisterTheListTabsAndTheSearchRoute)
{
    RootTabs tabs(AppearancesSettings::shared());
    RouteDestinations routes;
    registerContentPages(tabs, routes);

    // Gathers the rows by tab name, so their order does not matter; an absent tab reads as an
    // empty string and fails its comparison.
    QMap<QString, QString> pages;
    for (const QVariant& row : tabs.tabs(RootTabs::tv)) {
        const QVariantMap map = row.toMap();
        pages.insert(map.value(QStringLiteral("tab")).toString(),
                     map.value(QStringLiteral("page")).toString());
    }
    EXPECT_EQ(pages.value("star"), "qrc:/qt/qml/Orvane/Pages/StarPage.qml");
    EXPECT_EQ(pages.value("history"), "qrc:/qt/qml/Orvane/Pages/HistoryPage.qml");
    EXPECT_EQ(pages.value("search"), "qrc:/qt/qml/Orvane/Pages/SearchPage.qml");

    // The same arguments, bare and then wrapped in a RouteArg whose other fields are empty, must
    // lead to the same page.
    for (const QVariant& route :
         {QVariant::fromValue(SearchPageArgs()),
          QVariant::fromValue(RouteArg(QVariant::fromValue(SearchPageArgs()), {}, {}))}) {
        const std::optional<RoutePage> page = routes.page(route);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->component, QUrl("qrc:/qt/qml/Orvane/Pages/SearchPage.qml"));
        // The arguments only make the route distinct; nothing from them is handed to the page.
        EXPECT_TRUE(page->properties.isEmpty());
        EXPECT_TRUE(page->material);
    }
}

} // namespace
