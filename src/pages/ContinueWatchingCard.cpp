/*
 * Derives what a continue-watching card shows from a media record, with fallbacks for absent
 * fields, and works out which pictures the first screen needs. progress() and percent() both go
 * through progressOf(), so the bar and the number obey the same limits. firstPictures() walks the
 * cards from left to right with the header's layout constants and takes each address from
 * imageUrl(), as a card does.
 */
#include "pages/ContinueWatchingCard.h"

#include "components/PictureSize.h"
#include "model/ORVXMediaModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace orvane {

QString ContinueWatchingCard::title(const MediaItem& item)
{
    const std::optional<QString>& title = item.record().title;
    return title ? *title : QCoreApplication::translate("Orvane", "unknown_title");
}

double ContinueWatchingCard::progress(const MediaItem& item)
{
    const std::optional<ORVXMediaUserData>& userData = item.record().userData;
    return progressOf(userData ? userData->playedPercentage : std::nullopt);
}

double ContinueWatchingCard::progressOf(std::optional<double> played)
{
    // A NaN would make the per cent's integer conversion undefined.
    if (!played || !std::isfinite(*played) || *played < 0)
        return 0;
    // The input is taken as a fraction despite its field's name: 0.42 stays 0.42, while 42 would
    // become 1.
    return std::min(*played, 1.0);
}

QString ContinueWatchingCard::imageUrl(const MediaItem& item)
{
    const ORVXMediaModel& record = item.record();
    if (!record.image)
        return {};
    const std::optional<QString>& url =
        record.type == QStringLiteral("Movie") ? record.image->backdrop : record.image->primary;
    return url.value_or(QString());
}

int ContinueWatchingCard::percent(double progress)
{
    // Clamping first keeps the conversion in range. 0.456 gives 45 and 0.999 gives 99, so 100
    // appears only for a full 1.
    return int(std::trunc(progressOf(progress) * 100));
}

QString ContinueWatchingCard::progressText(double progress)
{
    // QString::arg() does not know the %lld placeholder, hence the plain replacement.
    return QCoreApplication::translate("Orvane", "已观看 %lld%")
        .replace(QStringLiteral("%lld"), QString::number(percent(progress)));
}

QList<AheadPicture> ContinueWatchingCard::firstPictures(const QList<ORVXMediaModel>& items, qreal stripWidth,
                                                        qreal devicePixelRatio)
{
    QList<AheadPicture> pictures;
    for (qsizetype index = 0; index < items.size(); ++index) {
        // Left edges are 72, 468, 864, 1260, 1656 and 2052, so a strip 1920 wide takes five cards.
        const qreal left = stripMargin + index * (pictureSize.width() + cardSpacing);
        if (left >= stripWidth)
            break;
        const QString address = imageUrl(MediaItem(items[index]));
        pictures.append({address, pictureDecodeSize(address, pictureSize.width(), pictureSize.height(),
                                                    devicePixelRatio)});
    }
    return pictures;
}

} // namespace orvane

#include "moc_ContinueWatchingCard.cpp"
