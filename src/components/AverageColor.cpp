/*
 * Averages an image's red, green and blue into one colour, either on the calling thread or as a
 * global thread pool task whose future delivers the result. Both ways go through the same
 * shrink-then-sum path.
 */
#include "components/AverageColor.h"

#include <QPromise>
#include <QThreadPool>

#include <memory>

#include <cmath>

namespace orvane {

std::optional<QColor> averageColorNow(const QImage& image, qreal alpha)
{
    if (image.isNull())
        return std::nullopt;
    // Keeping the aspect ratio, 1920x1080 becomes 64x36; smaller images are never enlarged.
    if (image.width() > sampleEdge || image.height() > sampleEdge)
        return meanColor(image.scaled(sampleEdge, sampleEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                         alpha);
    return meanColor(image, alpha);
}

std::optional<QColor> meanColor(const QImage& image, qreal alpha)
{
    if (image.isNull())
        return std::nullopt;
    // The loop below reads each pixel as a QRgb, which needs this 32-bit, non-premultiplied layout
    // whatever format came in.
    const QImage sample = image.convertToFormat(QImage::Format_ARGB32);
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < sample.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(sample.constScanLine(y));
        for (int x = 0; x < sample.width(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const double count = double(sample.width()) * sample.height();
    // Read back as bytes, as a one-pixel average would be.
    const auto byte = [count](double sum) { return int(std::lround(sum / count)); };
    // Rounded to nearest: a red sum of 510 over 4 pixels is 127.5 and gives 128.
    QColor color(byte(red), byte(green), byte(blue));
    color.setAlphaF(float(alpha));
    return color;
}

QFuture<std::optional<QColor>> averageColor(QImage image, qreal alpha)
{
    // QPromise can only be moved, so a shared pointer lets the task's lambda hold it until the
    // result is delivered.
    auto promise = std::make_shared<QPromise<std::optional<QColor>>>();
    QFuture<std::optional<QColor>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, image = std::move(image), alpha] {
        promise->addResult(averageColorNow(image, alpha));
        promise->finish();
    });
    return future;
}

} // namespace orvane
