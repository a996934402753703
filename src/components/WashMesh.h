#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace orvane {

// The page background's wash: a picture decoded tiny and stretched over the page with
// smoothing, at an opacity over the window's black, under a translucent material. On
// llvmpipe each full-window layer costs by the pixels it covers, so the wash is drawn as ONE
// opaque layer: a grid of vertex colours whose interpolation stands for the texture's
// bilinear smoothing, with the opacity and the material folded into the colours.

// The encoded picture decoded the way Qt Quick's Image decodes it for a `sourceSize` of
// `request` with PreserveAspectCrop: scaled (either way) by the larger of the two ratios, so
// that it covers `request` keeping its shape. Premultiplied ARGB; null when the bytes are no
// picture. Runs on any thread.
QImage decodeWashPicture(const QByteArray& encoded, QSize request);

// What the two layers leave over black: the premultiplied `picture` colour at
// `pictureOpacity`, then `material` (its own alpha) over that. Opaque.
QRgb foldedWashColor(QRgb picture, qreal pictureOpacity, const QColor& material);

// The grid drawn over an area: column edges `xs`, row edges `ys` (both from 0 to the area's
// side, increasing) and a colour per crossing, row by row (`colors[row * xs.size() + column]`).
struct WashMesh
{
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<QRgb> colors;
};

// The grid that draws `picture` (premultiplied) over `area` as the stretched Image would,
// cropped to the area's shape and centred, its pixels' centres smoothed between linearly and
// its edges held (the texture is clamped). A cell between four pixel centres is cut into
// `steps` × `steps` quads, each with its crossings' colours sampled bilinearly: two triangles
// interpolate a quad linearly, not bilinearly, and the cut keeps them within a sixteenth of the
// bilinear difference (`steps` 2). A null picture gives one quad of the material over black.
WashMesh washMesh(const QImage& picture, QSizeF area, qreal pictureOpacity, const QColor& material,
                  int steps = 2);

} // namespace orvane
