#pragma once

#include <QColor>
#include <QFuture>
#include <QImage>

#include <optional>

namespace orvane {

// The mean colour of a whole image (the tint behind the carousel and the detail page),
// with `alpha` as its alpha; the image's own alpha is not used. A null image has none.
// The mean is taken over a copy scaled down to at most `sampleEdge` pixels a side, which
// stays within 1/255 of the full image's mean.
std::optional<QColor> averageColorNow(const QImage& image, qreal alpha = 0.85);

// The mean over every pixel, unscaled; a null image has none.
std::optional<QColor> meanColor(const QImage& image, qreal alpha = 0.85);

// The same on the shared thread pool, off the caller's thread. Each call works on its own copy,
// so calls may run at the same time.
QFuture<std::optional<QColor>> averageColor(QImage image, qreal alpha = 0.85);

inline constexpr int sampleEdge = 64;

} // namespace orvane
