#include "components/NinePatchRim.h"
#include "QuickStage.h"
#include "support/PictureDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace orvane;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;
using Patch = NinePatchRim::Patch;

TEST(NinePatchRimPatches, CornersKeepTheirSizeAndTheMiddleIsLeftOutUnlessAsked)
{
    // A 38-pixel picture with 18-pixel corners over a 229 × 342 area: the card shadow's case.
    const QList<Patch> rim = NinePatchRim::patches({229, 342}, {38, 38}, 18, false);
    ASSERT_EQ(rim.size(), 8);
    EXPECT_EQ(rim.front(), (Patch{{0, 0, 18, 18}, {0, 0, 18.0 / 38, 18.0 / 38}})) << "the corner 1:1";
    EXPECT_EQ(rim.back(), (Patch{{211, 324, 18, 18}, {20.0 / 38, 20.0 / 38, 18.0 / 38, 18.0 / 38}}));
    const auto middle = QRectF(18, 18, 193, 306);
    for (const Patch& patch : rim)
        EXPECT_FALSE(patch.target.intersects(middle)) << "nothing drawn in the middle";
    // Together the patches cover the area but for the middle, once.
    qreal covered = 0;
    for (const Patch& patch : rim)
        covered += patch.target.width() * patch.target.height();
    EXPECT_DOUBLE_EQ(covered, 229.0 * 342 - middle.width() * middle.height());

    const QList<Patch> whole = NinePatchRim::patches({229, 342}, {38, 38}, 18, true);
    ASSERT_EQ(whole.size(), 9);
    EXPECT_EQ(whole.back(), (Patch{middle, {18.0 / 38, 18.0 / 38, 2.0 / 38, 2.0 / 38}}));

    // A frame's line: the straight edges only as deep as `edge`, the corners whole.
    const QList<Patch> frame = NinePatchRim::patches({221, 334}, {42, 42}, 14, false, 4);
    ASSERT_EQ(frame.size(), 8);
    EXPECT_EQ(frame[0].target, QRectF(0, 0, 14, 14));
    EXPECT_EQ(frame[1], (Patch{{14, 0, 193, 4}, {14.0 / 42, 0, 14.0 / 42, 4.0 / 42}})) << "top";
    EXPECT_EQ(frame[3], (Patch{{0, 14, 4, 306}, {0, 14.0 / 42, 4.0 / 42, 14.0 / 42}})) << "left";
    EXPECT_EQ(frame[4], (Patch{{217, 14, 4, 306}, {38.0 / 42, 14.0 / 42, 4.0 / 42, 14.0 / 42}})) << "right";
    EXPECT_EQ(frame[6], (Patch{{14, 330, 193, 4}, {14.0 / 42, 38.0 / 42, 14.0 / 42, 4.0 / 42}})) << "bottom";
    EXPECT_EQ(NinePatchRim::patches({221, 334}, {42, 42}, 14, true, 4).size(), 9)
        << "with the middle the edges reach it";
    EXPECT_EQ(NinePatchRim::patches({221, 334}, {42, 42}, 14, true, 4)[1].target, QRectF(14, 0, 193, 14));

    // Corners larger than half the area or the picture meet in the middle; nothing empty.
    const QList<Patch> small = NinePatchRim::patches({20, 100}, {38, 38}, 18, true);
    for (const Patch& patch : small)
        EXPECT_FALSE(patch.target.isEmpty());
    EXPECT_EQ(small.front().target, QRectF(0, 0, 10, 18));
    EXPECT_TRUE(NinePatchRim::patches({0, 10}, {38, 38}, 18, true).isEmpty());
    EXPECT_TRUE(NinePatchRim::patches({10, 10}, {}, 18, true).isEmpty());
}

namespace {

// A card's shadow under an opaque picture, and the same shadow as a BorderImage under it.
const QByteArray shadowStage = R"(
Item {
    width: 600; height: 500
    property url picture
    property bool reference: false
    Item {
        x: 100.5; y: 60; width: 658 / 3; height: 332
        CardShadow {
            objectName: "shadow"
            visible: !parent.parent.reference
            blur: 4; verticalOffset: 2; opacity: 0.2
            coverPicture: cover
            covered: cover.status === Image.Ready
        }
        BorderImage {
            visible: parent.parent.reference
            anchors.fill: parent
            anchors.margins: -5
            anchors.topMargin: -3
            anchors.bottomMargin: -7
            opacity: 0.2
            source: "qrc:/shadows/shadow-4.png"
            border { left: 18; right: 18; top: 18; bottom: 18 }
        }
        Image { objectName: "cover"; id: cover; anchors.fill: parent; source: parent.parent.picture }
    }
}
)";

} // namespace

TEST(NinePatchRimLooks, TheShadowUnderAnOpaquePictureLooksAsTheBorderImageDid)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Opaque, so the shadow's middle lies hidden under it; soft colours so that any shadow
    // drawn through it would show.
    QImage picture(229, 338, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x / 2, 60 + y / 3, 120));
    }
    const QString path = folder.filePath(QStringLiteral("poster.jpg"));
    ASSERT_TRUE(picture.save(path, "JPEG", 95));

    QuickStage stage(shadowStage);
    ASSERT_NE(stage.root(), nullptr);
    stage.root()->setProperty("picture", QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return read(stage.child("cover"), "status").toInt() == 1; }));
    const bool hardware =
        QSGRendererInterface::isApiRhiBased(stage.window()->rendererInterface()->graphicsApi());
    EXPECT_EQ(stage.child<NinePatchRim>("shadow")->hollow(), true);

    const QImage rim = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    stage.root()->setProperty("reference", true);
    const QImage reference = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(rim.size(), reference.size());
    EXPECT_LE(test::pictureDifference(rim, reference).largest, 1)
        << (hardware ? "the rim without its middle" : "the software scene graph's BorderImage");
    // The shadow is there at all: darker just outside the card's lower edge than far from it.
    EXPECT_LT(qRed(rim.pixel(200, 60 + 332 + 3)), qRed(rim.pixel(200, 480)));
}
