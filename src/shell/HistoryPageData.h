#pragma once

#include "model/ORVXMediaModel.h"

#include "shell/MediaListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The history page's data: the server's resume list in its order, and a loading flag.
// Every assignment announces a change. GUI thread only.
class HistoryPageData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ViewStore")
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(orvane::MediaListModel* medias READ mediaModel NOTIFY mediasChanged)

public:
    explicit HistoryPageData(QObject* parent = nullptr);

    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    const QList<ORVXMediaModel>& medias() const;
    void setMedias(QList<ORVXMediaModel> medias);

    MediaListModel* mediaModel() const { return medias_; }

Q_SIGNALS:
    void isLoadingChanged();
    void mediasChanged();

private:
    bool isLoading_ = false;
    MediaListModel* medias_;
};

} // namespace orvane
