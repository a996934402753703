#pragma once

#include "player/SidePanelType.h"

#include <QObject>
#include <QString>

#include <memory>

namespace orvane {

class ORVXVideoPlayer;
class PlayerMediaPlaybackState;
class PlayerMediaState;
class PlayerPlaybackState;
class PlayerSettingsState;
class PlayerUIState;
class PlayerViewModel;

// The one way the player's controls act: each operation updates the state objects and,
// when there is an engine, commands it. Engine commands are sent only while an engine
// exists; optional ones only when the engine answers them. GUI thread only.
class PlayerControlCallbacks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double controlIconSize READ iconSize CONSTANT)
    Q_PROPERTY(double controlTextSize READ textSize CONSTANT)

public:
    // Side of an icon in the control bars, and size of their text, in points.
    static constexpr double controlIconSize = 24.0;
    static constexpr double controlTextSize = 14.0;
    double iconSize() const { return controlIconSize; }
    double textSize() const { return controlTextSize; }
    // How far the bars' skip buttons move, in seconds.
    static constexpr double seekStep = 10.0;

    explicit PlayerControlCallbacks(std::shared_ptr<PlayerViewModel> viewModel, QObject* parent = nullptr);
    ~PlayerControlCallbacks() override;

    // The view model's engine at this moment.
    std::shared_ptr<ORVXVideoPlayer> player() const;

    // Pauses or resumes by the playing flag, then flips it.
    Q_INVOKABLE void togglePlaying();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    // 10 s back, not before 0.
    Q_INVOKABLE void seekBackward();
    // 10 s on, not beyond the duration when one is known.
    Q_INVOKABLE void seekForward();
    // To whole seconds; a negative target is 0, one that is not finite or too large is dropped.
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void setVolume(float volume);
    Q_INVOKABLE void toggleMute();
    // An index outside the engine's current list of that kind is ignored.
    Q_INVOKABLE void selectSubtitle(int index);
    Q_INVOKABLE void selectAudio(int index);
    Q_INVOKABLE void selectVideo(int index);
    Q_INVOKABLE void setSubtitleFont(const QString& fontName);
    Q_INVOKABLE void setDanmakuFont(const QString& fontName);
    Q_INVOKABLE void toggleDanmaku();
    Q_INVOKABLE void setSpeed(double rate);
    void showPanel(SidePanelType type);
    // The same for QML, the page named by its case name ("playlist", "track", ...); a name of
    // no page does nothing.
    Q_INVOKABLE void showPanel(const QString& type);

private:
    std::shared_ptr<PlayerMediaPlaybackState> mediaPlaybackState_;
    std::shared_ptr<PlayerPlaybackState> playbackState_;
    std::shared_ptr<PlayerMediaState> mediaState_;
    std::shared_ptr<PlayerUIState> uiState_;
    std::shared_ptr<PlayerSettingsState> settingsState_;
    std::shared_ptr<PlayerViewModel> viewModel_;
};

} // namespace orvane
