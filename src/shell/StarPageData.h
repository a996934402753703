/*
 * Gives the same three lists two faces: C++ reads and replaces them as plain lists, while QML
 * binds to the list models that hold them. The loading flag is separate; setting a list does not
 * clear it.
 */
#pragma once

#include "model/ORVXMediaModel.h"

#include "shell/MediaListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The favourites page's data: favourite films, series and episodes and a loading flag.
// Every assignment announces a change; lists are replaced whole. GUI thread only.
class StarPageData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ViewStore")
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(orvane::MediaListModel* movieItems READ movieModel NOTIFY movieItemsChanged)
    Q_PROPERTY(orvane::MediaListModel* seriesItems READ seriesModel NOTIFY seriesItemsChanged)
    Q_PROPERTY(orvane::MediaListModel* episodeItems READ episodeModel NOTIFY episodeItemsChanged)

public:
    explicit StarPageData(QObject* parent = nullptr);

    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    // Refers to the model's own list rather than a copy, so take a copy to keep rows across a
    // later setMovieItems().
    const QList<ORVXMediaModel>& movieItems() const;
    void setMovieItems(QList<ORVXMediaModel> items);
    const QList<ORVXMediaModel>& seriesItems() const;
    void setSeriesItems(QList<ORVXMediaModel> items);
    const QList<ORVXMediaModel>& episodeItems() const;
    void setEpisodeItems(QList<ORVXMediaModel> items);

    // The pointer stays the same for the object's whole life; movieItemsChanged() therefore means
    // new rows in the same model, not another model.
    MediaListModel* movieModel() const { return movies_; }
    MediaListModel* seriesModel() const { return series_; }
    MediaListModel* episodeModel() const { return episodes_; }

Q_SIGNALS:
    void isLoadingChanged();
    void movieItemsChanged();
    void seriesItemsChanged();
    void episodeItemsChanged();

private:
    bool isLoading_ = false;
    // Owned through the QObject parent set in the constructor, so no destructor deletes them.
    MediaListModel* movies_;
    MediaListModel* series_;
    MediaListModel* episodes_;
};

} // namespace orvane
