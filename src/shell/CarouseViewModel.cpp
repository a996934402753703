/*
 * Keeps the carousel's page index and its recommendations, leaving the list and its ratings to a
 * MediaListModel that it owns as a child.
 */
#include "shell/CarouseViewModel.h"

#include "shell/MediaListModel.h"

namespace orvane {

CarouseViewModel::CarouseViewModel(QObject* parent)
    : QObject(parent)
    , recommendation_(new MediaListModel(this))
{}

void CarouseViewModel::setSelectedCarouselIndex(int index)
{
    selectedCarouselIndex_ = index;
    Q_EMIT selectedCarouselIndexChanged();
}

const QList<ORVXMediaModel>& CarouseViewModel::recommendationMedias() const
{
    return recommendation_->items();
}

void CarouseViewModel::setRecommendationMedias(QList<ORVXMediaModel> medias)
{
    // Raised before the items change and the signal goes out, so listeners already read the new
    // number; applying ratings leaves it alone.
    ++recommendationGeneration_;
    recommendation_->setItems(std::move(medias));
    Q_EMIT recommendationMediasChanged();
}

void CarouseViewModel::applyRecommendationRatings(const ApiDef::RatingList& answer)
{
    recommendation_->applyRatings(answer);
}

} // namespace orvane

#include "moc_CarouseViewModel.cpp"
