#include "components/PictureSize.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// The side the query bounds, or 0 when it leaves it free.
int boundOf(const QUrlQuery& query, const QString& key)
{
    bool ok = false;
    const int bound = query.queryItemValue(key).toInt(&ok);
    return ok && bound > 0 ? bound : 0;
}

// How much larger than shown the server's picture may be and still be decoded as it comes.
constexpr qreal nearlyShown = 1.05;

int pixels(qreal shown, qreal scale)
{
    return shown > 0 ? static_cast<int>(std::ceil(shown * scale)) : 0;
}

} // namespace

QSize pictureDecodeSize(const QString& address, qreal width, qreal height, qreal devicePixelRatio)
{
    const QSize shown(pixels(width, devicePixelRatio), pixels(height, devicePixelRatio));
    const QUrlQuery query{QUrl(address)};
    // How many times the shown side fits the box's along each side; 0 where either is free.
    const auto room = [](int bound, int side) { return bound > 0 && side > 0 ? qreal(bound) / side : 0; };
    const qreal widthRoom = room(boundOf(query, QStringLiteral("maxWidth")), shown.width());
    const qreal heightRoom = room(boundOf(query, QStringLiteral("maxHeight")), shown.height());
    const qreal tighter =
        std::min(widthRoom > 0 ? widthRoom : heightRoom, heightRoom > 0 ? heightRoom : widthRoom);
    if (tighter <= 0)
        return shown;
    // Shown larger than the box: shrunk as a whole, keeping the shown shape, so a picture
    // filling it is never enlarged beyond what the server sends along either side.
    if (tighter < 1)
        return QSize(std::min(shown.width(), pixels(shown.width(), tighter)),
                     std::min(shown.height(), pixels(shown.height(), tighter)));
    // Shown within a few per cent of the box: decoded at the box's size along that side (the
    // other following the picture), so the reader keeps the picture as it came instead of
    // smooth-scaling a copy by a few per cent, which the scene graph's drawing does anyway.
    // Posters come at the box's height and show 2 % smaller.
    if (tighter <= nearlyShown)
        return tighter == heightRoom ? QSize(0, qRound(shown.height() * heightRoom))
                                     : QSize(qRound(shown.width() * widthRoom), 0);
    return shown;
}

} // namespace orvane
