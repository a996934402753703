#include "QuickStage.h"
#include "components/SystemColor.h"
#include "support/PictureDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>

using orvane::SystemColor;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

// The largest difference of any channel between two premultiplied pixels.
int difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

QRgb premultipliedAt(const QImage& image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

} // namespace

// Each part of the sheet is its picture (or colour) premultiplied by the opacity the card draws
// it at, with its edge pixels repeated one pixel around it.
TEST(CardSheet, HoldsEachPieceAtTheOpacityTheCardDrawsIt)
{
    const QImage sheet = QImage(QStringLiteral(":/shadows/card-sheet.png"))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(sheet.isNull());
    QImage ribbon(4, 4, QImage::Format_ARGB32_Premultiplied);
    ribbon.fill(SystemColor::orange());
    struct Part
    {
        const char* what;
        QImage picture;
        QRect place;
        double opacity;
    };
    const Part parts[] = {
        {"the card's shadow", QImage(QStringLiteral(":/shadows/shadow-4.png")), QRect(1, 1, 38, 38), 0.2},
        {"the border ring", QImage(QStringLiteral(":/shadows/stroke-12.png")), QRect(41, 1, 42, 42), 0.45},
        {"the ribbon's colour", ribbon, QRect(85, 1, 4, 4), 0.75},
    };
    for (const Part& part : parts) {
        const QImage picture = part.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(picture.size(), part.place.size()) << part.what;
        int largest = 0;
        for (int y = -1; y <= picture.height(); ++y) {
            for (int x = -1; x <= picture.width(); ++x) {
                const QRgb p = premultipliedAt(picture, std::clamp(x, 0, picture.width() - 1),
                                               std::clamp(y, 0, picture.height() - 1));
                const auto scaled = [&](int channel) { return int(std::lround(channel * part.opacity)); };
                const QRgb expected =
                    qRgba(scaled(qRed(p)), scaled(qGreen(p)), scaled(qBlue(p)), scaled(qAlpha(p)));
                largest = std::max(
                    largest,
                    difference(premultipliedAt(sheet, part.place.x() + x, part.place.y() + y), expected));
            }
        }
        // The sheet is stored unpremultiplied: a faint pixel's colour comes back within a level.
        EXPECT_LE(largest, 1) << part.what;
    }
}

namespace {

// A card's shadow, border ring and ribbon band drawn from the card's sheet, or each from its own
// picture or colour at its own opacity (as the media card drew them before the sheet).
const QByteArray cardStage = R"(
Item {
    id: root
    width: 600; height: 500
    property url picture
    property bool sheeted: true
    readonly property bool fromSheet: sheeted && cardSheet.drawn
    Item {
        x: 100.83; y: 60; width: 658 / 3; height: 332
        CardSheet { id: cardSheet }
        CardShadow {
            blur: 4; verticalOffset: 2
            opacity: root.fromSheet ? 1 : 0.2
            sheet: root.fromSheet ? cardSheet : null
            coverPicture: cover
            covered: cover.status === Image.Ready
        }
        Image { objectName: "cover"; id: cover; anchors.fill: parent; source: root.picture }
        CardStroke { sheet: root.fromSheet ? cardSheet : null }
        RibbonBand {
            anchors.fill: parent
            band: Qt.rect(-15, 332 - 37 + 3, 50, 37)
            angle: 45
            color: SystemColor.withOpacity(SystemColor.orange, 0.75)
            source: root.fromSheet ? cardSheet : null
            sourceRect: cardSheet.ribbon
        }
    }
}
)";

} // namespace

TEST(CardSheetLooks, ACardDrawnFromItsSheetLooksAsItsPiecesAtTheirOwnOpacities)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(229, 338, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x / 2, 60 + y / 3, 120));
    }
    const QString path = folder.filePath(QStringLiteral("poster.png"));
    ASSERT_TRUE(picture.save(path));

    QuickStage stage(cardStage);
    ASSERT_NE(stage.root(), nullptr);
    stage.root()->setProperty("picture", QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return read(stage.child("cover"), "status").toInt() == 1; }));
    const bool hardware =
        QSGRendererInterface::isApiRhiBased(stage.window()->rendererInterface()->graphicsApi());
    EXPECT_EQ(read(stage.root(), "fromSheet").toBool(), hardware)
        << "the software scene graph keeps its own path";

    const QImage sheeted = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    stage.root()->setProperty("sheeted", false);
    const QImage own = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sheeted.size(), own.size());
    const orvane::test::PictureDifference apart = orvane::test::pictureDifference(sheeted, own, 1);
    // The sheet holds the pieces at 8 bits after their opacity, where the renderer applied the
    // opacity to the 8-bit picture: a level apart here and there on the ring's and shadow's
    // pixels (measured on Mesa's OpenGL: at most 1).
    EXPECT_LE(apart.largest, hardware ? 2 : 0);
    EXPECT_LE(apart.beyond, 50) << "pixels beyond a level apart";
    // The pieces are there at all: the shadow below the card, the ring on its edge, the ribbon
    // in its corner.
    const QRgb background = sheeted.pixel(300, 480);
    EXPECT_LT(qRed(sheeted.pixel(200, 60 + 332 + 3)), qRed(background)) << "the shadow";
    EXPECT_GT(qGreen(sheeted.pixel(200, 60)), qGreen(picture.pixel(100, 0)))
        << "the ring, white over the picture";
    if (hardware)
        EXPECT_GT(qRed(sheeted.pixel(105, 385)), 180)
            << "the orange ribbon (the host clips a rectangle on software)";
}
