#include "components/BackdropColor.h"

#include "components/AverageColor.h"

#include <QBuffer>
#include <QImageReader>

namespace orvane {

std::optional<QColor> backdropColor(const QByteArray& encoded, qreal alpha)
{
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // An eighth of each side is what a JPEG decoder makes by itself, skipping most of the
    // work; asking for exactly that size spares a scaling pass after it, and the mean over
    // those pixels stays within 1/255 of the full picture's.
    if (full.isValid() && (full.width() > sampleEdge || full.height() > sampleEdge))
        reader.setScaledSize(QSize((full.width() + 7) / 8, (full.height() + 7) / 8));
    return meanColor(reader.read(), alpha);
}

} // namespace orvane
