/*
 * Supplies a carousel style with the texts and rating badges of one page. The text and badge
 * getters store nothing: each works from record() on every read, and mediaChanged tells bindings
 * to read again. record() is null for an invalid item, which the carouselcard functions accept.
 */
#include "components/CarouselCardTemplateView.h"

#include "components/CarouselCardText.h"

namespace orvane {

CarouselCardTemplateView::CarouselCardTemplateView(QQuickItem* parent)
    : CardTemplateView(CarouselCardTemplate::staticMetaObject, parent)
{}

void CarouselCardTemplateView::setCurrentItem(const CarouselItem& item)
{
    // Unlike setMedia(), this signals even when the new item equals the old.
    currentItem_ = item;
    Q_EMIT currentItemChanged();
}

void CarouselCardTemplateView::setMedia(const MediaItem& media)
{
    // An equal record stops here, sparing the five derived properties a new reading.
    if (media == media_)
        return;
    media_ = media;
    Q_EMIT mediaChanged();
}

bool CarouselCardTemplateView::hasMetadataLine() const
{
    return carouselcard::metadataLine(record()).has_value();
}

QString CarouselCardTemplateView::metadataLine() const
{
    return carouselcard::metadataLine(record()).value_or(QString());
}

bool CarouselCardTemplateView::hasOverview() const
{
    return carouselcard::overview(record()).has_value();
}

QString CarouselCardTemplateView::overview() const
{
    return carouselcard::overview(record()).value_or(QString());
}

QVariantList CarouselCardTemplateView::ratings() const
{
    QVariantList badges;
    for (const RatingIndicator& badge : carouselcard::ratingBadges(record()))
        badges.append(badge.toMap());
    return badges;
}

} // namespace orvane

#include "moc_CarouselCardTemplateView.cpp"

// Header-only CarouselCardTemplate, which CarouselCardTemplateView.h includes.
#include "moc_CarouselCardTemplate.cpp"
