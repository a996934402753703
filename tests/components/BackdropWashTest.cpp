/*
 * Compares two ways of drawing a page's backdrop: one opaque layer with the picture, its opacity
 * and the material folded together over black, and the separate picture and material layers it
 * stands for. The first tests check the folding and decoding on plain images, the folded colour
 * against a QPainter reference. The later ones run QML stages against a local HTTP server, grab
 * the window drawn each way and compare the pixels. They also check fetching, failed pictures and
 * the choice between the two ways under a hardware or software scene graph.
 */
#include "components/BackdropWash.h"
#include "QuickStage.h"
#include "components/SystemColor.h"
#include "components/WashPicture.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/PageBackground.h"
#include "support/FixtureHttpServer.h"
#include "support/PictureDifference.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QQmlComponent>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace orvane;
using orvane::test::channelDistance;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

// The page background's two layers as a painter composites them over black: the picture's
// colour at `opacity`, the material over it.
QRgb paintedOverBlack(QRgb premultiplied, qreal opacity, const QColor& material)
{
    QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
    // This format holds premultiplied values and setPixel stores the value as given, so the caller
    // has to pass a premultiplied colour.
    picture.setPixel(0, 0, premultiplied);
    QPainter painter(&canvas);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, picture);
    // The material carries its own alpha; with the picture's opacity still set it would be dimmed
    // by that as well.
    painter.setOpacity(1);
    painter.fillRect(0, 0, 1, 1, material);
    painter.end();
    return canvas.pixel(0, 0);
}

// A picture with soft colours everywhere and a hard edge in the middle, wider than 16:9 so
// that its sides are cropped.
QByteArray washFixture()
{
    QImage image(96, 36, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The lower right quarter gets 120 more red. At x = 48 red steps from 96 to 216 across
            // the edge, and from x = 68 the sum passes 255 and is capped.
            const int edge = x >= 48 && y >= 18 ? 120 : 0;
            image.setPixel(x, y, qRgb(std::min(255, x * 2 + edge), y * 6, 255 - x * 2));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool onOpenGL(QuickStage& stage)
{
    // True for the APIs Qt drives through its RHI layer, OpenGL among them, and false for the
    // software renderer.
    return QSGRendererInterface::isApiRhiBased(stage.window()->rendererInterface()->graphicsApi());
}

} // namespace

TEST(WashPicture, FoldedColourIsTheTwoLayersOverBlack)
{
    // Besides the system's material: a clear one that must leave the picture alone, an opaque
    // white that must hide it, and a mostly transparent tint.
    const QColor materials[] = {SystemColor::material(), QColor(0, 0, 0, 0), QColor(255, 255, 255, 255),
                                QColor(200, 30, 90, 40)};
    const QRgb pictures[] = {qRgb(0, 0, 0),
                             qRgb(255, 255, 255),
                             qRgb(12, 180, 250),
                             qRgb(250, 120, 3),
                             qPremultiply(qRgba(200, 100, 50, 128)),
                             qRgba(0, 0, 0, 0),
                             qPremultiply(qRgba(255, 255, 255, 1))};
    for (const QColor& material : materials) {
        for (QRgb picture : pictures) {
            for (qreal opacity : {0.95, 1.0, 0.5}) {
                SCOPED_TRACE(testing::Message() << material.name(QColor::HexArgb).toStdString() << " over "
                                                << std::hex << picture << " at " << opacity);
                const QRgb folded = foldedWashColor(picture, opacity, material);
                EXPECT_EQ(qAlpha(folded), 255) << "one opaque layer";
                // One level is allowed because the painter rounds after each of its two layers,
                // while the fold may round elsewhere.
                EXPECT_LE(channelDistance(folded, paintedOverBlack(picture, opacity, material)), 1);
            }
        }
    }
}

TEST(WashPicture, FoldedPictureIsOpaqueWithEveryPixelFolded)
{
    // Straight (not premultiplied) colours, some translucent or clear: the fold reads them as
    // the premultiplied picture the Image would have drawn.
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Alpha falls by 63 a column: 255, 192, 129, 66, 3.
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 60, y * 120, 200, 255 - x * 63));
    }
    const QColor material = SystemColor::material();
    const QImage folded = foldedWashPicture(picture, 0.95, material);
    ASSERT_EQ(folded.size(), picture.size());
    EXPECT_FALSE(folded.hasAlphaChannel()) << "drawn as an opaque texture";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The picture holds straight colours and foldedWashColor takes a premultiplied one, so
            // the pixel is converted first.
            const QRgb expected = foldedWashColor(qPremultiply(picture.pixel(x, y)), 0.95, material);
            EXPECT_LE(channelDistance(folded.pixel(x, y), expected), 1) << x << "," << y;
            EXPECT_EQ(qAlpha(folded.pixel(x, y)), 255);
        }
    }
    EXPECT_TRUE(foldedWashPicture(QImage(), 0.95, material).isNull());
}

TEST(WashPicture, DecodesAsTheImageDoesForACroppedSourceSize)
{
    // Covering 32 × 18 from 96 × 36 needs the larger of the factors 1/3 and 1/2, which gives 48 ×
    // 18; the extra width is kept for the item to crop.
    const QImage decoded = decodeWashPicture(washFixture(), {32, 18});
    EXPECT_EQ(decoded.size(), QSize(48, 18)) << "scaled to cover 32 × 18 keeping its shape";
    EXPECT_EQ(decoded.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(decodeWashPicture("these bytes are no picture", {32, 18}).isNull());
}

namespace {

// Holds both ways of drawing over the same source and material, with `layered` choosing the
// visible one, so a test can grab one after the other from the same window. The source size and
// the opacity must stay equal in both, or the grabs would differ for that reason alone.
constexpr auto washStage = R"(
Item {
    id: root
    width: 1920; height: 1080
    property url source
    property bool layered: false
    property color material: SystemColor.material
    // What a fading page shows through.
    Rectangle { objectName: "under"; anchors.fill: parent; color: "white"; visible: false }
    BackdropWash {
        objectName: "wash"
        anchors.fill: parent
        visible: !root.layered
        source: root.source
        sourceSize: Qt.size(32, 18)
        pictureOpacity: 0.95
        materialColor: root.material
    }
    Item {
        anchors.fill: parent
        visible: root.layered
        Image {
            objectName: "image"
            anchors.fill: parent
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(32, 18)
            smooth: true
            opacity: 0.95
            source: root.source
        }
        Rectangle { anchors.fill: parent; color: root.material }
    }
}
)";

class BackdropWashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cacheFolder.isValid());
        server.serveBytes("/wash.png", washFixture(), "image/png");
        // Set before a stage builds its engine on this factory; the OpenGL test looks for it in
        // the request to prove which network was used.
        network.setUserAgent(QStringLiteral("OrvaneTest/1"));
    }

    int requestsFor(const QByteArray& path) const
    {
        const auto requests = server.requests();
        return int(std::count_if(requests.begin(), requests.end(),
                                 [&](const auto& request) { return request.path == path; }));
    }

    QTemporaryDir cacheFolder;
    test::FixtureHttpServer server;
    // Takes its path from `cacheFolder`, so it must be declared after it; it is also destroyed
    // before the folder is removed.
    ImageNetworkFactory network{cacheFolder.filePath("images")};
};

// Both ways of drawing the background, grabbed from the window.
struct Grabs
{
    QImage wash;
    QImage layers;
};

// Switches the stage to each way in turn and grabs a frame. It leaves `layered` true, so a caller
// that goes on to look at the wash has to set it back. The conversion to RGB32 drops alpha, so
// that just the colours count.
Grabs grabBoth(QuickStage& stage)
{
    Grabs grabs;
    stage.root()->setProperty("layered", false);
    grabs.wash = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    stage.root()->setProperty("layered", true);
    grabs.layers = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    return grabs;
}

} // namespace

TEST_F(BackdropWashTest, OnOpenGLLooksLikeThePictureUnderTheMaterial)
{
    QuickStage stage(washStage, &network);
    ASSERT_NE(stage.root(), nullptr);
    if (!onOpenGL(stage))
        GTEST_SKIP() << "the wash is drawn by the hardware scene graphs (BackdropWashOnOpenGL)";
    // The fold assumes black behind it, so the translucent layers need a black window to give the
    // same colours.
    stage.window()->setColor(Qt::black);
    auto* wash = stage.child<BackdropWash>("wash");
    QQuickItem* image = stage.child("image");
    EXPECT_TRUE(wash->drawn());

    stage.root()->setProperty("source", server.url(QStringLiteral("/wash.png")));
    // Status 1 is Image.Ready. Both must be loaded, or a grab would catch one way without its
    // picture.
    ASSERT_TRUE(waitUntil([&] { return wash->ready() && read(image, "status").toInt() == 1; }));
    EXPECT_EQ(wash->picture().size(), QSize(48, 18));
    const auto requests = server.requests();
    const auto fetched = std::find_if(requests.begin(), requests.end(),
                                      [](const auto& request) { return request.path == "/wash.png"; });
    ASSERT_NE(fetched, requests.end());
    EXPECT_EQ(fetched->header("User-Agent"), "OrvaneTest/1") << "through the engine's network";

    Grabs grabs = grabBoth(stage);
    ASSERT_EQ(grabs.wash.size(), grabs.layers.size());
    test::saveScreen(grabs.wash, QStringLiteral("components-backdrop-wash-opengl"));
    test::saveScreen(grabs.layers, QStringLiteral("components-backdrop-layers-opengl"));
    // Channels may be one level apart; `beyond` counts the pixels outside that, and the limit
    // below is 1% of the grab, 20736 pixels at 1920 × 1080.
    test::PictureDifference apart = test::pictureDifference(grabs.wash, grabs.layers, 1);
    EXPECT_LE(apart.largest, 2) << "the same at every pixel but for rounding";
    EXPECT_LT(apart.beyond, grabs.wash.width() * grabs.wash.height() / 100)
        << "within 1/255 nearly everywhere";

    // Another shape crops the picture elsewhere (one whose crop falls on whole pixels: the
    // Image snaps its crop to them, the wash does not); another material is drawn at once.
    stage.root()->setWidth(720);
    // At 720 × 1080 the 48 × 18 picture is scaled by 60 to 2880 × 1080. The crop takes 1080
    // pixels, 18 of the picture's, off either side, a whole number.
    stage.root()->setProperty("material", QColor(200, 30, 90, 40));
    grabs = grabBoth(stage);
    apart = test::pictureDifference(grabs.wash, grabs.layers, 1);
    EXPECT_LE(apart.largest, 2);
    // While the page fades, what is under the wash shows through it.
    stage.root()->setProperty("layered", false);
    stage.child("under")->setVisible(true);
    wash->setOpacity(0.5);
    const QImage faded = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    for (const QPoint at : {QPoint(10, 10), QPoint(350, 540), QPoint(710, 1070)}) {
        const QRgb whole = grabs.wash.pixel(at);
        // Half wash, half white (255), rounded up: a channel of 100 gives 356 / 2 = 178.
        const auto half = [](int channel) { return (channel + 255 + 1) / 2; };
        EXPECT_LE(channelDistance(faded.pixel(at),
                                  qRgb(half(qRed(whole)), half(qGreen(whole)), half(qBlue(whole)))),
                  2)
            << at.x() << "," << at.y();
    }
    // The checks below count on the full width and the system's material: they read the pixel at
    // (960, 540) and compare it with that material.
    wash->setOpacity(1);
    stage.child("under")->setVisible(false);
    stage.root()->setWidth(1920);
    stage.root()->setProperty("material", SystemColor::material());

    // Another wash of the engine shows the same picture in its first frame, without a fetch.
    const int fetches = requestsFor("/wash.png");
    QQmlComponent component(&stage.engine());
    component.setData(
        "import Orvane.Components\nBackdropWash { width: 100; height: 100; sourceSize: Qt.size(32, 18) }",
        QUrl(QStringLiteral("second.qml")));
    std::unique_ptr<QObject> second(component.createWithInitialProperties(
        {{QStringLiteral("source"), server.url(QStringLiteral("/wash.png"))}}));
    ASSERT_NE(second, nullptr) << component.errorString().toStdString();
    // Read straight after creation with no wait between, so the picture has to come from one
    // already held for this engine.
    EXPECT_TRUE(read(second.get(), "ready").toBool());
    EXPECT_EQ(requestsFor("/wash.png"), fetches);

    // A picture that fails leaves the material alone, as the Image does.
    stage.root()->setProperty("source", server.url(QStringLiteral("/missing.png")));
    EXPECT_FALSE(wash->ready()) << "the old picture goes at once";
    // Waits for the Image to reach status 3, Image.Error, as well: the request alone arrives
    // before its failure is known.
    ASSERT_TRUE(
        waitUntil([&] { return requestsFor("/missing.png") > 0 && read(image, "status").toInt() == 3; }));
    grabs = grabBoth(stage);
    apart = test::pictureDifference(grabs.wash, grabs.layers, 1);
    EXPECT_LE(apart.largest, 1);
    // A clear picture adds nothing, so what is left is the material over black.
    EXPECT_EQ(grabs.wash.pixel(960, 540), foldedWashColor(qRgba(0, 0, 0, 0), 0.95, SystemColor::material()));
}

TEST_F(BackdropWashTest, PageBackgroundDrawsOneLayerOnlyWhereTheSceneGraphCan)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    // What a page's background covers: the material a tab's stack puts under some pages.
    Rectangle { objectName: "under"; anchors.fill: parent; color: Qt.rgba(0.06, 0.08, 0.11, 0.85) }
    PageBackgroundView { objectName: "view"; anchors.fill: parent; backgroundType: "image" }
}
)",
                     &network);
    ASSERT_NE(stage.root(), nullptr);
    PageBackground background;
    background.setBgImage(server.url(QStringLiteral("/wash.png")));
    stage.child("view")->setProperty("background", QVariant::fromValue<QObject*>(&background));
    auto* wash = stage.child<BackdropWash>("backgroundWash");
    ASSERT_NE(wash, nullptr);
    if (onOpenGL(stage)) {
        EXPECT_TRUE(wash->drawn());
        EXPECT_TRUE(read(stage.child("view"), "opaque").toBool()) << "the wash hides what is under the page";
        EXPECT_TRUE(waitUntil([&] { return wash->ready(); }));
        EXPECT_EQ(stage.child("backgroundImage"), nullptr);
        EXPECT_EQ(stage.child("material"), nullptr);
        // Nothing under the wash shows: leaving it out changes no pixel.
        const QImage covered = stage.window()->grabWindow();
        stage.child("under")->setVisible(false);
        EXPECT_EQ(stage.window()->grabWindow(), covered);
        return;
    }
    // The software scene graph: the picture and the material as they were; the wash fetches
    // nothing.
    EXPECT_FALSE(wash->drawn());
    EXPECT_FALSE(wash->isVisible());
    EXPECT_FALSE(read(stage.child("view"), "opaque").toBool());
    QQuickItem* image = stage.child("backgroundImage");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(stage.child("material"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return read(image, "status").toInt() == 1; }));
    // Counted after the Image is ready, so its own request is already in the number.
    EXPECT_EQ(requestsFor("/wash.png"), 1) << "the Image's fetch only";
    EXPECT_FALSE(wash->ready());
}
