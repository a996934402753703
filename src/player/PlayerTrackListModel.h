#pragma once

#include "player/PlayerMediaState.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One of the media state's track lists for a list view: a row per track with its "title",
// "lang", language "flag" (the mapper's, also for an empty language; none for the engines'
// "off" entry but on Chinese screens) and "type", and
// "isSelected" for the row of the current track: the viewer's choice, or before one the track
// the engine plays. `kind` is "video", "audio" or
// "subtitle"; rows follow the list and the chosen index as the media state changes them.
class PlayerTrackListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        orvane::PlayerMediaState* mediaState READ mediaState WRITE setMediaState NOTIFY mediaStateChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    enum Role
    {
        TitleRole = Qt::UserRole + 1,
        LangRole,
        FlagRole,
        TypeRole,
        IsSelectedRole,
    };

    explicit PlayerTrackListModel(QObject* parent = nullptr);

    PlayerMediaState* mediaState() const { return mediaState_; }
    void setMediaState(PlayerMediaState* state);
    QString kind() const { return kind_; }
    void setKind(const QString& kind);
    int count() const { return int(tracks_.size()); }
    // The index of this kind's current track (chosen, else playing); -1 when none or for a
    // kind of no list.
    int selectedIndex() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void mediaStateChanged();
    void kindChanged();
    void countChanged();
    void selectedIndexChanged();

private:
    void reload();
    void connectState();

    QPointer<PlayerMediaState> mediaState_;
    QString kind_;
    PlayerTrackList tracks_;
    int shownSelection_ = PlayerMediaState::none;
    QList<QMetaObject::Connection> connections_;
};

} // namespace orvane
