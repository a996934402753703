#pragma once

#include "shell/MediaItem.h"
#include "shell/PicturesAhead.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

struct ORVXMediaModel;

// The data of a continue-watching card, taken from one resume item.
class ContinueWatchingCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The item's title, or the text of "unknown_title".
    Q_INVOKABLE static QString title(const orvane::MediaItem& item);
    // The watched fraction, from 0 to 1: a missing, non-finite or negative value is 0 and
    // anything above 1 is 1, so neither the bar nor the number can leave the card.
    Q_INVOKABLE static double progress(const orvane::MediaItem& item);
    static double progressOf(std::optional<double> played);
    // A film shows its backdrop, everything else its primary picture; empty when missing.
    Q_INVOKABLE static QString imageUrl(const orvane::MediaItem& item);
    // The whole per cent of the watched share, truncated.
    Q_INVOKABLE static int percent(double progress);
    // The progress line, "已观看 %lld%" from the string table with the per cent filled in.
    Q_INVOKABLE static QString progressText(double progress);

    // Where the row shows its cards (logical pixels, as its view and card style lay them
    // out): the card's picture, the strip's margin before the first card and the space
    // between two cards.
    static constexpr QSize pictureSize{384, 216};
    static constexpr int stripMargin = 72;
    static constexpr int cardSpacing = 12;
    // The pictures of the cards a strip `stripWidth` wide shows before it is moved (each at
    // least in part), at the size those cards decode them: the page's first posters.
    static QList<AheadPicture> firstPictures(const QList<ORVXMediaModel>& items, qreal stripWidth,
                                             qreal devicePixelRatio);
};

} // namespace orvane
