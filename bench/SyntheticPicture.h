#pragma once

// Pictures the benchmarks make at start, so they need no sample files.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>

namespace orvane::bench {

// Grain of up to ±amplitude on every channel of an RGB32 image, so the file weighs and costs to
// decode what a photograph does.
inline void addGrain(QImage& image, QRandomGenerator& random, int amplitude)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(2 * amplitude + 1)) - amplitude;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
}

// The image as a server would send it ("PNG", "JPEG"); quality -1 is the format's default.
inline QByteArray encodedPicture(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace orvane::bench
