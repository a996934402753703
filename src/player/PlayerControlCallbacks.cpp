#include "player/PlayerControlCallbacks.h"

#include "core/platform/SystemSound.h"
#include "engine/ORVXVideoPlayer.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace orvane {

namespace {

// 2^64: the first whole number of seconds the engine's seek cannot take.
constexpr double seekLimit = 18446744073709551616.0;

// The engine's seek target for a position in seconds, fraction dropped.
std::optional<quint64> seekSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds >= seekLimit)
        return std::nullopt;
    if (seconds < 0)
        return 0;
    return static_cast<quint64>(seconds);
}

// Chooses the track at `index` of one kind: stores the index and switches the engine to it.
void selectTrack(ORVXVideoPlayer* engine, int index, PlayerTrackList (ORVXVideoPlayer::*list)() const,
                 void (ORVXVideoPlayer::*use)(const QString&), const std::function<void(int)>& store)
{
    if (!engine || !engine->supportsTrackLists())
        return;
    // The list is the engine's own at this moment, which the shown list was copied from.
    const PlayerTrackList tracks = (engine->*list)();
    if (index < 0 || index >= tracks.size())
        return;
    store(index);
    (engine->*use)(tracks.at(index).ID);
}

} // namespace

PlayerControlCallbacks::PlayerControlCallbacks(std::shared_ptr<PlayerViewModel> viewModel, QObject* parent)
    : QObject(parent)
    , mediaPlaybackState_(viewModel->mediaPlaybackState())
    , playbackState_(viewModel->playbackState())
    , mediaState_(viewModel->mediaState())
    , uiState_(viewModel->uiState())
    , settingsState_(viewModel->settingsState())
    , viewModel_(std::move(viewModel))
{}

PlayerControlCallbacks::~PlayerControlCallbacks() = default;

std::shared_ptr<ORVXVideoPlayer> PlayerControlCallbacks::player() const
{
    return viewModel_->player();
}

void PlayerControlCallbacks::togglePlaying()
{
    viewModel_->togglePlaying();
}

void PlayerControlCallbacks::pause()
{
    if (const auto engine = player())
        engine->pause();
}

void PlayerControlCallbacks::resume()
{
    if (const auto engine = player())
        engine->resume();
}

void PlayerControlCallbacks::seekBackward()
{
    seek(mediaPlaybackState_->progress() - seekStep);
}

void PlayerControlCallbacks::seekForward()
{
    double target = mediaPlaybackState_->progress() + seekStep;
    // Before the first duration event, and on live streams, there is no end to stop at.
    const double duration = mediaPlaybackState_->duration();
    if (std::isfinite(duration) && duration > 0)
        target = std::min(target, duration);
    seek(target);
}

void PlayerControlCallbacks::seek(double seconds)
{
    const auto engine = player();
    if (!engine)
        return;
    if (const std::optional<quint64> target = seekSeconds(seconds))
        engine->seek(*target);
}

void PlayerControlCallbacks::setVolume(float volume)
{
    settingsState_->setVolume(volume);
    SystemSound::setVolume(volume);
}

void PlayerControlCallbacks::toggleMute()
{
    const bool muted = !settingsState_->isMuted();
    settingsState_->setIsMuted(muted);
    if (const auto engine = player())
        engine->setMuted(muted);
}

void PlayerControlCallbacks::selectSubtitle(int index)
{
    selectTrack(player().get(), index, &ORVXVideoPlayer::subtitles, &ORVXVideoPlayer::useSubtitle,
                [this](int chosen) { mediaState_->setSelectedSubtitleIndex(chosen); });
}

void PlayerControlCallbacks::selectAudio(int index)
{
    selectTrack(player().get(), index, &ORVXVideoPlayer::audios, &ORVXVideoPlayer::useAudio,
                [this](int chosen) { mediaState_->setSelectedAudioIndex(chosen); });
}

void PlayerControlCallbacks::selectVideo(int index)
{
    selectTrack(player().get(), index, &ORVXVideoPlayer::videos, &ORVXVideoPlayer::useVideo,
                [this](int chosen) { mediaState_->setSelectedVideoIndex(chosen); });
}

void PlayerControlCallbacks::setSubtitleFont(const QString& fontName)
{
    settingsState_->setSelectedSubtitleFont(fontName);
    if (const auto engine = player())
        engine->setSubtitleFont(fontName);
}

void PlayerControlCallbacks::setDanmakuFont(const QString& fontName)
{
    settingsState_->setSelectedDanmakuFont(fontName);
}

void PlayerControlCallbacks::toggleDanmaku()
{
    settingsState_->setIsDanmakuVisible(!settingsState_->isDanmakuVisible());
}

void PlayerControlCallbacks::setSpeed(double rate)
{
    settingsState_->setPlaybackSpeed(rate);
    if (const auto engine = player())
        engine->setSpeed(rate);
}

void PlayerControlCallbacks::showPanel(SidePanelType type)
{
    // The engine may have taken other tracks since it listed them (an audio output that
    // failed, a track it chose late): the panel marks what plays now.
    viewModel_->markPlayingTracks();
    uiState_->setCurrentPanelType(type);
    // The panel's views animate the change (ease in and out, 0.3 s).
    uiState_->setShowingSidePanel(true);
}

void PlayerControlCallbacks::showPanel(const QString& type)
{
    if (const std::optional<SidePanelType> known = sidePanelTypeFromName(type))
        showPanel(*known);
}

} // namespace orvane

#include "moc_PlayerControlCallbacks.cpp"
