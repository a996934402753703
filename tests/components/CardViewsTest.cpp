#include "QuickStage.h"
#include "components/SiteItem.h"
#include "settings/AppearancesSettings.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"
#include "shell/PicturesAhead.h"
#include "shell/TabViewModel.h"
#include "shell/TabViewUIState.h"
#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using orvane::test::find;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

MediaItem media(const QString& title, const QString& primary, std::optional<qint64> unplayed = {},
                std::optional<float> rating = {})
{
    ORVXMediaModel record;
    record.id = title;
    record.title = title;
    record.image = std::make_shared<ORVXImageModel>();
    record.image->primary = primary;
    if (unplayed) {
        record.userData.emplace();
        record.userData->unplayedItemCount = unplayed;
    }
    record.communityRating = rating;
    return MediaItem(record);
}

// A style that draws a labelled box and, when focusable, takes the remote's focus.
constexpr auto boxStyles = R"(
    Component {
        id: outerStyle
        FocusScope {
            required property QtObject configuration
            objectName: "outerBody"
            implicitWidth: 100; implicitHeight: 60
            activeFocusOnTab: true
            focus: true
        }
    }
    Component {
        id: innerStyle
        FocusScope {
            required property QtObject configuration
            objectName: "innerBody"
            implicitWidth: 200; implicitHeight: 80
            activeFocusOnTab: true
            focus: true
        }
    }
)";

} // namespace

TEST(CardTemplate, NearestInstalledStyleDrawsTheCardAndNoneDrawsNothing)
{
    QuickStage stage(QByteArray(R"(
Item {
    id: root
    width: 1920; height: 1080
    property bool useInner: true
)") + boxStyles + R"(
    Row {
        FocusScope { objectName: "first"; width: 20; height: 20; activeFocusOnTab: true; focus: true }
        MediaItemTemplateView { objectName: "bare" }
        Item {
            objectName: "outer"
            width: 400; height: 200
            MediaItemTemplate.style: outerStyle
            Column {
                MediaItemTemplateView { objectName: "outerCard" }
                Item {
                    objectName: "inner"
                    width: 200; height: 80
                    MediaItemTemplate.style: root.useInner ? innerStyle : null
                    MediaItemTemplateView { objectName: "innerCard" }
                }
            }
        }
        Item { objectName: "elsewhere"; width: 300; height: 100 }
    }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* bare = stage.child("bare");
    EXPECT_EQ(read(bare, "body").value<QQuickItem*>(), nullptr);
    EXPECT_EQ(bare->implicitWidth(), 0);
    EXPECT_EQ(read(stage.child("outerCard"), "body").value<QQuickItem*>()->objectName(), "outerBody");
    EXPECT_EQ(read(stage.child("innerCard"), "body").value<QQuickItem*>()->objectName(), "innerBody");
    EXPECT_EQ(stage.child("innerCard")->implicitWidth(), 200) << "the body sizes the card";

    // The card without a style is skipped; the styled ones take focus through their bodies.
    ASSERT_TRUE(stage.focused("first"));
    QTest::keyClick(stage.window(), Qt::Key_Tab);
    EXPECT_TRUE(stage.focused("outerBody"));
    EXPECT_FALSE(read(bare, "isFocused").toBool());
    EXPECT_TRUE(read(stage.child("outerCard"), "isFocused").toBool());
    QTest::keyClick(stage.window(), Qt::Key_Tab);
    EXPECT_TRUE(stage.focused("innerBody"));
    EXPECT_FALSE(read(stage.child("outerCard"), "isFocused").toBool());
    EXPECT_TRUE(read(stage.child("innerCard"), "isFocused").toBool());

    // Removing the inner style falls back to the outer one.
    stage.root()->setProperty("useInner", false);
    EXPECT_EQ(read(stage.child("innerCard"), "body").value<QQuickItem*>()->objectName(), "outerBody");

    // Moving a card out from under every style leaves it empty; moving it back styles it.
    QQuickItem* card = stage.child("innerCard");
    card->setParentItem(stage.child("elsewhere"));
    EXPECT_EQ(read(card, "body").value<QQuickItem*>(), nullptr);
    card->setParentItem(stage.child("inner"));
    EXPECT_EQ(read(card, "body").value<QQuickItem*>()->objectName(), "outerBody");

    // An ancestor that moves changes what its cards find.
    stage.child("inner")->setParentItem(stage.child("elsewhere"));
    EXPECT_EQ(read(card, "body").value<QQuickItem*>(), nullptr);
}

class MediaCardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheFolder.isValid());
        server.serveBytes("/poster.jpg", test::encodedImage({600, 900}, QColor(0x2a, 0x6f, 0xdb), "JPEG"),
                          "image/jpeg");
        AppearancesSettings::shared().setShowUnwatchCount(true);
        AppearancesSettings::shared().setShowMediaRating(true);
        AppearancesSettings::shared().setReduceCardEffect(false);
    }

    QString poster() const { return server.url("/poster.jpg").toString(); }

    QTemporaryDir cacheFolder;
    test::FixtureHttpServer server;
    ImageNetworkFactory network{cacheFolder.filePath("images")};
};

TEST_F(MediaCardTest, LandscapeCardSizesFocusRingAndMarks)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    MediaItemTemplate.style: MediaItemCardStyle { size: Qt.size(320, 180) }
    Row {
        x: 100; y: 100; spacing: 40
        MediaItemTemplateView { objectName: "first"; focus: true }
        MediaItemTemplateView { objectName: "second" }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* first = stage.child("first");
    QQuickItem* second = stage.child("second");
    first->setProperty("item", QVariant::fromValue(media("Arrival", poster(), 3, 7.46f)));
    second->setProperty("item", QVariant::fromValue(media("Blade Runner", "", 0, 8.0f)));

    EXPECT_EQ(first->width(), 320 + 16) << "the artwork plus 8 of padding each side";
    QQuickItem* body = read(first, "body").value<QQuickItem*>();
    QQuickItem* artwork = find(body, "artworkStack");
    ASSERT_NE(artwork, nullptr);
    EXPECT_EQ(artwork->size(), QSizeF(320, 180));
    QQuickItem* title = find(body, "title");
    EXPECT_EQ(read(title, "text").toString(), "Arrival");
    EXPECT_EQ(read(title, "maximumLineCount").toInt(), 1);
    EXPECT_EQ(first->height(), 8 + 180 + 8 + title->height() + 8);

    EXPECT_EQ(read(find(body, "unplayedBadge"), "visible").toBool(), true);
    EXPECT_EQ(read(find(body, "ratingRibbon"), "rotation").toReal(), 45);
    QQuickItem* secondBody = read(second, "body").value<QQuickItem*>();
    EXPECT_FALSE(read(find(secondBody, "unplayedBadge"), "visible").toBool()) << "a count of 0";
    EXPECT_TRUE(read(find(secondBody, "ratingRibbon"), "visible").toBool());

    // The ring follows focus and the size never changes with it.
    auto ringColour = [](QQuickItem* card) {
        return read(find(read(card, "body").value<QQuickItem*>(), "focusRing"), "border")
            .value<QObject*>()
            ->property("color")
            .value<QColor>();
    };
    ASSERT_TRUE(waitUntil([&] { return first->hasActiveFocus(); }));
    EXPECT_EQ(ringColour(first), QColor("#34C759"));
    EXPECT_EQ(ringColour(second).alpha(), 0);
    QTest::keyClick(stage.window(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return second->hasActiveFocus(); }));
    EXPECT_EQ(ringColour(first).alpha(), 0);
    EXPECT_EQ(ringColour(second), QColor("#34C759"));
    EXPECT_EQ(first->width(), 336);

    // Enter is the host's: the card only reports it.
    QSignalSpy activated(second, SIGNAL(activated()));
    QTest::keyClick(stage.window(), Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    // A settings change shows at once.
    QQuickItem* badge = find(body, "unplayedBadge");
    AppearancesSettings::shared().setShowUnwatchCount(false);
    EXPECT_FALSE(badge->isVisible());
    AppearancesSettings::shared().setShowUnwatchCount(true);
    EXPECT_TRUE(badge->isVisible());

    // The ribbon reaching past the card is cut at its edge: on the hardware scene graphs by its
    // own outline, with its label inside the card, on the software one by a clip. Nothing around
    // the picture clips, so that a row's cards are drawn together, with or without a ribbon.
    const bool hardware =
        QSGRendererInterface::isApiRhiBased(stage.window()->rendererInterface()->graphicsApi());
    const auto clipsBetween = [](QQuickItem* item, QQuickItem* card) {
        for (QQuickItem* above = item->parentItem(); above && above != card; above = above->parentItem()) {
            if (above->clip())
                return true;
        }
        return false;
    };
    QQuickItem* ribbon = find(body, "ratingRibbon");
    QQuickItem* picture = find(body, "artworkImage");
    ASSERT_TRUE(ribbon->isVisible());
    EXPECT_EQ(clipsBetween(ribbon, first), !hardware);
    EXPECT_FALSE(clipsBetween(picture, first));
    AppearancesSettings::shared().setShowMediaRating(false);
    EXPECT_FALSE(ribbon->isVisible());
    EXPECT_FALSE(clipsBetween(picture, first));
    AppearancesSettings::shared().setShowMediaRating(true);
    EXPECT_TRUE(ribbon->isVisible());

    QQuickItem* edgeStroke = find(body, "defaultStroke");
    ASSERT_NE(edgeStroke, nullptr) << "the white border";
    EXPECT_TRUE(edgeStroke->isVisible());
    // White at 0.45, the shadow at 0.2: on the hardware scene graphs the card's sheet carries
    // them, and the pieces are drawn from it at full opacity.
    EXPECT_NEAR(edgeStroke->opacity(), hardware ? 1 : 0.45, 0.01);
    EXPECT_EQ(read(edgeStroke, "sheeted").toBool(), hardware);
    QQuickItem* shadow = find(body, "cardShadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(shadow->opacity(), hardware ? 1 : 0.2, 0.01);
    EXPECT_EQ(read(shadow, "sheeted").toBool(), hardware);
    EXPECT_EQ(read(find(body, "ribbonBand"), "source").value<QQuickItem*>() != nullptr, hardware);
    AppearancesSettings::shared().setReduceCardEffect(true);
    EXPECT_FALSE(edgeStroke->isVisible()) << "rounded corners only";
    AppearancesSettings::shared().setReduceCardEffect(false);
    EXPECT_TRUE(edgeStroke->isVisible());

    ASSERT_TRUE(waitUntil([&] { return read(find(body, "artworkImage"), "status").toInt() == 1; }));
    stage.grab("media-card-focus");
}

TEST_F(MediaCardTest, OnlyWebArtworkIsFetchedAtTheCardsSize)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    MediaItemTemplate.style: MediaItemCardStyle {}
    Row {
        MediaItemTemplateView { objectName: "web" }
        MediaItemTemplateView { objectName: "empty" }
        MediaItemTemplateView { objectName: "file" }
        MediaItemTemplateView { objectName: "resource" }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    stage.child("empty")->setProperty("item", QVariant::fromValue(media("Empty", "")));
    stage.child("file")->setProperty("item", QVariant::fromValue(media("File", "file:///etc/hostname")));
    stage.child("resource")
        ->setProperty("item", QVariant::fromValue(media("Picture", "qrc:/assets/AppIcon.svg")));
    stage.child("web")->setProperty("item", QVariant::fromValue(media("Web", poster())));

    QQuickItem* image = find(read(stage.child("web"), "body").value<QQuickItem*>(), "artworkImage");
    ASSERT_TRUE(waitUntil([&] { return read(image, "status").toInt() == 1; }));
    EXPECT_EQ(read(image, "sourceSize").toSizeF(), QSizeF(220, 332)) << "decoded at the card's size";
    EXPECT_EQ(server.requestCount(), 1);
    for (const char* name : {"empty", "file", "resource"}) {
        QQuickItem* body = read(stage.child(name), "body").value<QQuickItem*>();
        EXPECT_EQ(read(find(body, "artworkImage"), "source").toUrl(), QUrl()) << name;
        EXPECT_TRUE(read(find(body, "placeholder"), "visible").toBool()) << name;
        EXPECT_EQ(find(body, "artworkStack")->size(), QSizeF(658.0 / 3, 332)) << "the full card size";
        EXPECT_EQ(read(find(body, "title"), "text").toString().isEmpty(), false);
    }
}

// Under the player (the tab bar hidden then) the pictures of a hidden page are let go, the
// carousel's backdrop with them; shown again they come back at once, without fading in a
// second time, a card keeping its shape.
TEST_F(MediaCardTest, PicturesOfAPageHiddenUnderThePlayerAreLetGoAndComeBackWithoutFading)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    Item {
        objectName: "page"
        width: 1920; height: 1080
        ArtworkImage { objectName: "artwork"; width: 200; height: 300 }
        CardArtwork { objectName: "card"; x: 300; width: 200; height: 300 }
        PlainChangeView { objectName: "backdrop"; x: 600; width: 400; height: 225 }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    TabViewUIState& bar = *TabViewModel::shared().ui();
    const struct BarShownAgain
    {
        TabViewUIState& bar;
        ~BarShownAgain() { bar.setVisibleValue(true); }
    } barShownAgain{bar};
    QQuickItem* page = stage.child("page");
    QQuickItem* card = stage.child("card");
    QQuickItem* backdrop = stage.child("backdrop");
    const QList<QQuickItem*> images = {find(stage.child("artwork"), "artworkImage"),
                                       find(card, "artworkImage"), find(backdrop, "backdropImage")};
    for (const char* name : {"artwork", "card"})
        stage.child(name)->setProperty("source", poster());
    backdrop->setProperty("image", QUrl(poster()));
    const auto shown = [](QQuickItem* image) {
        return read(image, "status").toInt() == 1 && read(image, "opacity").toReal() == 1;
    };
    for (QQuickItem* image : images)
        ASSERT_TRUE(waitUntil([&] { return shown(image); }));
    EXPECT_DOUBLE_EQ(read(card, "pictureAspect").toReal(), 1.5);

    const struct
    {
        const char* where;
        bool pageShown;
        bool barShown;
        bool held;
    } cases[] = {
        {"the page on screen, the bar hidden", true, false, true},
        {"the page under a pushed page or another tab", false, true, true},
        {"the page under the player", false, false, false},
    };
    for (const auto& c : cases) {
        page->setVisible(c.pageShown);
        bar.setVisibleValue(c.barShown);
        for (QQuickItem* image : images) {
            EXPECT_EQ(read(image, "source").toUrl().isEmpty(), !c.held) << c.where;
            EXPECT_EQ(read(image, "status").toInt() == 1, c.held) << c.where;
        }
        EXPECT_DOUBLE_EQ(read(card, "pictureAspect").toReal(), 1.5)
            << c.where << ": the card keeps its shape";
        // The picture behind a change must not take up what the backdrop let go.
        EXPECT_TRUE(read(find(backdrop, "previousImage"), "source").toUrl().isEmpty()) << c.where;
    }

    bar.setVisibleValue(true);
    page->setVisible(true);
    // Ready and fully opaque in the same moment: no second fade.
    for (QQuickItem* image : images) {
        ASSERT_TRUE(waitUntil([&] { return read(image, "status").toInt() == 1; }));
        EXPECT_EQ(read(image, "opacity").toReal(), 1);
    }
}

// A card's spinner is made while its picture loads and goes with the load: a card whose
// picture has come, or that shows no activity, keeps none.
TEST_F(MediaCardTest, ACardsSpinnerExistsOnlyWhileItsPictureLoads)
{
    test::HttpResponse picture;
    picture.headers = {{"Content-Type", "image/jpeg"}};
    picture.body = test::encodedImage({600, 900}, QColor(0x2a, 0x6f, 0xdb), "JPEG");
    test::HeldAnswer held(picture);
    server.on("GET", "/held.jpg", held.handler());
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    CardArtwork { objectName: "card"; width: 200; height: 300 }
    CardArtwork { objectName: "quiet"; x: 300; width: 200; height: 300; showsActivity: false }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    for (const char* name : {"card", "quiet"})
        stage.child(name)->setProperty("source", server.url("/held.jpg").toString());
    QQuickItem* card = stage.child("card");
    ASSERT_TRUE(waitUntil([&] { return read(find(card, "artworkImage"), "status").toInt() == 2; }));
    QQuickItem* spinner = test::findItem(card, QStringLiteral("activity"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->width(), 48);
    EXPECT_EQ(test::findItem(stage.child("quiet"), QStringLiteral("activity")), nullptr);

    held.release();
    ASSERT_TRUE(waitUntil([&] { return read(find(card, "artworkImage"), "status").toInt() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return test::findItem(card, QStringLiteral("activity")) == nullptr; }));
}

// A picture is asked for once, at the size it is shown: an item is given its width and its
// height one after the other, and a picture changed for another takes its new size with it.
// Every source and size an image holds at once is a load; a load at a passing size is a
// second decode of the same picture.
TEST_F(MediaCardTest, APictureIsAskedForOnceAtTheSizeItIsShown)
{
    QuickStage stage(R"(
Item {
    id: root
    width: 1920; height: 1080
    property var loads: []
    function watch(image, name) {
        // A change notified again with the same source and size asks for nothing new.
        let last = ""
        const record = () => {
            const load = name + " " + image.source + " " + image.sourceSize.width + "x"
                         + image.sourceSize.height
            if (image.source.toString() !== "" && load !== last)
                root.loads.push(load)
            last = load
        }
        image.sourceChanged.connect(record)
        image.sourceSizeChanged.connect(record)
    }
    ArtworkImage { objectName: "artwork" }
    CardArtwork { objectName: "card"; x: 300 }
    PlainChangeView { objectName: "backdrop"; x: 600 }
    ThemeChangeView { objectName: "theme"; x: 900 }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    const auto watch = [&](QQuickItem* image, const QString& name) {
        QMetaObject::invokeMethod(stage.root(), "watch",
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(image)),
                                  Q_ARG(QVariant, name));
    };
    const auto loads = [&] { return read(stage.root(), "loads").toStringList(); };
    const struct
    {
        const char* item;
        const char* image;
        const char* sourceProperty;
    } cases[] = {
        {"artwork", "artworkImage", "source"},
        {"card", "artworkImage", "source"},
        {"backdrop", "backdropImage", "image"},
        {"theme", "displayImage", "currentDisplayImage"},
    };
    QQuickItem* backdrop = stage.child("backdrop");
    watch(find(backdrop, "previousImage"), "previous");
    QStringList expected;
    for (const auto& c : cases) {
        QQuickItem* item = stage.child(c.item);
        watch(find(item, c.image), c.item);
        item->setProperty(c.sourceProperty, QUrl(poster()));
        item->setWidth(200);
        item->setHeight(300);
        expected << QStringLiteral("%1 %2 200x300").arg(c.item, poster());
    }
    EXPECT_EQ(loads().join(", ").toStdString(), expected.join(", ").toStdString());
    for (const auto& c : cases) {
        QQuickItem* image = find(stage.child(c.item), c.image);
        ASSERT_TRUE(waitUntil([&] { return read(image, "status").toInt() == 1; })) << c.item;
    }

    // Another backdrop from a server that keeps it within a smaller box: the new one is asked
    // for at its own size, the one shown meanwhile stays at the size it was decoded at.
    stage.root()->setProperty("loads", QStringList());
    const QString smaller = poster() + "?maxWidth=100&maxHeight=150";
    backdrop->setProperty("image", QUrl(smaller));
    const QStringList changed = loads();
    EXPECT_TRUE(changed.contains(QStringLiteral("backdrop %1 100x150").arg(smaller)))
        << changed.join(", ").toStdString();
    for (const QString& load : changed)
        EXPECT_TRUE(load == QStringLiteral("backdrop %1 100x150").arg(smaller) ||
                    load == QStringLiteral("previous %1 200x300").arg(poster()))
            << load.toStdString();
}

// A picture asked for ahead of the card that shows it: a card made later for the same address
// at the same size takes it from the picture cache at once, without a second request; at
// another size it is another picture. Only remote addresses with a size are asked for.
TEST_F(MediaCardTest, APictureAskedForAheadIsTakenAtOnceByItsCard)
{
    QuickStage stage(R"(
Item {
    id: root
    width: 1920; height: 1080
    property Component artwork: Component { ArtworkImage {} }
    property Component card: Component { CardArtwork {} }
    function make(kind, address, width, height) {
        return root[kind].createObject(root, { source: address, width: width, height: height })
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    PicturesAhead ahead(stage.engine(),
                        {
                            {poster(), QSize(384, 216)},
                            {QStringLiteral("qrc:/qt/qml/Orvane/Components/missing.png"), QSize(384, 216)},
                            {poster() + QStringLiteral("?unsized"), QSize()},
                        });
    ASSERT_EQ(ahead.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return ahead.arrived() == 1; }));
    EXPECT_EQ(server.requestCount(), 1);

    const struct
    {
        const char* kind;
        QSize size;
        bool atOnce;
    } cases[] = {
        {"artwork", {384, 216}, true},
        {"card", {384, 216}, true},
        {"artwork", {200, 300}, false},
    };
    QList<QQuickItem*> images;
    for (const auto& c : cases) {
        QVariant made;
        QMetaObject::invokeMethod(stage.root(), "make", Q_RETURN_ARG(QVariant, made),
                                  Q_ARG(QVariant, QString::fromLatin1(c.kind)), Q_ARG(QVariant, poster()),
                                  Q_ARG(QVariant, c.size.width()), Q_ARG(QVariant, c.size.height()));
        QQuickItem* image = find(made.value<QQuickItem*>(), "artworkImage");
        ASSERT_NE(image, nullptr) << c.kind;
        // Before any event runs: straight from the cache or not at all.
        EXPECT_EQ(read(image, "status").toInt() == 1, c.atOnce) << c.kind << " " << c.size.width();
        images.append(image);
    }
    for (QQuickItem* image : images)
        ASSERT_TRUE(waitUntil([&] { return read(image, "status").toInt() == 1; }));
    EXPECT_EQ(server.requestCount(), 2) << "only the picture at another size is asked for again";
}
