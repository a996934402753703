#pragma once

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cstdlib>

namespace orvane::test {

// The largest difference of one colour channel between two pixels.
inline int channelDistance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How far apart two pictures of one size are, for a look drawn two ways: the largest channel
// difference anywhere and how many pixels differ by more than the tolerance.
struct PictureDifference
{
    int largest = 0;
    int beyond = 0;
};

inline PictureDifference pictureDifference(const QImage& a, const QImage& b, int tolerance = 0)
{
    PictureDifference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int distance = channelDistance(a.pixel(x, y), b.pixel(x, y));
            difference.largest = std::max(difference.largest, distance);
            difference.beyond += distance > tolerance ? 1 : 0;
        }
    }
    return difference;
}

} // namespace orvane::test
