// The settings catalogue: the categories, the page of each path, the route row, the version
// texts and the support rows' links.

#include "OpenedLinks.h"
#include "SampleProductLinks.h"

#include "core/platform/Log.h"
#include "settings/SettingPageArgs.h"
#include "settings-pages/ProductInfo.h"
#include "settings-pages/SettingPage.h"
#include "settings-pages/SettingsPages.h"
#include "settings-pages/VersionFacts.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

using namespace orvane;

namespace {

// Cuts the four characters of ".qml" from the file name: "VideoSettingsView.qml" gives
// "VideoSettingsView".
QString pageName(const RoutePage& page)
{
    return page.component.fileName().chopped(4);
}

// Gives the shared product links for one test and puts the built ones back after it.
class ProductLinksFixture : public testing::Test
{
protected:
    void SetUp() override { ProductInfo::shared().setLinks(test::sampleProductLinks()); }
    // ProductInfo is shared by the whole test program, so the sample links would otherwise stay
    // set for later tests.
    void TearDown() override { ProductInfo::shared().setLinks(ProductLinks::built()); }

    // Catches the opened links for the fixture's whole life, so no browser or mail program starts.
    // Each test gets a new fixture and with it an empty list.
    test::OpenedLinks opened;
};

} // namespace

TEST(SettingCatalogue, EightCategoriesInDisplayOrderMadeOnce)
{
    const QList<SettingSidebarItem>& first = SettingPage::categories();
    const QStringList paths{"setting.appearance", "setting.video", "setting.audio",    "setting.sync",
                            "setting.other",      "setting.cache", "setting.language", "setting.about"};
    const QStringList titles{"应用外观", "视频设置", "音频设置", "同步数据",
                             "其他设置", "缓存管理", "语言偏好", "关于我们"};
    // Must hold before the loop, which uses the same index for the expected paths and titles.
    ASSERT_EQ(first.size(), 8);
    // A set drops duplicates, so eight entries at the end mean eight different ids.
    QSet<QUuid> ids;
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, paths[i]);
        EXPECT_EQ(first[i].title, titles[i]);
        EXPECT_TRUE(first[i].icon.startsWith(u"ic_fluent_"));
        ids.insert(first[i].id);
    }
    EXPECT_EQ(ids.size(), 8);

    // Read again, directly and as QML reads it: the same items with the same ids.
    const QList<SettingSidebarItem>& second = SettingPage::categories();
    // In the list made for QML each item is a map with its id as text, which is parsed back to a
    // QUuid for the comparison.
    const QVariantList forQml = SettingPage::shared().categoryList();
    for (int i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].id, first[i].id);
        EXPECT_EQ(QUuid(forQml[i].toMap().value(QStringLiteral("id")).toString()), first[i].id);
    }
}

TEST(SettingCatalogue, EachPathOpensItsOwnPageAndAnyOtherTextTheEmptyOne)
{
    struct Case
    {
        QString path;
        QString page;
    };
    // Paths match exactly: another letter case, a trailing blank or the bare "setting" all lead to
    // the empty page.
    const Case cases[] = {
        {"setting.appearance", "AppearancesSettingsView"},
        {"setting.video", "VideoSettingsView"},
        {"setting.sync", "CloudSyncSettingsView"},
        {"setting.about", "AboutSettingsView"},
        {"setting.other", "OtherSettingsView"},
        {"setting.cache", "CacheSettingsView"},
        {"setting.audio", "AudioSettingsView"},
        {"setting.language", "LanguageSettingsView"},
        {"setting", "EmptySettingsView"},
        {"", "EmptySettingsView"},
        {"Setting.video", "EmptySettingsView"},
        {"setting.video ", "EmptySettingsView"},
        {"setting.VIDEO", "EmptySettingsView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const RoutePage page = SettingPage::detailView(c.path);
        EXPECT_EQ(pageName(page), c.page);
        // Only the empty page lies on the material; the pages are shown as they are.
        EXPECT_EQ(page.material, c.page == u"EmptySettingsView");
        EXPECT_TRUE(page.properties.isEmpty());
    }
}

TEST(SettingCatalogue, RouteRowOpensTheListForSettingAndTheDetailPageOtherwise)
{
    RootTabs& tabs = RootTabs::shared();
    RouteDestinations routes;
    // RootTabs is shared, so pages registered earlier are removed first; otherwise the count of
    // one below could fail.
    tabs.clearPages();
    registerSettingsPages(tabs, routes);

    const QVariantList shown = tabs.tabs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toMap().value(QStringLiteral("page")).toUrl(), SettingPage::listPage());

    // The route treats "setting" differently from detailView, which gives the empty page for the
    // same text.
    const auto list = routes.page(QVariant::fromValue(SettingPageArgs(QStringLiteral("setting"))));
    ASSERT_TRUE(list);
    EXPECT_EQ(pageName(*list), "MobileSettingPage");
    EXPECT_TRUE(list->material);

    const auto other = routes.page(QVariant::fromValue(SettingPageArgs(QStringLiteral("setting.other"))));
    ASSERT_TRUE(other);
    EXPECT_EQ(pageName(*other), "OtherSettingsView");
    EXPECT_FALSE(other->material);
    // Qt opens a resource file by a path that starts with a colon, so the path of "qrc:/a/B.qml"
    // becomes ":/a/B.qml". This shows that the page is really built in.
    EXPECT_TRUE(QFile::exists(QLatin1Char(':') + other->component.path()));

    const auto unknown = routes.page(QVariant::fromValue(SettingPageArgs(QStringLiteral("setting.x"))));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(pageName(*unknown), "EmptySettingsView");
    tabs.clearPages();
}

TEST(SettingCatalogue, VersionTexts)
{
    const VersionFacts facts{QStringLiteral("3.1"), QStringLiteral("7"), QStringLiteral("abc1234")};
    EXPECT_EQ(facts.listLine(), "Orvane 3.1(abc1234)");
    EXPECT_EQ(facts.aboutText(), "Version 3.1(7)\nabc1234");
    // The link is plain text here, with its blanks and brackets not yet encoded.
    EXPECT_EQ(feedbackMailLink(QStringLiteral("feedback@orvane.example"), facts),
              "mailto:feedback@orvane.example?subject=Feedback[Version 3.1(7)abc1234]");
}

TEST_F(ProductLinksFixture, SupportRowsOpenTheProductAddresses)
{
    const auto& rows = SettingPage::supportRows();
    ASSERT_EQ(rows.size(), 4);
    const QStringList captions{"推荐给朋友", "评价Orvane", "帮助中心", "联系我们"};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].caption, captions[i]);

    struct Case
    {
        int row;
        QStringList opened;
    };
    // Row 0 exists but opens no link, while 4 and -1 lie just outside the four rows and must be
    // ignored.
    const Case cases[] = {
        {0, {}},
        {1, {"https://orvane.example/review"}},
        {2, {"https://orvane.example/"}},
        // The subject's blanks and brackets reach the desktop encoded, and decode to the text.
        {3, {feedbackMailLink(QStringLiteral("feedback@orvane.example"), VersionFacts::current())}},
        {4, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The list is kept across the cases, so links from the previous row have to be cleared.
        opened.urls.clear();
        SettingPage::shared().runSupportAction(c.row);
        QStringList texts;
        // Each URL is encoded and then decoded again, which makes it comparable with the plain
        // text expected.
        for (const QUrl& url : opened.urls)
            texts.append(QUrl::fromPercentEncoding(url.toEncoded()));
        EXPECT_EQ(texts, c.opened);
    }
}

TEST_F(ProductLinksFixture, AnEmptyAddressOpensNothing)
{
    // Default links have no addresses, so none of the four rows has anything to open.
    ProductInfo::shared().setLinks({});
    for (int row = 0; row < 4; ++row)
        SettingPage::shared().runSupportAction(row);
    // Created after the loop, so the message looked for below can only come from the direct call
    // to open().
    log::CaptureSink log;
    ProductInfo::shared().open(QString());
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("no address is set")));
}

#include "moc_OpenedLinks.cpp"
