/*
 * Appearance drives the loading here: componentComplete and itemChange both lead to
 * followAppearance, whose step from off screen to on screen calls load, and the manager's callback
 * ends in finishLoad, which swaps the picture and repaints. The flag isLoading_ keeps a second
 * request from starting while one is open, and together with image_ it decides whether the spinner
 * shows. Setting the url or the priority only stores the value and signals it, so a new value
 * waits for the next load.
 */
#include "components/TVLazyImage.h"

#include "core/platform/ImageLoadPriority.h"
#include "core/platform/TVPerformanceManager.h"

#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQmlFile>

namespace orvane {

namespace {

// The turning ring shown while a picture is on its way. It turns only while it is shown.
class Spinner : public QQuickPaintedItem
{
public:
    static constexpr qreal side = 40;

    explicit Spinner(QQuickItem* parent)
        : QQuickPaintedItem(parent)
        , turn_(this, "rotation")
    {
        setObjectName(QStringLiteral("spinner"));
        setSize({side, side});
        setAntialiasing(true);
        turn_.setStartValue(0.0);
        turn_.setEndValue(360.0);
        turn_.setDuration(1000);
        // A count of -1 repeats until stop() is called, and since 360 degrees looks the same as 0
        // the restart has no visible jump.
        turn_.setLoopCount(-1);
    }

    void paint(QPainter* painter) override
    {
        // The 4 pixel pen reaches 2 pixels to each side of its path, so the 3 pixel inset below
        // keeps the stroke inside the item. Arc angles are sixteenths of a degree, counted
        // counterclockwise from three o'clock.
        QPen pen(Qt::white, 4);
        pen.setCapStyle(Qt::RoundCap);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen);
        // Three quarters of a ring, open at the top right.
        painter->drawArc(boundingRect().adjusted(3, 3, -3, -3), 90 * 16, 270 * 16);
    }

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override
    {
        QQuickPaintedItem::itemChange(change, value);
        // This change reports the effective visibility, so hiding an ancestor stops the animation
        // too.
        if (change != ItemVisibleHasChanged)
            return;
        if (value.boolValue)
            turn_.start();
        else
            turn_.stop();
    }

private:
    QPropertyAnimation turn_;
};

ImageLoadPriority loadPriority(TVLazyImage::Priority priority)
{
    switch (priority) {
    case TVLazyImage::High:
        return ImageLoadPriority::high;
    case TVLazyImage::Low:
        return ImageLoadPriority::low;
    case TVLazyImage::Normal:
        break;
    }
    return ImageLoadPriority::normal;
}

} // namespace

TVLazyImage::TVLazyImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , spinner_(new Spinner(this))
{
    // Scaling works about the item's centre and leaves its size at 40, so the ring is drawn 60
    // wide and the centring in geometryChange still holds.
    spinner_->setScale(spinnerScale);
    spinner_->setVisible(false);
}

void TVLazyImage::setUrl(const QUrl& url)
{
    if (url_ == url)
        return;
    url_ = url;
    Q_EMIT urlChanged();
}

void TVLazyImage::setPlaceholder(const QUrl& placeholder)
{
    if (placeholder_ == placeholder)
        return;
    placeholder_ = placeholder;
    // The app's own small picture, read from its resources or a local file.
    const QString path = QQmlFile::urlToLocalFileOrQrc(placeholder);
    // A url that is neither local nor qrc gives an empty path, and the null image stored for it
    // makes paint draw nothing.
    placeholderImage_ = path.isEmpty() ? QImage() : QImage(path);
    Q_EMIT placeholderChanged();
    update();
}

void TVLazyImage::setPriority(Priority priority)
{
    if (priority_ == priority)
        return;
    priority_ = priority;
    Q_EMIT priorityChanged();
}

void TVLazyImage::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = boundingRect();
    if (image_) {
        painter->drawImage(area, *image_);
        return;
    }
    if (placeholderImage_.isNull())
        return;
    painter->setOpacity(placeholderOpacity);
    painter->drawImage(area, placeholderImage_);
}

void TVLazyImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Until the component is complete, the calls from itemChange have no effect. This one catches
    // up once the properties set in QML have their first values.
    followAppearance();
}

void TVLazyImage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        followAppearance();
}

void TVLazyImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // An item of 200 by 100 puts the ring at (80, 30).
    spinner_->setPosition(
        {(newGeometry.width() - Spinner::side) / 2, (newGeometry.height() - Spinner::side) / 2});
}

// Each change from off screen to on screen is one appearance.
void TVLazyImage::followAppearance()
{
    const bool onScreen = isComponentComplete() && window() && isVisible();
    if (onScreen == onScreen_)
        return;
    // Storing the last answer lets repeated notices fall out at the comparison above. Going off
    // screen only updates the flag; a running request goes on.
    onScreen_ = onScreen;
    if (onScreen_)
        load();
}

void TVLazyImage::load()
{
    if (url_.isEmpty() || isLoading_)
        return;
    // The flag is set before the request because the answer may come inside the call. Set
    // afterwards, it would stay true and block every later load.
    setLoading(true);
    TVPerformanceManager::shared().loadImage(
        url_, loadPriority(priority_), [self = QPointer<TVLazyImage>(this)](std::optional<QImage> image) {
            // The request can outlive the item; the QPointer then reads null and the answer is
            // dropped.
            if (self)
                self->finishLoad(std::move(image));
        });
}

void TVLazyImage::finishLoad(std::optional<QImage> image)
{
    // This is read before image_ changes, so that loadedChanged fires only on a real difference.
    // The picture is also replaced before setLoading, because refreshSpinner looks at image_. An
    // empty answer clears image_, and paint goes back to the placeholder.
    const bool wasLoaded = loaded();
    image_ = std::move(image);
    setLoading(false);
    if (wasLoaded != loaded())
        Q_EMIT loadedChanged();
    update();
}

void TVLazyImage::setLoading(bool loading)
{
    if (isLoading_ == loading)
        return;
    isLoading_ = loading;
    refreshSpinner();
    Q_EMIT isLoadingChanged();
}

// A picture already shown stays in front of a new request, without a spinner.
void TVLazyImage::refreshSpinner()
{
    spinner_->setVisible(isLoading_ && !image_);
}

} // namespace orvane

#include "moc_TVLazyImage.cpp"
