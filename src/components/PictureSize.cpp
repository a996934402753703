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

int pixels(qreal shown, qreal scale)
{
    return shown > 0 ? static_cast<int>(std::ceil(shown * scale)) : 0;
}

} // namespace

QSize pictureDecodeSize(const QString& address, qreal width, qreal height, qreal devicePixelRatio)
{
    const QSize shown(pixels(width, devicePixelRatio), pixels(height, devicePixelRatio));
    const QUrlQuery query(QUrl(address).query());
    const int maxWidth = boundOf(query, QStringLiteral("maxWidth"));
    const int maxHeight = boundOf(query, QStringLiteral("maxHeight"));
    // Shrunk as a whole, keeping the shown shape, so a picture filling it is never enlarged
    // beyond what the server sends along either side.
    qreal scale = 1;
    if (maxWidth > 0 && shown.width() > maxWidth)
        scale = std::min(scale, qreal(maxWidth) / shown.width());
    if (maxHeight > 0 && shown.height() > maxHeight)
        scale = std::min(scale, qreal(maxHeight) / shown.height());
    if (scale >= 1)
        return shown;
    return QSize(std::min(shown.width(), pixels(shown.width(), scale)),
                 std::min(shown.height(), pixels(shown.height(), scale)));
}

} // namespace orvane
