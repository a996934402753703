#pragma once

#include <QImage>

#include <array>

namespace orvane::test {

// The exact mean of every pixel's red, green and blue, each in 0..255, to compare a sampled
// or reduced mean with.
inline std::array<double, 3> pixelMean(const QImage& image)
{
    std::array<double, 3> sum{};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
        }
    }
    for (double& s : sum)
        s /= double(image.width()) * image.height();
    return sum;
}

} // namespace orvane::test
