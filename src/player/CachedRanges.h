#pragma once

#include "engine/ORVXSeekableRangeModel.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Where the cached stretches of a stream are drawn across a progress line `width` wide and
// `height` high, each range of seconds against `maxValue` (the duration): bars height − 4
// high, 2 from the top, clamped to the line; nothing without ranges or a positive length.
QList<QRectF> cachedRangeBars(const QList<ORVXSeekableRangeModel>& ranges, double maxValue, double width,
                              double height);

// The same ranges as a 100 × 1 image, green where cached (not clamped).
QImage seekableImage(const QList<ORVXSeekableRangeModel>& ranges, double maxValue);

// cachedRangeBars() for QML, the ranges given as objects with "start" and "end".
class CachedRanges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantList bars(const QVariantList& ranges, double maxValue, double width,
                                         double height);
};

} // namespace orvane
