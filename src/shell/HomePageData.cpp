/*
 * Stores what the home page shows and signals after each assignment. Resume and recommendation
 * rows live only in their MediaListModels, while album rows are kept twice: as plain lists for C++
 * readers and as one child model per list for QML. Libraries and their rows arrive by separate
 * calls, so between the two calls their lengths can differ.
 */
#include "shell/HomePageData.h"

#include "shell/MediaListModel.h"

namespace orvane {

HomePageData::HomePageData(QObject* parent)
    : QObject(parent)
    , resume_(new MediaListModel(this))
    , recommendation_(new MediaListModel(this))
{}

HomePageData::~HomePageData() = default;

void HomePageData::setAlbums(QList<ORVXAlbumModel> albums)
{
    albums_ = std::move(albums);
    Q_EMIT albumsChanged();
}

void HomePageData::setAlbumMedias(QList<QList<ORVXMediaModel>> albumMedias)
{
    albumMedias_ = std::move(albumMedias);
    // Models at positions that stay are refilled rather than replaced, so a row a view
    // holds keeps its model.
    while (albumModels_.size() > albumMedias_.size())
        albumModels_.takeLast()->deleteLater();
    // Going from 2 lists to 4 keeps the first two models and appends two. Going from 4 to 2 takes
    // the last two off and deletes them later, from the event loop, because views may still hold
    // them until they have handled the signal below.
    while (albumModels_.size() < albumMedias_.size())
        albumModels_.append(new MediaListModel(this));
    for (qsizetype i = 0; i < albumMedias_.size(); ++i)
        albumModels_[i]->setItems(albumMedias_[i]);
    Q_EMIT albumMediasChanged();
}

const QList<ORVXMediaModel>& HomePageData::resumeMedias() const
{
    return resume_->items();
}

void HomePageData::setResumeMedias(QList<ORVXMediaModel> medias)
{
    resume_->setItems(std::move(medias));
    Q_EMIT resumeMediasChanged();
}

const QList<ORVXMediaModel>& HomePageData::recommendationMedias() const
{
    return recommendation_->items();
}

void HomePageData::setRecommendationMedias(QList<ORVXMediaModel> medias)
{
    // Raised before the rows change, so whoever reacts to the model's signals already sees the new
    // number. An answer asked for at 3 no longer matches once this makes it 4.
    ++recommendationGeneration_;
    recommendation_->setItems(std::move(medias));
    Q_EMIT recommendationMediasChanged();
}

// Does not compare generations itself: the caller does that first. The model announces the changed
// rows, so recommendationMediasChanged stays silent.
void HomePageData::applyRecommendationRatings(const ApiDef::RatingList& answer)
{
    recommendation_->applyRatings(answer);
}

void HomePageData::setIsLoading(bool loading)
{
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

// Built anew on each read; a field the record lacks becomes empty text, so QML gets a string for
// every key.
QVariantList HomePageData::albumsForViews() const
{
    QVariantList albums;
    for (const ORVXAlbumModel& album : albums_) {
        albums.append(QVariantMap{
            {QStringLiteral("id"), album.id.value_or(QString())},
            {QStringLiteral("title"), album.title.value_or(QString())},
            {QStringLiteral("type"), album.type.value_or(QString())},
            {QStringLiteral("url"), album.url.value_or(QString())},
            {QStringLiteral("backdrop"), album.backdrop.value_or(QString())},
        });
    }
    return albums;
}

QVariantList HomePageData::albumMediasForViews() const
{
    QVariantList models;
    for (MediaListModel* model : albumModels_)
        models.append(QVariant::fromValue(model));
    return models;
}

} // namespace orvane

#include "moc_HomePageData.cpp"
