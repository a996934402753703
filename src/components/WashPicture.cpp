/*
 * Produces the wash as one opaque image. decodeWashPicture reduces the encoded bytes to a small
 * premultiplied picture, and foldedWashPicture then runs foldedWashColor over each of its pixels.
 * No state is kept between calls.
 */
#include "components/WashPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Every JPEG begins with a start-of-image marker followed by another marker.
bool looksLikeJpeg(const QByteArray& encoded)
{
    return encoded.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

} // namespace

QImage decodeWashPicture(const QByteArray& encoded, QSize request)
{
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, looksLikeJpeg(encoded) ? QByteArrayLiteral("jpeg") : QByteArray());
    const QSize full = reader.size();
    // When the reader cannot tell the size beforehand, or the request is empty, no scaling is set
    // and the picture is read at its own size.
    if (full.isValid() && !full.isEmpty() && request.isValid() && !request.isEmpty()) {
        const qreal ratio =
            std::max(qreal(request.width()) / full.width(), qreal(request.height()) / full.height());
        reader.setScaledSize(QSize(qRound(full.width() * ratio), qRound(full.height() * ratio)));
    }
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRgb foldedWashColor(QRgb picture, qreal pictureOpacity, const QColor& material)
{
    const float alpha = float(material.alphaF());
    // With a material alpha of 0 and an opacity of 1 a channel of 100 stays 100; with a material
    // alpha of 1 this is 0 and only the material remains.
    const float under = float(pictureOpacity) * (1 - alpha);
    // Both premultiplied: the picture's channels already carry its own alpha.
    const auto channel = [&](float materialChannel, int pictureChannel) {
        // qRgb keeps just the low eight bits of each channel, so an unclamped 256 would turn into
        // 0.
        return std::clamp(int(std::lround((materialChannel * alpha + pictureChannel / 255.f * under) * 255)),
                          0, 255);
    };
    return qRgb(channel(float(material.redF()), qRed(picture)),
                channel(float(material.greenF()), qGreen(picture)),
                channel(float(material.blueF()), qBlue(picture)));
}

QImage foldedWashPicture(const QImage& picture, qreal pictureOpacity, const QColor& material)
{
    // The conversion guarantees four bytes per pixel, which the QRgb casts below rely on. A null
    // picture stays null with a height of 0, so the loop does not run and the result is null too.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(pixels.size(), QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            to[x] = foldedWashColor(from[x], pictureOpacity, material);
    }
    return out;
}

} // namespace orvane
