/*
 * Turns an encoded picture into a grid of opaque vertex colours. decodeWashPicture gives a small
 * premultiplied image; washMesh crops it to the area, lets gridLines choose the column and row
 * edges, and then maps each crossing back to picture pixels, where sampled reads a smoothed colour
 * and folded lays it under the material. The functions share no state and work only on their
 * arguments.
 */
#include "components/WashMesh.h"

#include "components/RoundedPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace orvane {

namespace {

using Channels = std::array<float, 4>; // premultiplied red, green, blue, alpha in 0..1

// Alpha is not divided out: the pixel is taken as premultiplied, which is what lets sampled mix
// the values linearly.
Channels channels(QRgb pixel)
{
    return {qRed(pixel) / 255.f, qGreen(pixel) / 255.f, qBlue(pixel) / 255.f, qAlpha(pixel) / 255.f};
}

// The picture at (u, v) in its own pixels as a texture with linear filtering and clamped
// edges samples it: between the four nearest pixel centres.
Channels sampled(const QImage& picture, qreal u, qreal v)
{
    const auto axis = [](qreal at, int size) {
        // Pixel centres lie at half units. In a row of four, 2.75 becomes 2.25, which mixes pixels
        // 2 and 3 with a weight of 0.25 on pixel 3. At 0.2 the result is -0.3, both indices clamp
        // to 0, and the edge colour is held.
        const qreal from = at - 0.5;
        const qreal first = std::floor(from);
        const int low = std::clamp(int(first), 0, size - 1);
        const int high = std::clamp(int(first) + 1, 0, size - 1);
        return std::tuple{low, high, float(from - first)};
    };
    const auto [left, right, s] = axis(u, picture.width());
    const auto [top, bottom, t] = axis(v, picture.height());
    // Reading rows as QRgb needs a format of 32 bits per pixel, which washMesh ensures before it
    // samples.
    const auto* upper = reinterpret_cast<const QRgb*>(picture.constScanLine(top));
    const auto* lower = reinterpret_cast<const QRgb*>(picture.constScanLine(bottom));
    const Channels a = channels(upper[left]), b = channels(upper[right]);
    const Channels c = channels(lower[left]), d = channels(lower[right]);
    Channels out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (a[i] * (1 - s) + b[i] * s) * (1 - t) + (c[i] * (1 - s) + d[i] * s) * t;
    return out;
}

QRgb folded(const Channels& picture, qreal pictureOpacity, const QColor& material)
{
    const float alpha = float(material.alphaF());
    // The picture's share is its opacity times what the material lets through. With opacity 0.5
    // and a material alpha of 0.6 it is 0.2, so white under a black material gives 51. The
    // picture's own alpha is not needed, since over black the uncovered part adds nothing.
    const float under = float(pictureOpacity) * (1 - alpha);
    const auto channel = [&](float materialChannel, float pictureChannel) {
        return std::clamp(int(std::lround((materialChannel * alpha + pictureChannel * under) * 255)), 0, 255);
    };
    return qRgb(channel(float(material.redF()), picture[0]), channel(float(material.greenF()), picture[1]),
                channel(float(material.blueF()), picture[2]));
}

// Where a grid line goes along one side of the area: both ends, every pixel centre inside,
// and the cuts between one centre and the next.
std::vector<float> gridLines(int pixels, qreal cropStart, qreal scale, qreal side, int steps)
{
    std::vector<float> lines{0.f, float(side)};
    for (int i = 0; i < pixels; ++i) {
        // The last centre has no next one to cut towards, so it adds a single line.
        const int cuts = i + 1 < pixels ? steps : 1;
        for (int k = 0; k < cuts; ++k) {
            // Three uncropped pixels at scale 10 with 2 steps have centres at 5, 15 and 25 and
            // cuts at 10 and 20. With the ends that makes 0, 5, 10, 15, 20, 25, 30.
            const qreal at = (i + 0.5 + qreal(k) / steps - cropStart) * scale;
            // Lines of cropped-off pixels fall outside and are dropped, and the two ends are
            // already in the list.
            if (at > 0 && at < side)
                lines.push_back(float(at));
        }
    }
    std::sort(lines.begin(), lines.end());
    // Different positions can round to the same float. Removing the repeats keeps the edges
    // strictly increasing, with no quad of zero width.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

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
    // An empty format name leaves QImageReader to detect the format from the data.
    QImageReader reader(&buffer, looksLikeJpeg(encoded) ? QByteArrayLiteral("jpeg") : QByteArray());
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty() && request.isValid() && !request.isEmpty()) {
        // A 400 by 200 picture for a request of 32 by 32 has ratios 0.08 and 0.16; the larger
        // gives 64 by 32, which covers the request.
        const qreal ratio =
            std::max(qreal(request.width()) / full.width(), qreal(request.height()) / full.height());
        reader.setScaledSize(QSize(qRound(full.width() * ratio), qRound(full.height() * ratio)));
    }
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QRgb foldedWashColor(QRgb picture, qreal pictureOpacity, const QColor& material)
{
    return folded(channels(picture), pictureOpacity, material);
}

WashMesh washMesh(const QImage& picture, QSizeF area, qreal pictureOpacity, const QColor& material, int steps)
{
    WashMesh mesh;
    if (area.isEmpty())
        return mesh;
    const QRectF crop = RoundedPicture::cropped(picture.size(), area);
    if (picture.isNull() || crop.isEmpty()) {
        mesh.xs = {0.f, float(area.width())};
        mesh.ys = {0.f, float(area.height())};
        // Two columns and two rows have four crossings. The picture's channels are zero, so its
        // opacity has no effect on the colour.
        mesh.colors.assign(4, folded({0, 0, 0, 0}, pictureOpacity, material));
        return mesh;
    }
    const QImage pixels = picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal scaleX = area.width() / crop.width();
    const qreal scaleY = area.height() / crop.height();
    // gridLines divides by this number, so it must not be 0.
    steps = std::max(steps, 1);
    mesh.xs = gridLines(pixels.width(), crop.x(), scaleX, area.width(), steps);
    mesh.ys = gridLines(pixels.height(), crop.y(), scaleY, area.height(), steps);
    mesh.colors.reserve(mesh.xs.size() * mesh.ys.size());
    for (float y : mesh.ys) {
        // This undoes the mapping in gridLines: divide by the scale, then add the crop's start. At
        // scale 10 without a crop, y 10 gives 1.0, midway between the centres at 0.5 and 1.5.
        const qreal v = crop.y() + y / scaleY;
        for (float x : mesh.xs)
            mesh.colors.push_back(
                folded(sampled(pixels, crop.x() + x / scaleX, v), pictureOpacity, material));
    }
    return mesh;
}

} // namespace orvane
