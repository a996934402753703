/*
 * Checks the geometry of a slanted ribbon across a card's corner, then its look on screen. The
 * outline is the turned band cut at the card's edges, and the label is shifted along the band
 * until its ink lies inside the card. Both are compared with an independent calculation using
 * QTransform about the band's centre. The last test draws the cut band and a clipped, rotated
 * rectangle in turn on one stage and compares the two pictures.
 */
#include "components/RibbonBand.h"
#include "QuickStage.h"
#include "support/PictureDifference.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSGRendererInterface>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace orvane;
using orvane::test::QuickStage;

// Tests the polygon by sampling points instead of comparing corners, so neither the order nor the
// number of its corners matters.
TEST(RibbonBandOutline, IsTheTurnedBandCutAtTheAreasEdges)
{
    struct Case
    {
        const char* what;
        QRectF band;
        qreal angle;
        QSizeF area;
    };
    const Case cases[] = {
        {"a card's corner ribbon", QRectF(-15, 332 - 37 + 3, 50, 37), 45, QSizeF(658.0 / 3, 332)},
        {"wholly inside, not turned", QRectF(20, 30, 50, 20), 0, QSizeF(200, 100)},
        {"across the whole area", QRectF(-40, 40, 300, 20), 30, QSizeF(200, 100)},
        {"turned the other way over a corner", QRectF(180, -10, 60, 30), -45, QSizeF(200, 100)},
    };
    for (const Case& c : cases) {
        const QPolygonF outline = RibbonBand::outline(c.band, c.angle, c.area);
        ASSERT_GE(outline.size(), 3) << c.what;
        const QPointF centre = c.band.center();
        // QTransform products apply the left factor first: the centre moves to the origin, the
        // turn is undone, and the centre moves back. A point of the area can then be tested
        // against the unturned band.
        const QTransform back = QTransform::fromTranslate(-centre.x(), -centre.y()) *
                                QTransform().rotate(-c.angle) *
                                QTransform::fromTranslate(centre.x(), centre.y());
        // Every point of the area away from the band's edges is in the outline exactly when
        // it is in the turned band.
        for (qreal y = 0.25; y < c.area.height(); y += 1.5) {
            for (qreal x = 0.25; x < c.area.width(); x += 1.5) {
                const QPointF p(x, y);
                const QPointF q = back.map(p);
                // Skips points within 0.01 of the band's edge, where rounding could put them on
                // either side.
                if (!c.band.adjusted(0.01, 0.01, -0.01, -0.01).contains(q) &&
                    c.band.adjusted(-0.01, -0.01, 0.01, 0.01).contains(q))
                    continue;
                ASSERT_EQ(outline.containsPoint(p, Qt::OddEvenFill), c.band.contains(q))
                    << c.what << " at " << x << ", " << y;
            }
        }
        // The samples lie only inside the area, so an outline reaching beyond it would go
        // unnoticed without this check; 1e-9 allows for rounding in the cut.
        for (const QPointF& corner : outline) {
            EXPECT_GE(corner.x(), -1e-9) << c.what;
            EXPECT_LE(corner.x(), c.area.width() + 1e-9) << c.what;
            EXPECT_GE(corner.y(), -1e-9) << c.what;
            EXPECT_LE(corner.y(), c.area.height() + 1e-9) << c.what;
        }
    }
    EXPECT_TRUE(RibbonBand::outline(QRectF(300, 300, 50, 20), 45, QSizeF(200, 100)).isEmpty()) << "outside";
    EXPECT_TRUE(RibbonBand::outline(QRectF(0, 0, 50, 20), 45, QSizeF(0, 100)).isEmpty()) << "no area";
    EXPECT_TRUE(RibbonBand::outline(QRectF(0, 0, 0, 20), 45, QSizeF(200, 100)).isEmpty()) << "no band";
}

// The ink is given relative to the band's top left corner before turning. The shift is 0 when the
// ink already fits and NaN when no place along the band will do.
TEST(RibbonBandLabel, MovesAlongTheBandUntilItsInkIsInsideOrSaysItCannot)
{
    const QSizeF card(658.0 / 3, 332);
    const QRectF band(-15, 332 - 37 + 3, 50, 37);
    struct Case
    {
        const char* what;
        QRectF ink;
        bool fits;
        bool moves;
    };
    // At 45 degrees a shift moves the ink equally right and down. The rating's lower left corner
    // starts 12 left of and 3.5 below the band's centre, which turns to x = 10 - 15.5 / √2, about
    // -0.96, so it must move right. The long label sticks out on the left and below at once, and
    // moving it right only pushes it further down.
    const Case cases[] = {
        {"a short label in the middle of the band's visible part", QRectF(30, 8, 8, 12), true, false},
        {"a rating's three figures, centred", QRectF(13, 9, 24, 13), true, true},
        {"a label far longer than the corner", QRectF(-20, 9, 90, 13), false, false},
    };
    for (const Case& c : cases) {
        const qreal shift = RibbonBand::labelShift(band, c.ink, 45, card);
        // NaN is unequal to everything, itself included, so it has to be tested with isnan and
        // must not reach the geometry below.
        ASSERT_EQ(!std::isnan(shift), c.fits) << c.what;
        if (!c.fits)
            continue;
        EXPECT_EQ(shift != 0, c.moves) << c.what << ": " << shift;
        // Moved along the turned band, every corner of the ink is inside the card.
        const QPointF centre = band.center();
        const QTransform turn = QTransform::fromTranslate(-centre.x(), -centre.y()) *
                                QTransform().rotate(45) * QTransform::fromTranslate(centre.x(), centre.y());
        // The shift is applied before the turn, which makes it run along the slanted band and not
        // across the screen.
        const QRectF moved = c.ink.translated(band.topLeft() + QPointF(shift, 0));
        for (const QPointF corner :
             {moved.topLeft(), moved.topRight(), moved.bottomLeft(), moved.bottomRight()}) {
            // Four corners are enough: the turned ink and the card are both convex, so the rest of
            // the ink lies inside with them.
            const QPointF p = turn.map(corner);
            // The card is narrowed by 0.49 on each side, so ink that merely touches the edge does
            // not pass.
            EXPECT_TRUE(QRectF(QPointF(0.49, 0.49), card - QSizeF(0.98, 0.98)).contains(p))
                << c.what << ": " << p.x() << ", " << p.y();
        }
    }
}

namespace {

// A card's ribbon as the cut band, and as a turned rectangle under a clip.
const QByteArray ribbonStage = R"(
Item {
    width: 600; height: 500
    property bool reference: false
    Item {
        x: 100.83; y: 60; width: 658 / 3; height: 332
        RibbonBand {
            objectName: "band"
            anchors.fill: parent
            visible: !parent.parent.reference
            band: Qt.rect(turned.x, turned.y, turned.width, turned.height)
            angle: 45
            color: Qt.rgba(1, 0.58, 0, 0.75)
        }
        Item {
            anchors.fill: parent
            clip: true
            visible: parent.parent.reference
            Rectangle {
                id: turned
                x: -15; y: parent.height - height + 3; width: 50; height: 37
                rotation: 45
                color: Qt.rgba(1, 0.58, 0, 0.75)
            }
        }
    }
}
)";

} // namespace

TEST(RibbonBandLooks, TheCutBandLooksAsTheClippedRectangleDid)
{
    QuickStage stage(ribbonStage);
    ASSERT_NE(stage.root(), nullptr);
    if (!QSGRendererInterface::isApiRhiBased(stage.window()->rendererInterface()->graphicsApi()))
        GTEST_SKIP() << "the software scene graph clips the rectangle instead";
    // The grabs below wait until the window is really on screen.
    ASSERT_TRUE(orvane::test::waitUntil([&] { return stage.window()->isExposed(); }));

    // The cut band is grabbed first; the property then hides it and shows the clipped rectangle in
    // the same place, so the background is the same in both pictures.
    const QImage band = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    stage.root()->setProperty("reference", true);
    const QImage reference = stage.window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(band.size(), reference.size());
    const test::PictureDifference apart = test::pictureDifference(band, reference);
    // The band's slanted edges may fall on a neighbouring pixel here and there.
    EXPECT_LE(apart.beyond, 40);
    EXPECT_LE(apart.largest, 200);
    // It is there at all, and nothing of it outside the card.
    EXPECT_NE(band.pixel(105, 388), reference.pixel(300, 200)) << "the ribbon in the card's corner";
    // The card starts at x = 100.83 and ends at y = 392, so column 99 and row 393 lie just outside
    // it next to the ribbon. Each is compared with a background pixel well away from the ribbon.
    EXPECT_EQ(band.pixel(99, 388), band.pixel(99, 200)) << "left of the card";
    EXPECT_EQ(band.pixel(110, 393), band.pixel(300, 450)) << "below the card";
}
