#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// A picture that is fetched only once it is on screen: each time the item appears (is
// created or shown inside a window) it asks the performance manager for `url`, one request
// at a time. Until an answer arrives it shows the placeholder dimmed, with a spinner while
// the request runs; the answer is drawn stretched over the item at the item's own pixel
// size. A picture shown before is asked for again on the next appearance, which the
// manager's cache usually answers at once.
class TVLazyImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // One of the app's own pictures (qrc or a local file).
    Q_PROPERTY(QUrl placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(Priority priority READ priority WRITE setPriority NOTIFY priorityChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // Whether a picture has arrived and is shown.
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    // In the order of ImageLoadPriority.
    enum Priority
    {
        High,
        Normal,
        Low,
    };
    Q_ENUM(Priority)

    static constexpr qreal placeholderOpacity = 0.3;
    static constexpr qreal spinnerScale = 1.5;

    explicit TVLazyImage(QQuickItem* parent = nullptr);

    QUrl url() const { return url_; }
    void setUrl(const QUrl& url);
    QUrl placeholder() const { return placeholder_; }
    void setPlaceholder(const QUrl& placeholder);
    Priority priority() const { return priority_; }
    void setPriority(Priority priority);
    bool isLoading() const { return isLoading_; }
    bool loaded() const { return image_.has_value(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void urlChanged();
    void placeholderChanged();
    void priorityChanged();
    void isLoadingChanged();
    void loadedChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void followAppearance();
    void load();
    void finishLoad(std::optional<QImage> image);
    void setLoading(bool loading);
    void refreshSpinner();

    QUrl url_;
    QUrl placeholder_;
    QImage placeholderImage_;
    Priority priority_ = Normal;
    std::optional<QImage> image_;
    bool isLoading_ = false;
    bool onScreen_ = false;
    QQuickItem* spinner_ = nullptr; // a child item
};

} // namespace orvane
