/*
 * Keeps the history rows inside one MediaListModel made in the constructor: the setter hands the
 * list to it and then signals, and the pointer QML reads stays the same throughout.
 */
#include "shell/HistoryPageData.h"

#include "shell/MediaListModel.h"

namespace orvane {

HistoryPageData::HistoryPageData(QObject* parent)
    : QObject(parent)
    , medias_(new MediaListModel(this))
{}

void HistoryPageData::setIsLoading(bool loading)
{
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

const QList<ORVXMediaModel>& HistoryPageData::medias() const
{
    return medias_->items();
}

void HistoryPageData::setMedias(QList<ORVXMediaModel> medias)
{
    medias_->setItems(std::move(medias));
    Q_EMIT mediasChanged();
}

} // namespace orvane

#include "moc_HistoryPageData.cpp"
