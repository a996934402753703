#pragma once

#include "components/CardTemplateView.h"
#include "components/CarouselCardTemplate.h"
#include "components/CarouselItem.h"
#include "shell/MediaItem.h"

#include <QVariantList>

namespace orvane {

// One carousel page's card, drawn by the installed carousel style. `media` is the page's
// record, or an invalid item when the page is not a media item; the texts the style shows
// are worked out from it here.
class CarouselCardTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::CarouselItem currentItem READ currentItem WRITE setCurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(orvane::MediaItem media READ media WRITE setMedia NOTIFY mediaChanged)
    Q_PROPERTY(bool hasMetadataLine READ hasMetadataLine NOTIFY mediaChanged)
    Q_PROPERTY(QString metadataLine READ metadataLine NOTIFY mediaChanged)
    Q_PROPERTY(bool hasOverview READ hasOverview NOTIFY mediaChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY mediaChanged)
    // Each badge as {"icon", "value", "color"}.
    Q_PROPERTY(QVariantList ratings READ ratings NOTIFY mediaChanged)

public:
    explicit CarouselCardTemplateView(QQuickItem* parent = nullptr);

    CarouselItem currentItem() const { return currentItem_; }
    void setCurrentItem(const CarouselItem& item);
    MediaItem media() const { return media_; }
    void setMedia(const MediaItem& media);

    bool hasMetadataLine() const;
    QString metadataLine() const;
    bool hasOverview() const;
    QString overview() const;
    QVariantList ratings() const;

Q_SIGNALS:
    void currentItemChanged();
    void mediaChanged();

private:
    const ORVXMediaModel* record() const { return media_.isValid() ? &media_.record() : nullptr; }

    CarouselItem currentItem_;
    MediaItem media_;
};

} // namespace orvane
