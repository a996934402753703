/*
 * Compares backdropColor with test::pixelMean of the fully decoded picture, for JPEG and PNG bytes
 * of several sizes, and checks that bytes which do not decode give no colour. The pictures are
 * painted and encoded in memory, so the tests need no files.
 */
#include "components/BackdropColor.h"

#include "PixelMean.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <optional>

using namespace orvane;

namespace {

// Three bands of colour, so a mean taken over only part of the picture shows.
QByteArray bands(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int third = size.width() / 3;
    painter.fillRect(0, 0, third, size.height(), QColor(200, 40, 30));
    painter.fillRect(third, 0, third, size.height(), QColor(20, 160, 60));
    // The last band takes what the division leaves: 1001 pixels give a third of 333, so bands of
    // 333, 333 and 335.
    painter.fillRect(2 * third, 0, size.width() - 2 * third, size.height(), QColor(30, 50, 220));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(BackdropColor, ReducedDecodeStaysWithinTwoStepsOfTheFullMean)
{
    struct Case
    {
        const char* name;
        QByteArray encoded;
    };
    const Case cases[] = {
        {"720p JPEG", bands(QSize(1280, 720), "JPEG")},
        {"odd-sized JPEG", bands(QSize(1001, 563), "JPEG")},
        {"JPEG below the sample size", bands(QSize(48, 27), "JPEG")},
        {"PNG", bands(QSize(640, 360), "PNG")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QColor> colour = backdropColor(c.encoded, 0.4);
        // Stops here on an empty result, since the lines below dereference it.
        ASSERT_TRUE(colour);
        const auto mean = test::pixelMean(QImage::fromData(c.encoded));
        EXPECT_NEAR(colour->red(), mean[0], 2.0);
        EXPECT_NEAR(colour->green(), mean[1], 2.0);
        EXPECT_NEAR(colour->blue(), mean[2], 2.0);
        // 0.4 is exactly 102/255, so it survives being stored in 8 bits; the tolerance is finer
        // than one such step, about 0.0039.
        EXPECT_NEAR(colour->alphaF(), 0.4, 1e-3);
    }
}

TEST(BackdropColor, BytesThatAreNoPictureHaveNoColour)
{
    const QByteArray jpeg = bands(QSize(320, 180), "JPEG");
    const QByteArray cases[] = {
        {},
        QByteArrayLiteral("<html>not found</html>"),
        // A JPEG's first marker and nothing after it.
        jpeg.left(3),
        QByteArrayLiteral("\xFF\xD8\xFF") + QByteArray(200, 'x'),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(backdropColor(bytes)) << bytes.left(24).toHex().toStdString();
}
