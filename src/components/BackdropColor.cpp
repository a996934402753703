#include "components/BackdropColor.h"

#include "components/AverageColor.h"

#include <QBuffer>
#include <QImageReader>

namespace orvane {

namespace {

// Every JPEG begins with a start-of-image marker followed by another marker.
bool looksLikeJpeg(const QByteArray& encoded)
{
    return encoded.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

} // namespace

std::optional<QColor> backdropColor(const QByteArray& encoded, qreal alpha)
{
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    // Backdrops are nearly always JPEGs: naming the format spares asking every image plugin
    // whether it reads the bytes, which costs a visible share of a small picture's decode.
    // Anything else is still recognised by its content.
    QImageReader reader(&buffer, looksLikeJpeg(encoded) ? QByteArrayLiteral("jpeg") : QByteArray());
    const QSize full = reader.size();
    // An eighth of each side is what a JPEG decoder makes by itself, skipping most of the
    // work; asking for exactly that size spares a scaling pass after it, and the mean over
    // those pixels stays within 1/255 of the full picture's.
    if (full.isValid() && (full.width() > sampleEdge || full.height() > sampleEdge))
        reader.setScaledSize(QSize((full.width() + 7) / 8, (full.height() + 7) / 8));
    return meanColor(reader.read(), alpha);
}

} // namespace orvane
