#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Lays its visible children out left to right at their implicit sizes and wraps to a new
// row when the next one no longer fits its width; rows and neighbours are `spacing` apart.
// Without a width of its own it is as wide as one row of everything.
class WrappingHStack : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit WrappingHStack(QQuickItem* parent = nullptr);

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void watch(QQuickItem* child);
    void unwatch(QQuickItem* child);
    QList<QQuickItem*> laidOutChildren() const;

    qreal spacing_ = 0;
};

} // namespace orvane
