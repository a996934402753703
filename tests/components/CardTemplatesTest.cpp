/*
 * Checks the cards for media, episodes, actors and search results as a user meets them: what they
 * show, what they fetch, and how they take focus and answer keys. A test puts a QML stage on
 * screen, sets records built by cardMedia or actor on the views from C++, then finds named parts
 * inside the cards and reads their properties. Pictures come from a local HTTP server whose
 * request log shows which addresses were asked for. Loading, fading and focus settle
 * asynchronously, so such states are awaited before they are compared.
 */
#include "QuickStage.h"
#include "components/ActorItem.h"
#include "components/SystemColor.h"
#include "shell/AlbumPageArgs.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/MediaItem.h"
#include "shell/RouteArg.h"
#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlListReference>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using orvane::test::find;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

// Two 2 × 2 frames, red then blue, looping.
const QByteArray kAnimatedGif = QByteArray::fromBase64(
    "R0lGODlhAgACAIAAAP8AAAAA/yH/"
    "C05FVFNDQVBFMi4wAwEAAAAh+QQECgAAACwAAAAAAgACAAACBARBEAUAIfkEBAoAAAAsAAAAAAIAAgAAAgQMwzAFADs=");

// Builds a media item whose empty title, type and overview stay at the record's defaults, while
// the backdrop and primary addresses are set even when empty. The title doubles as the id, so two
// items made with one title share an id.
MediaItem cardMedia(const QString& title, const QString& type = {}, const QString& backdrop = {},
                    const QString& primary = {}, const QString& overview = {})
{
    ORVXMediaModel record;
    record.id = title;
    if (!title.isEmpty())
        record.title = title;
    if (!type.isEmpty())
        record.type = type;
    if (!overview.isEmpty())
        record.overview = overview;
    record.image = std::make_shared<ORVXImageModel>();
    record.image->backdrop = backdrop;
    record.image->primary = primary;
    return MediaItem(record);
}

// A missing id is passed on as no value, not as an empty string. The image record is made just
// when there is an address, so an actor without a picture keeps the field's default.
ActorItem actor(const std::optional<QString>& id, const QString& name, const QString& primary = {})
{
    ORVXActorModel record;
    record.id = id;
    record.name = name;
    record.role = QStringLiteral("Role of ") + name;
    if (!primary.isEmpty()) {
        record.image = std::make_shared<ORVXImageModel>();
        record.image->primary = primary;
    }
    return ActorItem(record);
}

// Cards made by repeaters and views are found in the visual tree.
QQuickItem* item(const QuickStage& stage, const char* name)
{
    return test::findItem(stage.root(), QString::fromLatin1(name));
}

QQuickItem* bodyOf(QQuickItem* card)
{
    // Null while the card has no style, so a test on an unstyled card must not search inside it.
    return read(card, "body").value<QQuickItem*>();
}

// Loaded and faded in.
bool shown(QQuickItem* image)
{
    // Status 1 is Image.Ready. A ready picture may still be fading in, so full opacity is asked
    // for too; tests wait on this before they measure or grab.
    return read(image, "status").toInt() == 1 && read(image, "opacity").toReal() == 1;
}

QColor cardRingColour(QQuickItem* body)
{
    // The border is a grouped property, an object of its own, so it is read first and the colour
    // taken from it. An unfocused card is recognised by an alpha of 0.
    return read(find(body, "focusRing"), "border").value<QObject*>()->property("color").value<QColor>();
}

const QColor kGreen("#34C759");

// What a page's navigator records: every route pushed through it.
class RecordingNavigator : public QObject
{
    Q_OBJECT

public:
    // The row gets the navigator as a plain QObject, so this has to be invokable to be reachable
    // by name from QML. Routes are kept in the order they came, which lets a test check the count
    // and the last one.
    Q_INVOKABLE void navigate(const QVariant& route) { routes.append(route); }

    QVariantList routes;
};

} // namespace

class CardTemplatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheFolder.isValid());
        // The two pictures differ in shape, 16:9 and 1:1, so a test can see which shape an item
        // took. The junk bytes are served as a PNG to make decoding fail after a good response;
        // /missing.png is left out so that the request itself fails.
        server.serveBytes("/wide.png", test::encodedImage({640, 360}, QColor(0x2a, 0x6f, 0xdb)), "image/png");
        server.serveBytes("/square.png", test::encodedImage({300, 300}, QColor(0xdb, 0x6f, 0x2a)),
                          "image/png");
        server.serveBytes("/anim.gif", kAnimatedGif, "image/gif");
        server.serveBytes("/junk.png", "these bytes are no picture", "image/png");
    }

    QString address(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    QTemporaryDir cacheFolder;
    test::FixtureHttpServer server;
    // Built from the folder's path, so it must come after `cacheFolder`, which also makes it go
    // before the folder is deleted.
    ImageNetworkFactory network{cacheFolder.filePath("images")};
};

TEST_F(CardTemplatesTest, WithoutAStyleACardIsEmptyAndTakesNoFocus)
{
    for (const char* view :
         {"RecommendationItemTemplateView", "EpisodeInlineTemplateView", "ActorTemplateView"}) {
        // The card sits between two focusable items, so one Tab from `before` tells whether it
        // takes a place in the focus chain.
        QuickStage stage(QByteArray(R"(
Row {
    FocusScope { objectName: "before"; width: 20; height: 20; activeFocusOnTab: true; focus: true }
    )") + view + R"( { objectName: "card" }
    FocusScope { objectName: "after"; width: 20; height: 20; activeFocusOnTab: true }
}
)");
        ASSERT_NE(stage.root(), nullptr) << view;
        QQuickItem* card = stage.child("card");
        EXPECT_EQ(bodyOf(card), nullptr) << view;
        EXPECT_EQ(card->size(), QSizeF(0, 0)) << view;
        ASSERT_TRUE(stage.focused("before")) << view;
        QTest::keyClick(stage.window(), Qt::Key_Tab);
        EXPECT_TRUE(stage.focused("after")) << view << ": the card is skipped";
        EXPECT_FALSE(read(card, "isFocused").toBool()) << view;
    }
}

TEST_F(CardTemplatesTest, RecommendationGradientFollowsTheExactType)
{
    const auto tint = [](const QColor& colour, qreal opacity) {
        return SystemColor::withOpacity(colour, opacity);
    };
    struct Case
    {
        QString type;
        QColor first;
        QColor second;
    };
    // The match is on the exact string: `movie` in lower case gets the same purple and pink as an
    // empty type, not the red and orange of `Movie`.
    const Case cases[] = {
        {"Movie", tint(SystemColor::red(), 0.6), tint(SystemColor::orange(), 0.4)},
        {"Series", tint(SystemColor::blue(), 0.6), tint(SystemColor::purple(), 0.4)},
        {"Episode", tint(SystemColor::green(), 0.6), tint(SystemColor::teal(), 0.4)},
        {"movie", tint(SystemColor::purple(), 0.6), tint(SystemColor::pink(), 0.4)},
        {"", tint(SystemColor::purple(), 0.6), tint(SystemColor::pink(), 0.4)},
    };
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    RecommendationItemTemplate.style: RecommendationItemCardStyle {}
    RecommendationItemTemplateView { objectName: "card"; x: 100; y: 100; width: 416 }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* card = stage.child("card");
    for (const Case& c : cases) {
        // The same card takes all the cases in turn, so the gradient has to follow a change of
        // media. The body is looked up again after the change rather than kept.
        card->setProperty("media", QVariant::fromValue(cardMedia("Arrival", c.type)));
        QQuickItem* gradient = find(bodyOf(card), "typeGradient");
        ASSERT_NE(gradient, nullptr) << c.type.toStdString();
        // The stops are a QML list property, which C++ reaches through a list reference, not as a
        // plain value.
        QQmlListReference stops(read(gradient, "fillGradient").value<QObject*>(), "stops");
        ASSERT_EQ(stops.count(), 2);
        EXPECT_EQ(stops.at(0)->property("color").value<QColor>(), c.first) << c.type.toStdString();
        EXPECT_EQ(stops.at(1)->property("color").value<QColor>(), c.second) << c.type.toStdString();
    }
    // The width of 416 less 16 of padding leaves 400, and 400 × 9 / 16 is 225; the same 16 comes
    // back in the card's height, 241.
    EXPECT_EQ(find(bodyOf(card), "cardFrame")->size(), QSizeF(400, 225)) << "16:9 inside the ring's padding";
    EXPECT_EQ(card->height(), 225 + 16);
    EXPECT_EQ(read(find(bodyOf(card), "backdrop"), "fetches").toBool(), false);
    EXPECT_EQ(server.requestCount(), 0) << "no backdrop, no load";
    stage.grab("recommendation-gradient");
}

TEST_F(CardTemplatesTest, OnlyWebBackdropsLoadAndFailuresKeepTheGradient)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    RecommendationItemTemplate.style: RecommendationItemCardStyle {}
    Grid {
        x: 80; y: 60; columns: 3; spacing: 20
        Repeater {
            model: ["png", "gif", "missing", "junk", "empty", "relative", "file", "resource"]
            RecommendationItemTemplateView { objectName: modelData; width: 416 }
        }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    // The first four are absolute web addresses, two good and two that fail in different ways; the
    // last four are to be refused before any request.
    const std::pair<const char*, QString> backdrops[] = {
        {"png", address("/wide.png")},
        {"gif", address("/anim.gif")},
        {"missing", address("/missing.png")},
        {"junk", address("/junk.png")},
        {"empty", QString()},
        {"relative", QStringLiteral("/wide.png")},
        {"file", QStringLiteral("file:///etc/hostname")},
        {"resource", QStringLiteral("qrc:/assets/AppIcon.svg")},
    };
    for (const auto& [name, backdrop] : backdrops)
        item(stage, name)
            ->setProperty("media",
                          QVariant::fromValue(cardMedia(QString::fromLatin1(name), "Movie", backdrop)));

    // Looked up anew on each call, so a wait sees the item the card has at that moment.
    const auto image = [&](const char* name) { return find(bodyOf(item(stage, name)), "artworkImage"); };
    const auto placeholderShown = [&](const char* name) {
        return read(find(bodyOf(item(stage, name)), "placeholder"), "active").toBool();
    };
    for (const char* name : {"png", "gif"}) {
        ASSERT_TRUE(waitUntil([&] { return read(image(name), "status").toInt() == 1; })) << name;
        EXPECT_TRUE(waitUntil([&] { return !placeholderShown(name); })) << name << ": gone once faded in";
    }
    EXPECT_EQ(read(image("png"), "sourceSize").toSizeF(), QSizeF(400, 225)) << "decoded at the shown size";
    EXPECT_EQ(read(image("gif"), "frameCount").toInt(), 2);
    // The second frame is what makes the card play the picture; the still PNG keeps its `motion`
    // part inactive.
    QQuickItem* animation = find(bodyOf(item(stage, "gif")), "animation");
    ASSERT_NE(animation, nullptr) << "a picture of several frames plays";
    EXPECT_TRUE(read(animation, "playing").toBool());
    EXPECT_EQ(read(find(bodyOf(item(stage, "png")), "motion"), "active").toBool(), false);
    // Status 3 is Image.Error. One address gives no picture and the other gives bytes that do not
    // decode, and both must end with the placeholder still up.
    for (const char* name : {"missing", "junk"}) {
        ASSERT_TRUE(waitUntil([&] { return read(image(name), "status").toInt() == 3; })) << name;
        EXPECT_TRUE(placeholderShown(name)) << name;
        EXPECT_NE(find(bodyOf(item(stage, name)), "typeGradient"), nullptr) << name;
    }
    for (const char* name : {"empty", "relative", "file", "resource"}) {
        // An empty source means the address was dropped before it reached the Image, so nothing
        // could be fetched from it.
        EXPECT_EQ(read(image(name), "source").toUrl(), QUrl()) << name;
        EXPECT_TRUE(placeholderShown(name)) << name;
    }
    // Only the four web addresses were asked for; the animation player fetches its picture
    // again.
    EXPECT_EQ(server.requestCount() - server.requestsTo("/anim.gif").size(), 3);
    // With three requests outside the GIF's and at least one for each path, the other three
    // addresses were asked for exactly once, the failed ones included.
    for (const char* path : {"/wide.png", "/anim.gif", "/missing.png", "/junk.png"})
        EXPECT_FALSE(server.requestsTo(path).isEmpty()) << path;
    stage.grab("recommendation-backdrops");
}

TEST_F(CardTemplatesTest, EnterIsTheTapOfTheFocusedCardOnly)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    RecommendationItemTemplate.style: RecommendationItemCardStyle {}
    Row {
        x: 100; y: 100; spacing: 40
        RecommendationItemTemplateView {
            objectName: "tapped"; width: 416; focus: true
            property int taps: 0
            onTap: taps += 1
        }
        RecommendationItemTemplateView { objectName: "silent"; width: 416 }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* tapped = stage.child("tapped");
    QQuickItem* silent = stage.child("silent");
    // Two cards for one item keep focus apart.
    const MediaItem item = cardMedia("Dune", "Movie");
    // Both cards get an equal item, id included, so focus kept by item instead of by card would
    // light both rings.
    tapped->setProperty("media", QVariant::fromValue(item));
    silent->setProperty("media", QVariant::fromValue(item));

    ASSERT_TRUE(waitUntil([&] { return read(tapped, "isFocused").toBool(); }));
    EXPECT_FALSE(read(silent, "isFocused").toBool());
    EXPECT_EQ(cardRingColour(bodyOf(tapped)), kGreen);
    EXPECT_EQ(cardRingColour(bodyOf(silent)).alpha(), 0);
    stage.grab("recommendation-focus");

    // Return is the main key and Enter the one on the keypad; both count as a tap.
    QTest::keyClick(stage.window(), Qt::Key_Return);
    EXPECT_EQ(read(tapped, "taps").toInt(), 1);
    QTest::keyClick(stage.window(), Qt::Key_Enter);
    EXPECT_EQ(read(tapped, "taps").toInt(), 2);

    QTest::keyClick(stage.window(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return read(silent, "isFocused").toBool(); }))
        << "a card without a tap still takes focus";
    EXPECT_FALSE(read(tapped, "isFocused").toBool());
    EXPECT_EQ(cardRingColour(bodyOf(silent)), kGreen);
    // The silent card has focus now. The count stays at 2, which also shows that the key did not
    // reach its neighbour.
    QTest::keyClick(stage.window(), Qt::Key_Return);
    EXPECT_EQ(read(tapped, "taps").toInt(), 2) << "nothing happens on the card without one";
}

TEST_F(CardTemplatesTest, ServerTextsShowAsTypedAndLoadNothing)
{
    // Markup with an image from the test server: if a text were drawn as rich text, the image's
    // request would appear in the server's log.
    const QString title =
        QStringLiteral("<b>Bold</b><img src=\"") + address("/square.png") + QStringLiteral("\">");
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    RecommendationItemTemplate.style: RecommendationItemCardStyle {}
    EpisodeInlineTemplate.style: EpisodeInlineCardStyle {}
    Column {
        x: 100; y: 100; spacing: 20
        RecommendationItemTemplateView { objectName: "recommendation"; width: 416 }
        EpisodeInlineTemplateView { objectName: "episode"; width: 1200 }
        SearchMediaResultView { objectName: "search" }
        RecommendationItemTemplateView { objectName: "untitled"; width: 416 }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    const MediaItem item = cardMedia(title, "<i>Movie</i>", {}, {}, title);
    stage.child("recommendation")->setProperty("media", QVariant::fromValue(item));
    stage.child("episode")->setProperty("media", QVariant::fromValue(item));
    stage.child("search")->setProperty("media", QVariant::fromValue(item));
    stage.child("untitled")->setProperty("media", QVariant::fromValue(cardMedia(QString())));

    const QList<QQuickItem*> texts = {
        find(bodyOf(stage.child("recommendation")), "title"),
        find(bodyOf(stage.child("recommendation")), "type"), find(bodyOf(stage.child("episode")), "title"),
        find(bodyOf(stage.child("episode")), "overview"), find(stage.child("search"), "title")};
    for (QQuickItem* text : texts) {
        ASSERT_NE(text, nullptr);
        // Qt's Text detects markup by itself by default, so plain text has to be set explicitly on
        // each of these five.
        EXPECT_EQ(read(text, "textFormat").toInt(), int(Qt::PlainText)) << text->objectName().toStdString();
        EXPECT_TRUE(read(text, "text").toString().startsWith("<")) << text->objectName().toStdString();
    }
    EXPECT_EQ(read(find(bodyOf(stage.child("untitled")), "title"), "text").toString(), "Untitled");
    EXPECT_EQ(read(find(bodyOf(stage.child("untitled")), "type"), "text").toString(), "");
    // Given the time to ask, nothing asks for the picture.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(server.requestsTo("/square.png").size(), 0);
    stage.grab("cards-markup");
}

TEST_F(CardTemplatesTest, InlineEpisodeRowLinesGlyphAndRing)
{
    const QString longOverview = QStringLiteral("An overview that goes on and on. ").repeated(40);
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    EpisodeInlineTemplate.style: EpisodeInlineCardStyle {}
    Column {
        x: 100; y: 80; spacing: 24
        EpisodeInlineTemplateView { objectName: "loaded"; width: 1600; focus: true }
        EpisodeInlineTemplateView { objectName: "bare"; width: 1600 }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* loaded = stage.child("loaded");
    QQuickItem* bare = stage.child("bare");
    loaded->setProperty("media", QVariant::fromValue(cardMedia(
                                     QStringLiteral("A title far too long for one line ").repeated(8),
                                     "Episode", {}, address("/wide.png"), longOverview)));
    // No title, picture or overview, so the row has little but the thumbnail to hold its height.
    bare->setProperty("media", QVariant::fromValue(cardMedia(QString(), "Episode")));

    QQuickItem* body = bodyOf(loaded);
    QQuickItem* title = find(body, "title");
    QQuickItem* overview = find(body, "overview");
    // Both texts are far longer than their space: the title is held to one line and the overview
    // to five.
    EXPECT_EQ(read(title, "lineCount").toInt(), 1);
    EXPECT_TRUE(read(title, "truncated").toBool());
    EXPECT_EQ(read(overview, "lineCount").toInt(), 5);
    EXPECT_TRUE(read(overview, "truncated").toBool());
    EXPECT_EQ(find(body, "thumbnail")->size(), QSizeF(320, 180));
    EXPECT_EQ(find(bodyOf(bare), "thumbnail")->size(), QSizeF(320, 180)) << "empty texts keep the thumbnail";

    QQuickItem* image = find(body, "artworkImage");
    ASSERT_TRUE(waitUntil([&] { return shown(image); }));
    for (QQuickItem* card : {loaded, bare}) {
        QQuickItem* glyph = find(bodyOf(card), "playGlyph");
        EXPECT_TRUE(glyph->isVisible());
        // The glyph keeps its 28 with and without a picture here; the search card's is 20 over
        // one.
        EXPECT_EQ(read(glyph, "size").toReal(), 28);
    }
    EXPECT_EQ(read(find(bodyOf(bare), "artworkImage"), "source").toUrl(), QUrl());

    // The ring goes around the whole row, texts included.
    ASSERT_TRUE(waitUntil([&] { return read(loaded, "isFocused").toBool(); }));
    QQuickItem* ring = find(body, "focusRing");
    EXPECT_EQ(cardRingColour(body), kGreen);
    EXPECT_EQ(ring->width(), 1600);
    EXPECT_GE(ring->height(), 180 + 16);
    // The overview's right edge, in the ring's coordinates, lies far past the 320 wide thumbnail,
    // so the ring takes in the texts too.
    EXPECT_GT(overview->mapToItem(ring, QPointF(overview->width(), 0)).x(), 1000);
    EXPECT_EQ(cardRingColour(bodyOf(bare)).alpha(), 0);
    stage.grab("episode-inline");
}

TEST_F(CardTemplatesTest, ActorRowOpensThePersonsAlbumPage)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    ActorListView { objectName: "row"; x: 80; y: 100; width: 1760; ns: "cast"; focus: true }
    ActorListView { objectName: "empty"; x: 80; y: 700; width: 1760 }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    // Held by a pointer so that it can be destroyed midway, while the row still refers to it.
    auto navigator = std::make_unique<RecordingNavigator>();
    QQuickItem* row = stage.child("row");
    const ActorItem first = actor(QStringLiteral("p1"), QStringLiteral("Ada"), address("/square.png"));
    const ActorItem nameless = actor(std::nullopt, QStringLiteral("Nobody"));
    row->setProperty("actors", QVariantList{QVariant::fromValue(first), QVariant::fromValue(nameless)});
    row->setProperty("navigator", QVariant::fromValue(static_cast<QObject*>(navigator.get())));

    // The list makes its cards itself, so the card may not exist yet; it is checked before its
    // focus is.
    ASSERT_TRUE(
        waitUntil([&] { return item(stage, "actorCard0") && item(stage, "actorCard0")->hasActiveFocus(); }));
    QTest::keyClick(stage.window(), Qt::Key_Return);
    ASSERT_EQ(navigator->routes.size(), 1);
    const RouteArg route = navigator->routes.first().value<RouteArg>();
    EXPECT_EQ(route.source, "actor-p1");
    EXPECT_EQ(route.ns, "cast");
    // Checked before the value is taken, since QVariant's value() gives a default-constructed
    // object on a type mismatch instead of failing.
    ASSERT_EQ(route.data.metaType(), QMetaType::fromType<AlbumPageArgs>());
    const AlbumPageArgs args = route.data.value<AlbumPageArgs>();
    EXPECT_FALSE(args.media().has_value());
    ASSERT_TRUE(args.actor().has_value());
    EXPECT_EQ(*args.actor(), first.record());

    QTest::keyClick(stage.window(), Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return item(stage, "actorCard1")->hasActiveFocus(); }));
    QTest::keyClick(stage.window(), Qt::Key_Return);
    ASSERT_EQ(navigator->routes.size(), 2);
    EXPECT_EQ(navigator->routes.last().value<RouteArg>().source, "actor-") << "no id, the bare prefix";

    // The placeholder is a 2:3 portrait at 150 wide; the picture then takes its own shape.
    QQuickItem* barePicture = find(bodyOf(item(stage, "actorCard1")), "picture");
    // A width of 150 at 2:3 gives a height of 225.
    EXPECT_EQ(barePicture->size(), QSizeF(150, 225));
    QQuickItem* picture = find(bodyOf(item(stage, "actorCard0")), "picture");
    // The 300 × 300 picture turns the 225 high placeholder into a square, 150 × 150, once it is
    // loaded.
    ASSERT_TRUE(waitUntil([&] { return picture->height() == 150; })) << picture->height();
    ASSERT_TRUE(waitUntil([&] { return shown(find(picture, "artworkImage")); }));
    EXPECT_EQ(picture->width(), 150);
    stage.grab("actor-row");

    // A released navigator makes the press do nothing.
    navigator.reset();
    // The row must let go by itself when the object dies. A pointer left behind would be used by
    // the key press below.
    EXPECT_EQ(read(row, "navigator").value<QObject*>(), nullptr);
    QTest::keyClick(stage.window(), Qt::Key_Return);

    QQuickItem* empty = stage.child("empty");
    // With no actors the row asks for no height, so it leaves no gap of its own in a layout.
    EXPECT_EQ(read(empty, "count").toInt(), 0);
    EXPECT_EQ(empty->implicitHeight(), 0);
}

TEST_F(CardTemplatesTest, LongCastMakesOnlyTheCardsInView)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    ActorListView { objectName: "row"; x: 80; y: 100; width: 1760 }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    QVariantList cast;
    for (int index = 0; index < 200; ++index)
        cast.append(
            QVariant::fromValue(actor(QString::number(index), QStringLiteral("Person %1").arg(index))));
    stage.child("row")->setProperty("actors", cast);
    EXPECT_EQ(read(stage.child("row"), "count").toInt(), 200);
    qsizetype made = 0;
    // The lookup gives null for a card that was not made, so this counts the ones in the visual
    // tree.
    for (int index = 0; index < 200; ++index)
        made += item(stage, QByteArray("actorCard" + QByteArray::number(index)).constData()) ? 1 : 0;
    // About eleven pictures 150 wide fit in 1760. The bounds are loose to allow for spacing and
    // cards made ahead, yet far below 200.
    EXPECT_GT(made, 5);
    EXPECT_LT(made, 40);
}

TEST_F(CardTemplatesTest, HorizontalActorCardIsACompactLineWithoutFocus)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    ActorTemplate.style: HorizontalActorCardStyle {}
    Column {
        x: 100; y: 100; spacing: 20
        FocusScope { objectName: "before"; width: 20; height: 20; activeFocusOnTab: true; focus: true }
        ActorTemplateView { objectName: "card" }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* card = stage.child("card");
    card->setProperty("actor", QVariant::fromValue(actor(QStringLiteral("p1"), QStringLiteral("Ada"),
                                                         address("/square.png"))));
    QQuickItem* image = find(bodyOf(card), "artworkImage");
    ASSERT_TRUE(waitUntil([&] { return shown(image); }));
    EXPECT_EQ(image->size(), QSizeF(50, 50));
    // This style has no ring to show focus with, and the Tab below must leave the card unfocused
    // as well.
    EXPECT_EQ(find(bodyOf(card), "focusRing"), nullptr);
    EXPECT_EQ(read(find(bodyOf(card), "name"), "text").toString(), "Ada");
    ASSERT_TRUE(stage.focused("before"));
    QTest::keyClick(stage.window(), Qt::Key_Tab);
    EXPECT_FALSE(read(card, "isFocused").toBool());
    stage.grab("actor-horizontal");
}

TEST_F(CardTemplatesTest, SearchCardLoadsOnlyHttpArtwork)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    Grid {
        x: 100; y: 100; columns: 4; spacing: 40
        Repeater {
            model: ["web", "relative", "empty", "other"]
            SearchMediaResultView { objectName: modelData; focus: index === 0 }
        }
    }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    // The ftp address is absolute yet not http, so it is refused like the relative and empty ones.
    const std::pair<const char*, QString> primaries[] = {
        {"web", address("/wide.png")},
        {"relative", QStringLiteral("/wide.png")},
        {"empty", QString()},
        {"other", QStringLiteral("ftp://127.0.0.1/wide.png")},
    };
    for (const auto& [name, primary] : primaries)
        item(stage, name)
            ->setProperty("media",
                          QVariant::fromValue(cardMedia(QString::fromLatin1(name), "Movie", {}, primary)));

    QQuickItem* web = item(stage, "web");
    ASSERT_TRUE(waitUntil([&] { return shown(find(web, "artworkImage")); }));
    // The play glyph is 20 over a loaded picture and 28 on the placeholder.
    EXPECT_EQ(read(find(web, "playGlyph"), "size").toReal(), 20);
    for (const char* name : {"relative", "empty", "other"}) {
        QQuickItem* card = item(stage, name);
        EXPECT_FALSE(read(find(card, "artwork"), "fetches").toBool()) << name;
        EXPECT_TRUE(read(find(card, "placeholder"), "active").toBool()) << name;
        EXPECT_EQ(read(find(card, "playGlyph"), "size").toReal(), 28) << name;
    }
    // The one request is for `web`; the other three cards asked for nothing.
    EXPECT_EQ(server.requestCount(), 1);
    // The artwork's 320 and 16 more; 320 × 180 keeps 16:9.
    EXPECT_EQ(web->width(), 336);
    EXPECT_EQ(find(web, "artworkArea")->size(), QSizeF(320, 180));

    web->forceActiveFocus();
    ASSERT_TRUE(waitUntil([&] { return web->hasActiveFocus(); }));
    EXPECT_EQ(cardRingColour(web), kGreen);
    EXPECT_EQ(cardRingColour(item(stage, "other")).alpha(), 0);
    stage.grab("search-results");
    // Moves focus on, so that the ring is seen to go as well as come.
    QTest::keyClick(stage.window(), Qt::Key_Tab);
    EXPECT_EQ(cardRingColour(web).alpha(), 0);
}

#include "CardTemplatesTest.moc"
