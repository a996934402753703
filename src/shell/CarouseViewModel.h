#pragma once

#include "model/ORVXMediaModel.h"
#include "server/RatingList.h"

#include "shell/MediaListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The home carousel's page on show and its own copy of the recommendations, assigned
// together with the home data's. Every assignment announces a change. GUI thread only.
class CarouseViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ViewStore")
    Q_PROPERTY(int selectedCarouselIndex READ selectedCarouselIndex WRITE setSelectedCarouselIndex NOTIFY
                   selectedCarouselIndexChanged)
    Q_PROPERTY(orvane::MediaListModel* recommendationMedias READ recommendationModel NOTIFY
                   recommendationMediasChanged)

public:
    explicit CarouseViewModel(QObject* parent = nullptr);

    int selectedCarouselIndex() const { return selectedCarouselIndex_; }
    void setSelectedCarouselIndex(int index);
    const QList<ORVXMediaModel>& recommendationMedias() const;
    void setRecommendationMedias(QList<ORVXMediaModel> medias);
    quint64 recommendationGeneration() const { return recommendationGeneration_; }
    // As HomePageData::applyRecommendationRatings.
    void applyRecommendationRatings(const ApiDef::RatingList& answer);

    MediaListModel* recommendationModel() const { return recommendation_; }

Q_SIGNALS:
    void selectedCarouselIndexChanged();
    void recommendationMediasChanged();

private:
    int selectedCarouselIndex_ = 0;
    MediaListModel* recommendation_;
    quint64 recommendationGeneration_ = 0;
};

} // namespace orvane
