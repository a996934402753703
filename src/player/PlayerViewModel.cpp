/*
 * Joins a page's state objects to an engine that can come and go. Operations that need the engine
 * ask the weak holder for it and keep the shared pointer while they use it, so a missing engine is
 * an ordinary case handled on the spot. Tracks and ranges flow from the engine into the states,
 * the controls' cover flows from the UI state to the engine, and remote commands change the UI
 * state or drive the engine.
 */
#include "player/PlayerViewModel.h"

#include "danmaku/DanmakuViewModel.h"
#include "engine/ORVXVideoPlayer.h"
#include "engine/WeakPlayerRef.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewTransformState.h"
#include "settings/LanguageSettings.h"

#include <algorithm>

namespace orvane {

// The state objects are made here and not replaced later, which the CONSTANT properties rely on.
// They are shared and may outlive the view model; with this as the receiver, Qt drops the
// connections when it is destroyed.
PlayerViewModel::PlayerViewModel(LanguageSettings& language, QObject* parent)
    : QObject(parent)
    , playerRef_(new WeakPlayerRef(this))
    , playbackState_(std::make_shared<PlayerPlaybackState>())
    , mediaPlaybackState_(std::make_shared<PlayerMediaPlaybackState>())
    , mediaState_(std::make_shared<PlayerMediaState>())
    , uiState_(std::make_shared<PlayerUIState>())
    , videoUIState_(std::make_shared<PlayerViewTransformState>())
    , settingsState_(std::make_shared<PlayerSettingsState>(language))
    , danmakuViewModel_(std::make_shared<DanmakuViewModel>(language))
{
    // An engine made after the controls showed is told at once.
    connect(uiState_.get(), &PlayerUIState::subtitleLiftChanged, this, &PlayerViewModel::liftSubtitles);
    connect(playerRef_, &WeakPlayerRef::valueChanged, this, &PlayerViewModel::liftSubtitles);
}

PlayerViewModel::PlayerViewModel(QObject* parent)
    : PlayerViewModel(LanguageSettings::shared(), parent)
{}

PlayerViewModel::~PlayerViewModel() = default;

std::shared_ptr<ORVXVideoPlayer> PlayerViewModel::player() const
{
    return playerRef_->value();
}

void PlayerViewModel::setPlayer(const std::shared_ptr<ORVXVideoPlayer>& player)
{
    playerRef_->setValue(player);
}

void PlayerViewModel::liftSubtitles() const
{
    const std::shared_ptr<ORVXVideoPlayer> engine = player();
    // With a cover of 0.2 and no engine nothing is sent, but the value stays in the UI state and
    // is read again when the holder's value changes.
    if (engine && engine->supportsSubtitleLift())
        engine->setSubtitleLift(uiState_->subtitleLift());
}

std::unique_ptr<PlayerControlCallbacks> PlayerViewModel::callbacks()
{
    // shared_from_this() needs a std::shared_ptr that already owns the view model and throws
    // std::bad_weak_ptr otherwise, so this cannot be called during construction.
    return std::make_unique<PlayerControlCallbacks>(shared_from_this());
}

void PlayerViewModel::reloadTracks()
{
    // The engine is read anew for each list: it may go away in between.
    const auto listed = [this](PlayerTrackList (ORVXVideoPlayer::*list)() const) {
        // The member pointer picks the list to read, so one test for the engine and its support
        // serves all three kinds.
        const std::shared_ptr<ORVXVideoPlayer> engine = player();
        return engine && engine->supportsTrackLists() ? ((*engine).*list)() : PlayerTrackList();
    };
    mediaState_->setSubtitles(listed(&ORVXVideoPlayer::subtitles));
    mediaState_->setAudios(listed(&ORVXVideoPlayer::audios));
    mediaState_->setVideos(listed(&ORVXVideoPlayer::videos));
    // Comes last because it looks the current ids up in the lists stored just above; run earlier,
    // it would give positions in the old lists.
    markPlayingTracks();
}

void PlayerViewModel::markPlayingTracks()
{
    // Where in its list the engine's current track of a kind is.
    const auto playing = [this](const PlayerTrackList& tracks,
                                std::optional<QString> (ORVXVideoPlayer::*current)() const) {
        const std::shared_ptr<ORVXVideoPlayer> engine = player();
        const std::optional<QString> id =
            engine && engine->supportsTrackLists() ? ((*engine).*current)() : std::nullopt;
        if (!id)
            return int(PlayerMediaState::none);
        // The result is a position in the stored list: with ids "1", "2" and "5", a current id of
        // "5" gives 2. An id that is not listed gives none, as does having no current track.
        const auto found = std::find_if(tracks.begin(), tracks.end(),
                                        [&id](const PlayerTrackModel& track) { return track.ID == *id; });
        return found == tracks.end() ? int(PlayerMediaState::none) : int(found - tracks.begin());
    };
    // The three positions are plain ints in the order video, audio, subtitle, so a swap would
    // compile unnoticed.
    mediaState_->setPlayingTracks(playing(mediaState_->videos(), &ORVXVideoPlayer::currentVideoID),
                                  playing(mediaState_->audios(), &ORVXVideoPlayer::currentAudioID),
                                  playing(mediaState_->subtitles(), &ORVXVideoPlayer::currentSubtitleID));
}

void PlayerViewModel::reloadSeekableRanges()
{
    const std::shared_ptr<ORVXVideoPlayer> engine = player();
    // Setting nothing in the other branch matters: otherwise the ranges of an earlier engine would
    // stay in the state.
    if (engine && engine->supportsSeekableRanges())
        mediaPlaybackState_->setSeekableRanges(engine->seekableRanges());
    else
        mediaPlaybackState_->setSeekableRanges(std::nullopt);
}

void PlayerViewModel::togglePlaying()
{
    // Read once, before the engine is called: the flag ends as the opposite of its value on entry,
    // even if pausing or resuming changes it in between.
    const bool playing = playbackState_->isPlaying();
    if (const std::shared_ptr<ORVXVideoPlayer> engine = player()) {
        if (playing)
            engine->pause();
        else
            engine->resume();
    }
    playbackState_->setIsPlaying(!playing);
}

void PlayerViewModel::onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data)
{
    Q_UNUSED(data);
    // The raw values 0, 5, 6, 8 and 9 are valid but unnamed; they match no case and do nothing.
    switch (type) {
    case RemoteControlType::showControls:
        uiState_->setControlsVisible(true);
        break;
    case RemoteControlType::hideControls:
        uiState_->setControlsVisible(false);
        break;
    case RemoteControlType::jumpBackward:
        // Without an engine the jump is dropped, not kept for a later one.
        if (const std::shared_ptr<ORVXVideoPlayer> engine = player())
            engine->jumpBackward(remoteJumpSeconds);
        break;
    case RemoteControlType::jumpForward:
        if (const std::shared_ptr<ORVXVideoPlayer> engine = player())
            engine->jumpForward(remoteJumpSeconds);
        break;
    case RemoteControlType::playPause:
        // A first press on hidden controls only shows them.
        if (!uiState_->controlsVisible())
            uiState_->setControlsVisible(true);
        else
            togglePlaying();
        break;
    }
}

} // namespace orvane

#include "moc_PlayerViewModel.cpp"
