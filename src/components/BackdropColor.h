#pragma once

#include <QByteArray>
#include <QColor>

#include <optional>

namespace orvane {

// The mean colour of an encoded backdrop picture, with `alpha` as its alpha; nothing when
// the bytes are no picture. A picture larger than a sample is decoded at an eighth of each
// side (a JPEG decoder does that by itself), which keeps the mean within 2/255 of the full
// picture's at a fraction of a full decode's cost. Runs on any thread.
std::optional<QColor> backdropColor(const QByteArray& encoded, qreal alpha = 0.85);

} // namespace orvane
