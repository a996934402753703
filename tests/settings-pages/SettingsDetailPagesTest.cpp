// The other, language, cache and about pages offscreen, driven with the remote's keys.

#include "OpenedLinks.h"
#include "SampleProductLinks.h"
#include "SettingsStage.h"
#include "support/LanguageScope.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"
#include "model/ORVXEmbyAlbumModel.h"
#include "settings-pages/ImageCacheCleaner.h"
#include "settings-pages/ProductInfo.h"
#include "settings-pages/VersionFacts.h"
#include "settings/OtherSettings.h"
#include "shell/ImageNetworkFactory.h"

#include <gtest/gtest.h>

#include <QAbstractNetworkCache>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QNetworkAccessManager>

#include <memory>

using namespace orvane;
using test::readProperty;
using test::SettingsStage;
using CacheSettingsPage = test::SettingsPageTest;
using LanguageSettingsPage = test::SettingsPageTest;
using OtherSettingsPage = test::SettingsPageTest;

namespace {

std::unique_ptr<SettingsStage> openPage(const char* type)
{
    return std::make_unique<SettingsStage>(QByteArray(type) + " { objectName: 'page'; focus: true }");
}

QString pickerText(const SettingsStage& stage, const QString& picker)
{
    QQuickItem* value = test::findItem(stage.item(picker), QStringLiteral("pickerValue"));
    return value ? readProperty(value, "text").toString() : QStringLiteral("<none>");
}

int filesUnder(const QString& folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(OtherSettingsPage, PictureQualityAndUserAgentByKeys)
{
    OtherSettings& settings = OtherSettings::shared();
    auto stage = openPage("OtherSettingsView");
    ASSERT_TRUE(stage->focused(QStringLiteral("pictureQualityPicker")));
    EXPECT_EQ(pickerText(*stage, QStringLiteral("pictureQualityPicker")), "Medium resolution");

    // Enter opens the items on the chosen one; Down, Enter chooses "低解析度".
    stage->key(Qt::Key_Return);
    ASSERT_TRUE(stage->focused(QStringLiteral("pickerItem1")));
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("pickerItem2")));
    stage->grab("other-menu");
    stage->key(Qt::Key_Return);
    EXPECT_TRUE(stage->focused(QStringLiteral("pictureQualityPicker")));
    EXPECT_EQ(settings.pictureQuality(), PictureQuality::Low);
    EXPECT_EQ(pickerText(*stage, QStringLiteral("pictureQualityPicker")), "Low resolution");

    ORVXEmbyAlbumModel library;
    library.ID = QStringLiteral("lib1");
    library.primary = QStringLiteral("tag1");
    library.buildImageWithUrl(QStringLiteral("http://127.0.0.1:8096"));
    ASSERT_TRUE(library.image && library.image->primary);
    // The picture's tag follows the quality query.
    EXPECT_TRUE(
        library.image->primary->contains(u"/Images/Primary?maxHeight=338&maxWidth=600&quality=70&tag="))
        << library.image->primary->toStdString();

    // Back closes the items without choosing.
    stage->key(Qt::Key_Return);
    stage->key(Qt::Key_Up);
    stage->key(Qt::Key_Escape);
    EXPECT_TRUE(stage->focused(QStringLiteral("pictureQualityPicker")));
    EXPECT_EQ(settings.pictureQuality(), PictureQuality::Low);

    // The user agent is stored when the text is committed, not while it is typed.
    const QString before = settings.httpUserAgent();
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("userAgentRow")));
    QTest::keyClick(stage->root()->window(), Qt::Key_A, Qt::ControlModifier);
    stage->type(QStringLiteral("Orvane-Test/2"));
    EXPECT_EQ(settings.httpUserAgent(), before);
    stage->key(Qt::Key_Return);
    EXPECT_EQ(settings.httpUserAgent(), "Orvane-Test/2");

    // The comment service has no address until one is typed.
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("danmakuBaseAddressRow")));
    EXPECT_EQ(settings.danmakuBaseAddress(), "");
    stage->type(QStringLiteral("https://comments.test"));
    stage->grab("other-danmaku-address");
    stage->key(Qt::Key_Return);
    EXPECT_EQ(settings.danmakuBaseAddress(), "https://comments.test");
    // Both fields hold text now, so their placeholders are gone: the labels still name them.
    const struct
    {
        const char* row;
        const char* label;
    } labels[] = {{"userAgentRow", "User agent"}, {"danmakuBaseAddressRow", "Danmaku service"}};
    for (const auto& c : labels) {
        QQuickItem* label = test::findItem(stage->item(QString::fromLatin1(c.row)), QStringLiteral("label"));
        ASSERT_NE(label, nullptr) << c.row;
        EXPECT_TRUE(label->isVisible()) << c.row;
        EXPECT_EQ(label->property("text").toString(), QString::fromLatin1(c.label));
    }
    stage->key(Qt::Key_Up);
    stage->key(Qt::Key_Up);
    EXPECT_TRUE(stage->focused(QStringLiteral("pictureQualityPicker")));
}

TEST_F(LanguageSettingsPage, ChoosingStoresOnlyThePickersKeyAndKeepsUnknownValues)
{
    UserDefaults& defaults = UserDefaults::standard();
    ASSERT_TRUE(defaults.setValue(QStringLiteral("app.lang.audio"), QStringLiteral("fr")));
    auto stage = openPage("LanguageSettingsView");
    // The interface's own language comes first.
    ASSERT_TRUE(stage->focused(QStringLiteral("interfacePicker")));
    EXPECT_EQ(pickerText(*stage, QStringLiteral("interfacePicker")), "Automatic");

    // An unknown stored value selects no item and is kept by opening the page.
    EXPECT_EQ(pickerText(*stage, QStringLiteral("metadataPicker")),
              QCoreApplication::translate("Orvane", "auto"));
    EXPECT_EQ(pickerText(*stage, QStringLiteral("audioPicker")), "");
    EXPECT_EQ(defaults.string(QStringLiteral("app.lang.audio")), "fr");
    stage->grab("language");

    const QVariantMap before = defaults.dictionaryRepresentation();
    stage->keys(Qt::Key_Down, 3);
    ASSERT_TRUE(stage->focused(QStringLiteral("subtitlePicker")));
    stage->key(Qt::Key_Return);
    stage->keys(Qt::Key_Down, 2);
    ASSERT_TRUE(stage->focused(QStringLiteral("pickerItem2")));
    stage->key(Qt::Key_Return);

    QVariantMap expected = before;
    expected.insert(QStringLiteral("app.lang.subtitle"), QStringLiteral("en"));
    EXPECT_EQ(defaults.dictionaryRepresentation(), expected);
    EXPECT_EQ(pickerText(*stage, QStringLiteral("subtitlePicker")), "English");
    EXPECT_EQ(pickerText(*stage, QStringLiteral("audioPicker")), "");
}

TEST_F(CacheSettingsPage, ClearingEmptiesTheImageCacheAndNothingElse)
{
    // Three pictures in the image loader's cache, as loads leave them.
    {
        std::unique_ptr<QNetworkAccessManager> manager(ImageNetworkFactory::shared().create(nullptr));
        for (int i = 0; i < 3; ++i) {
            QNetworkCacheMetaData meta;
            meta.setUrl(QUrl(QStringLiteral("http://127.0.0.1:8096/emby/Items/%1/Images/Primary").arg(i)));
            meta.setSaveToDisk(true);
            meta.setRawHeaders({{"Content-Type", "image/jpeg"}});
            QIODevice* device = manager->cache()->prepare(meta);
            ASSERT_TRUE(device);
            device->write(QByteArray(20 * 1024, char('a' + i)));
            manager->cache()->insert(device);
        }
    }
    // The shared loader's folder: where a program runs its tests in one process, an earlier
    // test may have made the loader, under that test's home.
    const QString images = ImageNetworkFactory::shared().cacheFolder();
    ASSERT_GT(ImageCacheCleaner::shared().diskCacheSize(), 0);
    ASSERT_GE(filesUnder(images), 3);

    // What is not the image cache: data, another cache and a preference.
    const QString data = paths::dataDir() + QStringLiteral("/keep.json");
    const QString otherCache = paths::cacheDir() + QStringLiteral("/other/keep.bin");
    writeFile(data, "{}");
    writeFile(otherCache, QByteArray(1024, 'x'));
    ASSERT_TRUE(UserDefaults::standard().setValue(QStringLiteral("app.keep"), 1));

    auto stage = openPage("CacheSettingsView");
    ASSERT_TRUE(stage->focused(QStringLiteral("clearImageCacheRow")));
    stage->grab("cache");
    stage->key(Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([] { return ImageCacheCleaner::shared().diskCacheSize() == 0; }));
    EXPECT_TRUE(test::waitUntil([&] { return filesUnder(images) == 0; }));
    EXPECT_TRUE(QFile::exists(data));
    EXPECT_TRUE(QFile::exists(otherCache));
    EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("app.keep")), 1);

    // Again, on an empty cache: nothing changes, the page stays as it is.
    stage->key(Qt::Key_Return);
    EXPECT_TRUE(stage->focused(QStringLiteral("clearImageCacheRow")));
    EXPECT_EQ(ImageCacheCleaner::shared().diskCacheSize(), 0);
}

TEST(AboutSettingsPage, VersionInTwoLinesAndEachLinkOpensItsAddress)
{
    // In Chinese: the registration rows show only there.
    const test::LanguageScope chinese(UiLanguage::Language::Chinese);
    const ProductLinks links = test::sampleProductLinks();
    ProductInfo::shared().setLinks(links);
    test::OpenedLinks opened;
    log::CaptureSink log;

    auto stage = openPage("AboutSettingsView");
    const VersionFacts facts = VersionFacts::current();
    const QStringList lines =
        readProperty(stage->item(QStringLiteral("aboutVersion")), "text").toString().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("版本 ") + facts.version + u'(' + facts.build + u')');
    EXPECT_EQ(lines[1], facts.sourceId);
    EXPECT_EQ(readProperty(stage->item(QStringLiteral("rightsNotice")), "text").toString(),
              "© 2025-2026 The Orvane authors");
    // Rows A and B as written; row C and the legal link from the catalogue.
    EXPECT_EQ(readProperty(stage->item(QStringLiteral("releaseNotesRow")), "title").toString(), "更新内容");
    EXPECT_EQ(readProperty(stage->item(QStringLiteral("guideRow")), "title").toString(), "使用指南");
    EXPECT_EQ(readProperty(stage->item(QStringLiteral("repositoryRow")), "title").toString(), "源代码");
    EXPECT_EQ(readProperty(stage->item(QStringLiteral("legalInfoLink")), "label").toString(), "法律信息 >");
    ASSERT_TRUE(stage->focused(QStringLiteral("releaseNotesRow")));
    stage->grab("about");

    struct Case
    {
        Qt::Key key;
        const char* focused;
        QString opens;
    };
    const Case cases[] = {
        {Qt::Key_unknown, "releaseNotesRow", links.releaseNotes},
        {Qt::Key_Down, "guideRow", links.website},
        {Qt::Key_Down, "repositoryRow", links.repository},
        {Qt::Key_Down, "termsLink", links.readme},
        // The catalogue gives "app.link" no address: that link is not shown.
        {Qt::Key_Right, "privacyLink", links.privacy},
        {Qt::Key_Down, "legalInfoLink", links.filingRegister},
        {Qt::Key_Down, "algorithmFilingLink", links.filingRegister},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        if (c.key != Qt::Key_unknown)
            stage->key(c.key);
        ASSERT_TRUE(stage->focused(QString::fromLatin1(c.focused)));
        opened.urls.clear();
        stage->key(Qt::Key_Return);
        EXPECT_EQ(opened.urls, c.opens.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(c.opens)});
    }
    EXPECT_FALSE(stage->item(QStringLiteral("sourceLink"))->isVisible());
    EXPECT_FALSE(log.contains(QStringLiteral("refused to open")));

    // Up climbs back to the card.
    stage->keys(Qt::Key_Up, 3);
    EXPECT_TRUE(stage->focused(QStringLiteral("repositoryRow")));
    ProductInfo::shared().setLinks(ProductLinks::built());
}

// A build made without the product's addresses: the page shows no link that would do
// nothing, and the remote starts on what is left.
TEST(AboutSettingsPage, ABuildWithoutAddressesShowsNoLinks)
{
    const test::LanguageScope chinese(UiLanguage::Language::Chinese);
    ProductLinks links = test::sampleProductLinks();
    links.releaseNotes.clear();
    links.website.clear();
    links.repository.clear();
    links.readme.clear();
    links.privacy.clear();
    links.filingRegister.clear();
    ProductInfo::shared().setLinks(links);
    log::CaptureSink log;

    auto stage = openPage("AboutSettingsView");
    for (const char* name : {"releaseNotesRow", "guideRow", "repositoryRow", "termsLink", "sourceLink",
                             "privacyLink", "legalInfoLink", "algorithmFilingLink"}) {
        SCOPED_TRACE(name);
        QQuickItem* link = stage->item(QString::fromLatin1(name));
        ASSERT_NE(link, nullptr);
        EXPECT_FALSE(link->isVisible());
    }
    // Keys find nothing to open, and nothing is logged as opening nothing.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Up, Qt::Key_Return})
        stage->key(key);
    EXPECT_FALSE(log.contains(QStringLiteral("no address is set")));
    stage->grab("about-without-addresses");

    // One address given while the page shows: its row comes.
    links.website = QStringLiteral("https://orvane.example/guide");
    ProductInfo::shared().setLinks(links);
    EXPECT_TRUE(stage->item(QStringLiteral("guideRow"))->isVisible());
    EXPECT_FALSE(stage->item(QStringLiteral("releaseNotesRow"))->isVisible());
    ProductInfo::shared().setLinks(ProductLinks::built());
}

TEST(EmptySettingsPage, ShowsNothing)
{
    auto stage = openPage("EmptySettingsView");
    QQuickItem* page = stage->item(QStringLiteral("page"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->childItems().isEmpty());
}
