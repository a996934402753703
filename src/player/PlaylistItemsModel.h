#pragma once

#include "player/PlayerMediaState.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The playlist of a player page for a list view: one row per entry, with the entry as the
// playlist cell reads it ("media") and whether it is the one playing ("isSelected": its id
// equals the playing item's).
class PlaylistItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::PlayerMediaState* mediaState READ mediaState WRITE setMediaState NOTIFY mediaStateChanged)

public:
    enum Role
    {
        MediaRole = Qt::UserRole + 1,
        IsSelectedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    PlayerMediaState* mediaState() const { return mediaState_; }
    void setMediaState(PlayerMediaState* state);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The first row marked as playing, or -1 when none is.
    Q_INVOKABLE int playingRow() const;

    // The entry as the cell reads it: "id", "title" and "overview" (empty when absent) and
    // "artwork", the picture's address only when it is an http(s) one (empty otherwise).
    static QVariantMap cellMedia(const ORVXMediaModel& media);

Q_SIGNALS:
    void mediaStateChanged();

private:
    bool isPlaying(const ORVXMediaModel& entry) const;

    QPointer<PlayerMediaState> mediaState_;
};

} // namespace orvane
