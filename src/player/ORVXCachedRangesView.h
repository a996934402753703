#pragma once

#include "engine/ORVXSeekableRangeModel.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// The cached stretches of a stream as strokes along the top edge of the item: each range of
// seconds against `maxValue`, not clamped, in a line the item's height + 4 wide, of which
// the lower half falls inside the item. Without ranges it draws nothing.
class ORVXCachedRangesView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue NOTIFY changed)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY changed)

public:
    explicit ORVXCachedRangesView(QQuickItem* parent = nullptr);

    const std::optional<QList<ORVXSeekableRangeModel>>& ranges() const { return ranges_; }
    void setRanges(std::optional<QList<ORVXSeekableRangeModel>> ranges);
    void setSeekableRanges(QList<ORVXSeekableRangeModel> ranges, double maxValue);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double maxValue);
    // Green at a quarter until one is set.
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    std::optional<QList<ORVXSeekableRangeModel>> ranges_;
    double maxValue_ = 0;
    QColor tintColor_ = QColor::fromRgbF(0, 1, 0, 0.25);
};

} // namespace orvane
