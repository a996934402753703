#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Lays its children out left to right at their own sizes, 20 apart, and wraps to a new
// row 20 below when the next one would pass its width. Rows are shifted by `alignment`:
// 1 flush left, 4 flush right, anything else centred, each less the 20 after its last
// child. Its implicit size is `contentSize`: its own width by the height of the rows.
class ORVXFlexView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize NOTIFY contentSizeChanged)

public:
    static constexpr qreal gap = 20;

    struct Layout
    {
        QList<QPointF> origins;
        QSizeF contentSize;
    };
    // Where children of these sizes go in a view `width` wide.
    static Layout layout(const QList<QSizeF>& sizes, qreal width, int alignment);

    explicit ORVXFlexView(QQuickItem* parent = nullptr);

    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size);

Q_SIGNALS:
    void alignmentChanged();
    void contentSizeChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    int alignment_ = 0;
    QSizeF contentSize_;
};

} // namespace orvane
