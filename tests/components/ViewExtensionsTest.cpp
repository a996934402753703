/*
 * Checks three unrelated view helpers: the mean colour of an image, a rectangle path with chosen
 * corners rounded, and the test of whether a device is in a list. The colour is compared both with
 * plain fills, where the answer is known, and with a mean taken over the pixels. The corners are
 * checked by points inside and outside the path and by its exact SVG text.
 */
#include "components/AverageColor.h"
#include "components/IfDevice.h"
#include "components/RoundedCorner.h"

#include "PixelMean.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <array>
#include <cmath>

using namespace orvane;

TEST(AverageColor, MeanColourWithTheGivenAlpha)
{
    QImage red(40, 30, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    const auto colour = averageColor(red).result();
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->redF(), 1.0f);
    EXPECT_EQ(colour->greenF(), 0.0f);
    EXPECT_EQ(colour->blueF(), 0.0f);
    // No alpha was passed, so 0.85 is the default; the opaque image's own alpha would have given
    // 1.
    EXPECT_NEAR(colour->alphaF(), 0.85, 1e-3);

    QImage translucent(10, 10, QImage::Format_ARGB32);
    // Alpha 40 of 255 is about 0.16, far enough from the 0.3 asked for to tell the two apart. Blue
    // must still be 255, not scaled down by the alpha.
    translucent.fill(QColor(0, 0, 255, 40));
    const auto own = averageColor(translucent, 0.3).result();
    ASSERT_TRUE(own);
    EXPECT_NEAR(own->alphaF(), 0.3, 1e-3) << "the image's own alpha is not used";
    EXPECT_EQ(own->blue(), 255);

    EXPECT_FALSE(averageColor(QImage()).result()) << "no bitmap, no colour";
}

TEST(AverageColor, ScaledSampleStaysWithinOneStepOfTheFullMean)
{
    QImage halves(1000, 600, QImage::Format_RGB32);
    // The unnamed painter ends with its statement, which frees the image for the next painter.
    QPainter(&halves).fillRect(0, 0, 500, 600, Qt::red);
    QPainter(&halves).fillRect(500, 0, 500, 600, Qt::blue);

    // Odd sizes and a pattern that a careless sample would alias.
    QImage pattern(997, 611, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgb((x * 7) % 256, (y * 13 + x) % 256, ((x ^ y) * 3) % 256));

    for (const QImage& image : {halves, pattern}) {
        const auto colour = averageColorNow(image);
        ASSERT_TRUE(colour);
        // pixelMean answers on the 0 to 255 scale, hence the division. For the two halves red and
        // blue each average 127.5, and the tolerance is one 8-bit step.
        const auto mean = test::pixelMean(image);
        EXPECT_NEAR(colour->redF(), mean[0] / 255, 1.0 / 255);
        EXPECT_NEAR(colour->greenF(), mean[1] / 255, 1.0 / 255);
        EXPECT_NEAR(colour->blueF(), mean[2] / 255, 1.0 / 255);
    }
}

TEST(RoundedCorner, RoundsOnlyTheChosenCorners)
{
    const QRectF rect(0, 0, 200, 100);
    const QPainterPath top = RoundedCorner(20, RoundedCorner::topLeft | RoundedCorner::topRight).path(rect);
    // With radius 20 the arc's centre is (20, 20); the point (1, 1) lies about 26.9 from it, so it
    // is outside the rounded corner.
    EXPECT_FALSE(top.contains(QPointF(1, 1)));
    EXPECT_FALSE(top.contains(QPointF(199, 1)));
    EXPECT_TRUE(top.contains(QPointF(1, 99)));
    EXPECT_TRUE(top.contains(QPointF(199, 99)));
    EXPECT_TRUE(top.contains(QPointF(100, 1)));

    const QPainterPath all = RoundedCorner(20, RoundedCorner::allCorners).path(rect);
    for (const QPointF corner : {QPointF(1, 1), QPointF(199, 1), QPointF(1, 99), QPointF(199, 99)})
        EXPECT_FALSE(all.contains(corner));
    EXPECT_EQ(all.boundingRect(), rect);

    // The outline runs clockwise from the top left. The rounded corner leaves the bottom edge at x
    // = 20 and meets the left edge at y = 50 - 20 = 30.
    EXPECT_EQ(RoundedCorner(20, RoundedCorner::bottomLeft).svgPath(QRectF(0, 0, 100, 50)),
              "M 0 0 L 100 0 L 100 50 L 20 50 A 20 20 0 0 1 0 30 L 0 0 Z");
    EXPECT_EQ(RoundedCorner(80, RoundedCorner::topLeft).svgPath(QRectF(0, 0, 100, 50)),
              "M 25 0 L 100 0 L 100 50 L 0 50 L 0 25 A 25 25 0 0 1 25 0 Z")
        << "the radius is limited to half the shorter side";
}

TEST(IfDevice, AppliesWhenTheListHoldsTheDevice)
{
    using enum ORVXDeviceType;
    const std::array<ORVXDeviceType, 2> macAndPad{mac, pad};
    EXPECT_TRUE(ifDevice(pad, macAndPad));
    EXPECT_FALSE(ifDevice(tv, macAndPad));
    EXPECT_FALSE(ifDevice(tv, {})) << "an empty list never applies";
}
