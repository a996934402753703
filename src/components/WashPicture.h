#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace orvane {

// The page background's wash: a picture decoded tiny and stretched over the page with
// smoothing, at an opacity over the window's black, under a translucent material. On
// llvmpipe each full-window layer costs by the pixels it covers, so the wash is drawn as ONE
// opaque layer: the picture with the opacity and the material folded into its pixels, drawn
// as one texture with linear filtering, which is what the two layers drew.

// The encoded picture decoded the way Qt Quick's Image decodes it for a `sourceSize` of
// `request` with PreserveAspectCrop: scaled (either way) by the larger of the two ratios, so
// that it covers `request` keeping its shape. Premultiplied ARGB; null when the bytes are no
// picture. Runs on any thread.
QImage decodeWashPicture(const QByteArray& encoded, QSize request);

// What the two layers leave over black: the premultiplied `picture` colour at
// `pictureOpacity`, then `material` (its own alpha) over that. Opaque.
QRgb foldedWashColor(QRgb picture, qreal pictureOpacity, const QColor& material);

// `picture` with every pixel folded as foldedWashColor folds it: opaque (RGB32), the same
// size. The fold is linear in the picture's colour, so filtering the folded pixels gives what
// filtering the picture and then laying the two layers over black gives.
QImage foldedWashPicture(const QImage& picture, qreal pictureOpacity, const QColor& material);

} // namespace orvane
