#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <vector>

class QQmlComponent;

namespace orvane {

// The placeable card of one card family: it draws whatever the nearest style installed
// above it (or on itself) makes for it, and nothing when there is none, in which case it
// takes no focus either. The style is looked up again when this item or any item above it
// moves, and when an installed style changes; the body is rebuilt only when the style found
// is another one. The body is handed this item as `configuration`; focus belongs to the
// body, and `isFocused` follows it.
class CardTemplateView : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQmlComponent* style READ style NOTIFY styleChanged)
    Q_PROPERTY(QQuickItem* body READ body NOTIFY bodyChanged)
    Q_PROPERTY(bool isFocused READ isFocused NOTIFY isFocusedChanged)

public:
    ~CardTemplateView() override;

    QQmlComponent* style() const { return style_; }
    QQuickItem* body() const { return body_; }
    bool isFocused() const { return isFocused_; }

    // The style calls it on the remote's select press; the host decides what it does.
    Q_INVOKABLE void activate() { Q_EMIT activated(); }

Q_SIGNALS:
    void activated();
    void styleChanged();
    void bodyChanged();
    void isFocusedChanged();

protected:
    // `family` is the family's template type, whose attached object holds its style.
    CardTemplateView(const QMetaObject& family, QQuickItem* parent);

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void resolveStyle();
    void rebuildBody();
    void followBodySize();
    void disconnectWatches();

    const QMetaObject& family_;
    QPointer<QQmlComponent> style_;
    QPointer<QQuickItem> body_;
    bool isFocused_ = false;
    std::vector<QMetaObject::Connection> watches_;
};

} // namespace orvane
