#pragma once

#include "model/ORVXAlbumModel.h"
#include "model/ORVXMediaModel.h"
#include "server/RatingList.h"

#include "shell/MediaListModel.h"
#include <QList>

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The home page's data: the libraries, the latest items of each library, the
// continue-watching list, the recommendations and a loading flag. Every assignment
// announces a change, also of an equal value; lists are replaced whole. GUI thread only.
class HomePageData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ViewStore")
    // One map per library: "id", "title", "type", "url", "backdrop".
    Q_PROPERTY(QVariantList albums READ albumsForViews NOTIFY albumsChanged)
    // One MediaListModel per entry of `albumMedias`, at the same position.
    Q_PROPERTY(QVariantList albumMedias READ albumMediasForViews NOTIFY albumMediasChanged)
    Q_PROPERTY(orvane::MediaListModel* resumeMedias READ resumeModel NOTIFY resumeMediasChanged)
    Q_PROPERTY(orvane::MediaListModel* recommendationMedias READ recommendationModel NOTIFY
                   recommendationMediasChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)

public:
    explicit HomePageData(QObject* parent = nullptr);
    ~HomePageData() override;

    const QList<ORVXAlbumModel>& albums() const { return albums_; }
    void setAlbums(QList<ORVXAlbumModel> albums);
    const QList<QList<ORVXMediaModel>>& albumMedias() const { return albumMedias_; }
    void setAlbumMedias(QList<QList<ORVXMediaModel>> albumMedias);
    const QList<ORVXMediaModel>& resumeMedias() const;
    void setResumeMedias(QList<ORVXMediaModel> medias);
    const QList<ORVXMediaModel>& recommendationMedias() const;
    void setRecommendationMedias(QList<ORVXMediaModel> medias);
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);

    // Counts assignments of the recommendations, so a late answer can tell whether the list
    // it was asked for is still the one held.
    quint64 recommendationGeneration() const { return recommendationGeneration_; }
    // Applies the ratings by position to the recommendations; items beyond the answer keep
    // theirs. Only the changed rows are announced.
    void applyRecommendationRatings(const ApiDef::RatingList& answer);

    MediaListModel* resumeModel() const { return resume_; }
    MediaListModel* recommendationModel() const { return recommendation_; }
    QVariantList albumsForViews() const;
    QVariantList albumMediasForViews() const;

Q_SIGNALS:
    void albumsChanged();
    void albumMediasChanged();
    void resumeMediasChanged();
    void recommendationMediasChanged();
    void isLoadingChanged();

private:
    QList<ORVXAlbumModel> albums_;
    QList<QList<ORVXMediaModel>> albumMedias_;
    QList<MediaListModel*> albumModels_;
    MediaListModel* resume_;
    MediaListModel* recommendation_;
    bool isLoading_ = false;
    quint64 recommendationGeneration_ = 0;
};

} // namespace orvane
