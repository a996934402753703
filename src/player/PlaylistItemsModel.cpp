/*
 * Presents a media state's playlist as rows without keeping a copy: the row count, the cells and
 * the playing mark are read from the state on each call. A changed playlist resets the whole
 * model, while a changed playing item only refreshes the selection role.
 */
#include "player/PlaylistItemsModel.h"

#include "core/net/WebURL.h"
#include "model/ORVXImageModel.h"
#include "model/ORVXMediaModel.h"
#include "player/PlayerMediaState.h"

#include <algorithm>

namespace orvane {

void PlaylistItemsModel::setMediaState(PlayerMediaState* state)
{
    if (state == mediaState_)
        return;
    // The reset encloses the swap because rowCount() follows the new state as soon as the pointer
    // changes.
    beginResetModel();
    // The old state may live on, and its signals would otherwise keep resetting this model.
    if (mediaState_)
        disconnect(mediaState_, nullptr, this, nullptr);
    mediaState_ = state;
    if (state) {
        connect(state, &PlayerMediaState::playlistChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
        connect(state, &PlayerMediaState::mediaChanged, this, [this] {
            // An empty list has no last row to name. Otherwise all rows are announced, since the
            // row that played before is not remembered.
            if (rowCount() > 0)
                Q_EMIT dataChanged(index(0), index(rowCount() - 1), {IsSelectedRole});
        });
    }
    endResetModel();
    Q_EMIT mediaStateChanged();
}

int PlaylistItemsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() || !mediaState_ ? 0 : static_cast<int>(mediaState_->playlist().size());
}

QVariant PlaylistItemsModel::data(const QModelIndex& index, int role) const
{
    // QList::at() needs a position inside the list, so row 3 of a three-entry playlist gives an
    // empty value instead.
    if (!mediaState_ || !index.isValid() || index.row() >= rowCount())
        return {};
    const ORVXMediaModel& entry = mediaState_->playlist().at(index.row());
    switch (role) {
    case MediaRole:
        return cellMedia(entry);
    case IsSelectedRole:
        return isPlaying(entry);
    default:
        return {};
    }
}

int PlaylistItemsModel::playingRow() const
{
    if (!mediaState_)
        return -1;
    const QList<ORVXMediaModel>& entries = mediaState_->playlist();
    // Entries that share the playing id are all marked; the search stops at the lowest row.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [this](const ORVXMediaModel& entry) { return isPlaying(entry); });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// Uses mediaState_ without a test, so a caller must check it first, as data() and playingRow() do.
bool PlaylistItemsModel::isPlaying(const ORVXMediaModel& entry) const
{
    // No playing item, or one without an id, reads as the empty id: an entry whose id is
    // empty then counts as playing; an entry without an id never does.
    const auto& playing = mediaState_->media();
    const QString playingId = playing && playing->id ? *playing->id : QString();
    return entry.id && *entry.id == playingId;
}

QHash<int, QByteArray> PlaylistItemsModel::roleNames() const
{
    return {{MediaRole, "media"}, {IsSelectedRole, "isSelected"}};
}

QVariantMap PlaylistItemsModel::cellMedia(const ORVXMediaModel& media)
{
    QString artwork;
    if (media.image && media.image->primary) {
        const std::optional<QUrl> url = weburl::parse(*media.image->primary);
        // A text that does not parse, is not a web address or names no host leaves the artwork
        // empty; an accepted one is returned percent-encoded.
        if (url && weburl::isWeb(*url) && !url->host().isEmpty())
            artwork = url->toString(QUrl::FullyEncoded);
    }
    return {{QStringLiteral("id"), media.id.value_or(QString())},
            {QStringLiteral("title"), media.title.value_or(QString())},
            {QStringLiteral("overview"), media.overview.value_or(QString())},
            {QStringLiteral("artwork"), artwork}};
}

} // namespace orvane

#include "moc_PlaylistItemsModel.cpp"
