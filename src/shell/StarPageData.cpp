/*
 * Fills three list models, one per kind of favourite, that live as long as the page data. Each
 * list setter hands its rows to the model first and emits afterwards, so a slot that reads the
 * list back during the signal gets the new rows.
 */
#include "shell/StarPageData.h"

#include "shell/MediaListModel.h"

namespace orvane {

// Passing this as parent makes the models children, deleted with the page data.
StarPageData::StarPageData(QObject* parent)
    : QObject(parent)
    , movies_(new MediaListModel(this))
    , series_(new MediaListModel(this))
    , episodes_(new MediaListModel(this))
{}

void StarPageData::setIsLoading(bool loading)
{
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

const QList<ORVXMediaModel>& StarPageData::movieItems() const
{
    return movies_->items();
}

void StarPageData::setMovieItems(QList<ORVXMediaModel> items)
{
    movies_->setItems(std::move(items));
    Q_EMIT movieItemsChanged();
}

const QList<ORVXMediaModel>& StarPageData::seriesItems() const
{
    return series_->items();
}

void StarPageData::setSeriesItems(QList<ORVXMediaModel> items)
{
    series_->setItems(std::move(items));
    Q_EMIT seriesItemsChanged();
}

const QList<ORVXMediaModel>& StarPageData::episodeItems() const
{
    return episodes_->items();
}

void StarPageData::setEpisodeItems(QList<ORVXMediaModel> items)
{
    episodes_->setItems(std::move(items));
    Q_EMIT episodeItemsChanged();
}

} // namespace orvane

#include "moc_StarPageData.cpp"
