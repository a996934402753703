#pragma once

#include "player/RemoteControlAction.h"

#include <QObject>

#include <memory>

namespace orvane {

class DanmakuViewModel;
class LanguageSettings;
class ORVXVideoPlayer;
class PlayerControlCallbacks;
class PlayerMediaPlaybackState;
class PlayerMediaState;
class PlayerPlaybackState;
class PlayerSettingsState;
class PlayerUIState;
class PlayerViewTransformState;
class WeakPlayerRef;

// The state hub of one player page: it owns the state objects the page's layers observe,
// holds the engine without keeping it alive, refreshes the track and range lists from the
// engine and receives the remote's commands. Held by std::shared_ptr (the page, its
// delegate and its control callbacks share it; the registries hold it weakly). GUI thread
// only.
class PlayerViewModel : public QObject,
                        public RemoteControlAction,
                        public std::enable_shared_from_this<PlayerViewModel>
{
    Q_OBJECT
    Q_MOC_INCLUDE("danmaku/DanmakuViewModel.h")
    Q_MOC_INCLUDE("player/PlayerMediaPlaybackState.h")
    Q_MOC_INCLUDE("player/PlayerMediaState.h")
    Q_MOC_INCLUDE("player/PlayerPlaybackState.h")
    Q_MOC_INCLUDE("player/PlayerSettingsState.h")
    Q_MOC_INCLUDE("player/PlayerUIState.h")
    Q_MOC_INCLUDE("player/PlayerViewTransformState.h")
    // The state objects for the page's layers; each lives as long as the view model.
    Q_PROPERTY(orvane::PlayerPlaybackState* playbackState READ playbackStateObject CONSTANT)
    Q_PROPERTY(orvane::PlayerMediaPlaybackState* mediaPlaybackState READ mediaPlaybackStateObject CONSTANT)
    Q_PROPERTY(orvane::PlayerMediaState* mediaState READ mediaStateObject CONSTANT)
    Q_PROPERTY(orvane::PlayerUIState* uiState READ uiStateObject CONSTANT)
    Q_PROPERTY(orvane::PlayerViewTransformState* videoUIState READ videoUIStateObject CONSTANT)
    Q_PROPERTY(orvane::PlayerSettingsState* settingsState READ settingsStateObject CONSTANT)
    Q_PROPERTY(orvane::DanmakuViewModel* danmakuViewModel READ danmakuViewModelObject CONSTANT)

public:
    // The seconds the remote's jump commands move.
    static constexpr qint64 remoteJumpSeconds = 15;

    // The fonts are remembered in `language`, which must outlive the view model.
    explicit PlayerViewModel(LanguageSettings& language, QObject* parent = nullptr);
    // Over the shared language settings.
    explicit PlayerViewModel(QObject* parent = nullptr);
    ~PlayerViewModel() override;

    // The engine, or nothing before the view host made one or once it is gone.
    std::shared_ptr<ORVXVideoPlayer> player() const;
    void setPlayer(const std::shared_ptr<ORVXVideoPlayer>& player);
    // The holder the view host fills with the engine it creates.
    WeakPlayerRef* playerRef() const { return playerRef_; }

    const std::shared_ptr<PlayerPlaybackState>& playbackState() const { return playbackState_; }
    const std::shared_ptr<PlayerMediaPlaybackState>& mediaPlaybackState() const
    {
        return mediaPlaybackState_;
    }
    const std::shared_ptr<PlayerMediaState>& mediaState() const { return mediaState_; }
    const std::shared_ptr<PlayerUIState>& uiState() const { return uiState_; }
    const std::shared_ptr<PlayerViewTransformState>& videoUIState() const { return videoUIState_; }
    const std::shared_ptr<PlayerSettingsState>& settingsState() const { return settingsState_; }
    const std::shared_ptr<DanmakuViewModel>& danmakuViewModel() const { return danmakuViewModel_; }

    PlayerPlaybackState* playbackStateObject() const { return playbackState_.get(); }
    PlayerMediaPlaybackState* mediaPlaybackStateObject() const { return mediaPlaybackState_.get(); }
    PlayerMediaState* mediaStateObject() const { return mediaState_.get(); }
    PlayerUIState* uiStateObject() const { return uiState_.get(); }
    PlayerViewTransformState* videoUIStateObject() const { return videoUIState_.get(); }
    PlayerSettingsState* settingsStateObject() const { return settingsState_.get(); }
    DanmakuViewModel* danmakuViewModelObject() const { return danmakuViewModel_.get(); }

    // A new set of control actions over this view model on every call.
    std::unique_ptr<PlayerControlCallbacks> callbacks();

    // Subtitles, audios and videos from the engine, each empty when the engine is missing or
    // does not list tracks; the chosen indexes stay as they are.
    void reloadTracks();
    // Marks in the media state which listed tracks the engine plays now.
    void markPlayingTracks();
    // The engine's seekable ranges, or nothing when it is missing or offers none.
    void reloadSeekableRanges();

    // Pauses a playing engine or resumes a paused one, by the playing flag, then flips the flag
    // (also without an engine).
    void togglePlaying();

    void onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data) override;

private:
    // Hands the controls' cover to the engine, which moves its subtitles out of their way.
    void liftSubtitles() const;

    WeakPlayerRef* playerRef_;
    std::shared_ptr<PlayerPlaybackState> playbackState_;
    std::shared_ptr<PlayerMediaPlaybackState> mediaPlaybackState_;
    std::shared_ptr<PlayerMediaState> mediaState_;
    std::shared_ptr<PlayerUIState> uiState_;
    std::shared_ptr<PlayerViewTransformState> videoUIState_;
    std::shared_ptr<PlayerSettingsState> settingsState_;
    std::shared_ptr<DanmakuViewModel> danmakuViewModel_;
};

} // namespace orvane
