// The lazy picture against a loopback image server, through the real performance manager.
#include "QuickStage.h"
#include "components/TVLazyImage.h"
#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace orvane;
using test::FixtureHttpServer;
using test::HeldAnswer;

namespace {

const QColor stageColour(0x10, 0x14, 0x1c);
// The placeholder and the picture are far apart in colour, so one sampled pixel tells which of
// them is drawn. Dimmed over the stage, the placeholder comes to (83, 62, 34), against (40, 110,
// 220) for the picture.
const QColor placeholderColour(240, 160, 48);
const QColor pictureColour(40, 110, 220);

FixtureHttpServer::Response picture()
{
    // One flat colour at 120 by 180, the same 2:3 shape as the 300 by 450 items, so the sampled
    // pixel does not depend on how the picture is scaled.
    return FixtureHttpServer::Response::make(200, test::encodedImage({120, 180}, pictureColour), "image/png");
}

// The placeholder drawn at 30 % over the stage.
QColor dimmedPlaceholder()
{
    // Adding 0.5 before the cut to int rounds to the nearest value. For red that is 240 * 0.3 + 16
    // * 0.7 + 0.5 = 83.7, cut to 83.
    const auto mix = [](int front, int back) { return int(front * 0.3 + back * 0.7 + 0.5); };
    return QColor(mix(placeholderColour.red(), stageColour.red()),
                  mix(placeholderColour.green(), stageColour.green()),
                  mix(placeholderColour.blue(), stageColour.blue()));
}

bool closeColours(const QColor& a, const QColor& b)
{
    // Three steps of slack per channel leave room for rounding in blending and scaling. Alpha is
    // not compared.
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// Four pictures in a row, hidden until a test shows them; their addresses and the
// placeholder are set from the test.
class LazyImageStage
{
public:
    LazyImageStage()
        : stage_(R"(
Item {
    width: 1920; height: 1080
    Text { x: 120; y: 80; text: "Posters"; color: "white"; font.pixelSize: 40 }
    Row {
        x: 120; y: 180
        spacing: 40
        TVLazyImage { objectName: "first"; width: 300; height: 450; visible: false }
        TVLazyImage { objectName: "second"; width: 300; height: 450; visible: false }
        TVLazyImage { objectName: "third"; width: 300; height: 450; visible: false }
        TVLazyImage { objectName: "fourth"; width: 300; height: 450; visible: false }
    }
})")
    {
        // The placeholder is written to a real file because the item takes it as an address. Both
        // members exist by the time this body runs, and the items are still hidden, so setting the
        // placeholder comes before any appearance.
        const QString file = folder_.filePath(QStringLiteral("placeholder.png"));
        QImage placeholder(60, 90, QImage::Format_RGB32);
        placeholder.fill(placeholderColour);
        placeholder.save(file);
        for (const char* name : {"first", "second", "third", "fourth"}) {
            if (TVLazyImage* image = stage_.child<TVLazyImage>(name))
                image->setPlaceholder(QUrl::fromLocalFile(file));
        }
    }

    TVLazyImage* image(const char* name) const { return stage_.child<TVLazyImage>(name); }
    QQuickItem* spinner(const char* name) const
    {
        return image(name)->findChild<QQuickItem*>(QStringLiteral("spinner"));
    }
    // The colour near the picture's top left corner, clear of the spinner.
    QColor colourOf(const char* name)
    {
        // The point is taken in the item's coordinates and mapped to the scene, so it follows the
        // item's place in the row. Grabbing the window renders the current state first.
        const QPointF corner = image(name)->mapToScene(QPointF(20, 20));
        return stage_.window()->grabWindow().pixelColor(corner.toPoint());
    }
    void grab(const char* name) { stage_.grab(name); }

private:
    // Declared before the stage, so the folder and the placeholder file in it are removed only
    // after the items that use them are destroyed.
    QTemporaryDir folder_;
    test::QuickStage stage_;
};

} // namespace

TEST(LazyImage, LoadsOnAppearanceOneRequestAtATimeAndLaterFromTheCache)
{
    FixtureHttpServer server;
    // Holds the answer back until release is called, which keeps the item in its loading state for
    // as long as the checks need.
    HeldAnswer slow(picture());
    server.on("GET", "/poster.png", slow.handler());
    LazyImageStage stage;
    TVLazyImage* image = stage.image("first");
    ASSERT_NE(image, nullptr);

    // The address is set while the item is hidden, to show that it takes an appearance, not an
    // address, to start the load.
    image->setUrl(server.url("/poster.png"));
    EXPECT_FALSE(image->isLoading()) << "an address alone asks for nothing";
    image->setVisible(true);
    EXPECT_TRUE(image->isLoading());
    // Waiting for the request to reach the server proves that the load has really started before
    // its looks are checked.
    ASSERT_TRUE(server.waitForRequests(1));

    // While the answer is held: the dimmed placeholder with the spinner, scaled up, above it.
    QQuickItem* spinner = stage.spinner("first");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->scale(), TVLazyImage::spinnerScale);
    EXPECT_EQ(spinner->mapToItem(image, spinner->boundingRect().center()), image->boundingRect().center());
    EXPECT_TRUE(closeColours(stage.colourOf("first"), dimmedPlaceholder()))
        << stage.colourOf("first").name().toStdString();
    stage.grab("lazy-image-loading");

    // A second appearance during the load starts nothing.
    image->setVisible(false);
    // Whether this started a second request shows in the request count after the release, which
    // must still be 1.
    image->setVisible(true);
    EXPECT_TRUE(image->isLoading());

    slow.release();
    ASSERT_TRUE(test::waitUntil([&] { return !image->isLoading(); }));
    EXPECT_TRUE(image->loaded());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(closeColours(stage.colourOf("first"), pictureColour))
        << "the picture stretched over the item";
    EXPECT_EQ(server.requestsTo("/poster.png").size(), 1);

    // The next appearance asks again and the cache answers at once.
    image->setVisible(false);
    image->setVisible(true);
    // There is no wait before this check: a cached picture must be in place by the time setVisible
    // returns, without a pass through the loading state.
    EXPECT_FALSE(image->isLoading());
    EXPECT_TRUE(image->loaded());
    EXPECT_EQ(server.requestsTo("/poster.png").size(), 1);
}

TEST(LazyImage, WithoutAPictureItEndsOnTheDimmedPlaceholder)
{
    FixtureHttpServer server;
    // The body is a valid red picture, so an item that ignored the 404 status would show red and
    // fail the colour check.
    server.on("GET", "/missing.png",
              FixtureHttpServer::Response::make(404, test::encodedImage({120, 180}, Qt::red), "image/png"));
    // The opposite case: the status and the content type promise a picture, but the bytes cannot
    // be decoded.
    server.on("GET", "/text.png", FixtureHttpServer::Response::make(200, "no picture here", "image/png"));
    LazyImageStage stage;

    struct Case
    {
        const char* item;
        const char* path; // empty: no address
    };
    const QList<Case> cases{
        {"first", ""},
        {"second", "/missing.png"},
        {"third", "/text.png"},
    };
    for (const Case& c : cases) {
        TVLazyImage* image = stage.image(c.item);
        ASSERT_NE(image, nullptr);
        // An empty path leaves the address unset. That item never enters the loading state, so the
        // wait below ends at once.
        if (*c.path)
            image->setUrl(server.url(QString::fromLatin1(c.path)));
        image->setVisible(true);
        if (!*c.path) {
            EXPECT_FALSE(image->isLoading()) << "without an address nothing is asked";
        }
        ASSERT_TRUE(test::waitUntil([&] { return !image->isLoading(); })) << c.item;
        EXPECT_FALSE(image->loaded()) << c.item;
        EXPECT_FALSE(stage.spinner(c.item)->isVisible()) << c.item;
        EXPECT_TRUE(closeColours(stage.colourOf(c.item), dimmedPlaceholder())) << c.item;
    }
    // One request for each of the two addresses: a failure is not retried, and the item without an
    // address sends nothing.
    EXPECT_EQ(server.requestCount(), 2);
    stage.grab("lazy-image-failed");
}
