/*
 * Copies one kind's track list out of the media state and serves it as rows. Setting the state or
 * the kind rebuilds the signal connections and then the rows. Afterwards a list change resets the
 * whole model, while a change of the chosen or playing track only moves the selection mark. The
 * marked row is cached, so that a move can redraw both the row that loses the mark and the one
 * that gains it.
 */
#include "player/PlayerTrackListModel.h"

#include "core/platform/UiLanguage.h"
#include "core/registry/LanguageFlagMapper.h"

namespace orvane {

namespace {

enum class Kind
{
    none,
    video,
    audio,
    subtitle
};

// The match is exact and case-sensitive: "audio" gives Kind::audio, but "Audio" or an empty string
// gives Kind::none, which leads to an empty list and no selection.
Kind kindNamed(const QString& name)
{
    if (name == QLatin1String("video"))
        return Kind::video;
    if (name == QLatin1String("audio"))
        return Kind::audio;
    if (name == QLatin1String("subtitle"))
        return Kind::subtitle;
    return Kind::none;
}

// The engines' entry that turns a kind off names no language: the mapper's answer for its
// "no" is the sign of Chinese script for "forbidden", which belongs before the Chinese word
// "禁用" and means nothing beside the English "Off".
QString shownFlag(const PlayerTrackModel& track)
{
    if (track.ID == QLatin1String("no") && !UiLanguage::shared().isChinese())
        return {};
    return LanguageFlagMapper::flag(track.lang);
}

} // namespace

PlayerTrackListModel::PlayerTrackListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Flags depend on the interface language through shownFlag(), so a language switch refreshes
    // that role alone. An empty model is skipped because it has no first or last row to name.
    connect(&UiLanguage::shared(), &UiLanguage::changed, this, [this] {
        if (count() > 0)
            Q_EMIT dataChanged(index(0), index(count() - 1), {FlagRole});
    });
}

void PlayerTrackListModel::setMediaState(PlayerMediaState* state)
{
    if (state == mediaState_)
        return;
    mediaState_ = state;
    // Connections depend on both state and kind, so either setter rebuilds them. The rows are
    // reloaded before the change is announced, so its listeners find the new list.
    connectState();
    reload();
    Q_EMIT mediaStateChanged();
}

void PlayerTrackListModel::setKind(const QString& kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    connectState();
    reload();
    Q_EMIT kindChanged();
}

// Worked out afresh from the media state at each call, whereas shownSelection_ holds the row last
// marked. With chosen 2 and playing 0 the answer is 2; with nothing chosen it is 0.
int PlayerTrackListModel::selectedIndex() const
{
    if (!mediaState_)
        return PlayerMediaState::none;
    int chosen = PlayerMediaState::none;
    int playing = PlayerMediaState::none;
    switch (kindNamed(kind_)) {
    case Kind::video:
        chosen = mediaState_->selectedVideoIndex();
        playing = mediaState_->playingVideoIndex();
        break;
    case Kind::audio:
        chosen = mediaState_->selectedAudioIndex();
        playing = mediaState_->playingAudioIndex();
        break;
    case Kind::subtitle:
        chosen = mediaState_->selectedSubtitleIndex();
        playing = mediaState_->playingSubtitleIndex();
        break;
    case Kind::none:
        break;
    }
    // Before the viewer chooses, the track the engine plays is the current one.
    return chosen != PlayerMediaState::none ? chosen : playing;
}

void PlayerTrackListModel::connectState()
{
    // Without this, signals of the former state or kind would go on reloading this model.
    for (const auto& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    if (!mediaState_)
        return;
    // The switch picks the signals for the kind, so the connect calls below are written once for
    // all three.
    void (PlayerMediaState::*listChanged)() = nullptr;
    void (PlayerMediaState::*indexChanged)() = nullptr;
    switch (kindNamed(kind_)) {
    case Kind::video:
        listChanged = &PlayerMediaState::videosChanged;
        indexChanged = &PlayerMediaState::selectedVideoIndexChanged;
        break;
    case Kind::audio:
        listChanged = &PlayerMediaState::audiosChanged;
        indexChanged = &PlayerMediaState::selectedAudioIndexChanged;
        break;
    case Kind::subtitle:
        listChanged = &PlayerMediaState::subtitlesChanged;
        indexChanged = &PlayerMediaState::selectedSubtitleIndexChanged;
        break;
    case Kind::none:
        // Leaves before the connects, since both signal pointers are still null here.
        return;
    }
    connections_.append(connect(mediaState_, listChanged, this, &PlayerTrackListModel::reload));
    const auto moveMark = [this] {
        // Only the rows whose mark changes are redrawn.
        const int before = shownSelection_;
        // Updated before the signals go out, because data() compares rows with it. For a move from
        // row 1 to row 3, row 1 then reads false and row 3 true. The range test drops the "none"
        // index and any index beyond the current rows.
        shownSelection_ = selectedIndex();
        for (const int row : {before, shownSelection_}) {
            if (row >= 0 && row < rowCount())
                Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
        }
        Q_EMIT selectedIndexChanged();
    };
    connections_.append(connect(mediaState_, indexChanged, this, moveMark));
    // A change of the playing track matters only while nothing is chosen; otherwise
    // selectedIndex() gives the same row as before.
    connections_.append(connect(mediaState_, &PlayerMediaState::playingTracksChanged, this, moveMark));
}

void PlayerTrackListModel::reload()
{
    const int before = count();
    // Rows and mark are both replaced inside the reset, so views that read again after
    // endResetModel() get a matching pair.
    beginResetModel();
    tracks_.clear();
    if (mediaState_) {
        switch (kindNamed(kind_)) {
        case Kind::video:
            tracks_ = mediaState_->videos();
            break;
        case Kind::audio:
            tracks_ = mediaState_->audios();
            break;
        case Kind::subtitle:
            tracks_ = mediaState_->subtitles();
            break;
        case Kind::none:
            break;
        }
    }
    shownSelection_ = selectedIndex();
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
    Q_EMIT selectedIndexChanged();
}

int PlayerTrackListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being a row, has no children.
    return parent.isValid() ? 0 : count();
}

QVariant PlayerTrackListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const PlayerTrackModel& track = tracks_.at(index.row());
    switch (role) {
    case TitleRole:
        return track.title;
    case LangRole:
        return track.lang;
    case FlagRole:
        return shownFlag(track);
    case TypeRole:
        return track.type;
    case IsSelectedRole:
        // Uses the cached mark, not selectedIndex(), so a row's answer changes together with the
        // signals sent for it.
        return index.row() == shownSelection_;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerTrackListModel::roleNames() const
{
    return {{TitleRole, "title"},
            {LangRole, "lang"},
            {FlagRole, "flag"},
            {TypeRole, "type"},
            {IsSelectedRole, "isSelected"}};
}

} // namespace orvane

#include "moc_PlayerTrackListModel.cpp"
