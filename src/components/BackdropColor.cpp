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
    // The mean is taken over a sample of at most sampleEdge a side anyway; asking the decoder
    // for that size lets it skip most of the work.
    if (full.isValid() && (full.width() > sampleEdge || full.height() > sampleEdge))
        reader.setScaledSize(
            full.scaled(sampleEdge, sampleEdge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return averageColorNow(reader.read(), alpha);
}

} // namespace orvane
