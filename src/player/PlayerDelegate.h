#pragma once

#include "engine/ORVXVideoPlayerDelegate.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class DanmakuViewModel;
class ORVXVideoPlayer;
class PlayerTrackingService;
class PlayerViewModel;
class TVPlaybackPositionManager;

// Turns one player page's engine events into player state: the loading flag, position and
// duration, track and range lists, the danmaku clock, playback reports and a saved position
// every 10 s of play.
//
// Held by std::shared_ptr; engines may hold it weakly. Events arrive on the engine's thread:
// each is copied there and handled on the GUI thread in arrival order. Queued events hold
// the delegate weakly, so those still waiting when the page lets it go are dropped. All
// setters and getters are for the GUI thread.
class PlayerDelegate final : public ORVXVideoPlayerDelegate,
                             public std::enable_shared_from_this<PlayerDelegate>
{
public:
    // Minimum move of the position between two periodic saves, in seconds.
    static constexpr double saveInterval = 10.0;

    // Positions are saved in `positions`, which must outlive the delegate.
    explicit PlayerDelegate(TVPlaybackPositionManager& positions);
    // Over the shared position store.
    PlayerDelegate();
    ~PlayerDelegate() override;
    PlayerDelegate(const PlayerDelegate&) = delete;
    PlayerDelegate& operator=(const PlayerDelegate&) = delete;

    std::shared_ptr<ORVXVideoPlayer> player() const { return player_.lock(); }
    void setPlayer(const std::shared_ptr<ORVXVideoPlayer>& player) { player_ = player; }
    const std::shared_ptr<PlayerViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<PlayerViewModel> viewModel) { viewModel_ = std::move(viewModel); }
    // Nothing for a plain URL, which reports nothing and saves no position.
    const std::shared_ptr<PlayerTrackingService>& tracking() const { return tracking_; }
    void setTracking(std::shared_ptr<PlayerTrackingService> tracking) { tracking_ = std::move(tracking); }
    const std::shared_ptr<DanmakuViewModel>& danmakuViewModel() const { return danmakuViewModel_; }
    void setDanmakuViewModel(std::shared_ptr<DanmakuViewModel> danmaku)
    {
        danmakuViewModel_ = std::move(danmaku);
    }

    // The position of the last periodic save, seconds.
    double lastSavedPosition() const { return lastSavedPosition_; }
    void setLastSavedPosition(double position) { lastSavedPosition_ = position; }

    // Called on the GUI thread with the engine's text when the media could not be played.
    void setFailureHandler(std::function<void(const QString& error)> handler)
    {
        onFailure_ = std::move(handler);
    }

    // Called on the GUI thread when a medium that played comes to its end.
    void setEndHandler(std::function<void()> handler) { onEnd_ = std::move(handler); }

    // Whether the engine has confirmed playback of the current item with a position. Until
    // then nothing is reported and no position is saved: an open that fails must leave the
    // viewer's place on the server and here as it was.
    bool playbackConfirmed() const { return playbackConfirmed_; }
    // A new item is being opened: its reports start at its own first position.
    void resetPlayback() { playbackConfirmed_ = false; }

    // From the engine's thread.
    void onPlayEvent(quint64 type, const QVariantMap& data) override;

    // Saves `position` (seconds) for the tracked item with the known duration; nothing
    // without a tracked item or a view model.
    void savePosition(double position);

private:
    void handle(quint64 type, const QVariantMap& data);
    void onProgress(const QVariantMap& data);
    void onPauseChanged(const QVariantMap& data);
    void onBuffering(const QVariantMap& data);
    void onDuration(const QVariantMap& data);
    void onEnded(const QVariantMap& data);
    std::optional<QString> trackedItemId() const;

    TVPlaybackPositionManager& positions_;
    std::weak_ptr<ORVXVideoPlayer> player_;
    std::shared_ptr<PlayerViewModel> viewModel_;
    std::shared_ptr<PlayerTrackingService> tracking_;
    std::shared_ptr<DanmakuViewModel> danmakuViewModel_;
    std::function<void(const QString&)> onFailure_;
    std::function<void()> onEnd_;
    bool playbackConfirmed_ = false;
    double lastSavedPosition_ = 0;
    // The item the periodic-save mark belongs to.
    std::optional<QString> markedItemId_;
};

} // namespace orvane
