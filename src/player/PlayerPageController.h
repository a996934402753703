#pragma once

#include "player/PlaybackInfoRequest.h"
#include "player/PlayerPageArgs.h"

#include <QObject>
#include <QString>

#ifndef Q_MOC_RUN
#include "engine/PlayerOption.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaModel.h"
#endif

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

struct ORVXEmbyPlaybackModel;
class LanguageSettings;
class PlayerControlCallbacks;
class PlayerDelegate;
class PlayerTrackingService;
class PlayerViewModel;
class TVPlaybackPositionManager;
class WeakPlayerRef;

// What the player page does around its video, in the order the page's life asks for it:
// on appear it keeps the screen awake, starts playback reports for a media-server item,
// hides the tab bar and registers for touches and remote commands; a change of the
// current item fetches its playback information (the page shows its loading meanwhile, and
// says why when none comes) and reloads the engine at the server's resume position; on
// disappear it saves the position, reports "Stopped", quits the engine and gives the tab
// bar and the external screen back.
//
// GUI thread only. Server answers arrive on the client's own thread and come back through
// a guarded queued call, so an answer for a closed page is dropped.
class PlayerPageController : public QObject
{
    Q_OBJECT

public:
    // Posted when a page has closed, with its address under "url" and, when the engine could
    // not play it, the engine's reason under "failure".
    static constexpr const char* playerPageClosedNotification = "PlayerPageDidClose";
    // Posted when the page shows that the engine could not play its address: "url" and
    // "failure" as above. The page may stay open for a long while after it.
    static constexpr const char* playerPageFailedNotification = "PlayerPageDidFail";

    struct Services
    {
        // The shared ones when null; both must outlive the controller.
        TVPlaybackPositionManager* positions = nullptr;
        LanguageSettings* language = nullptr;
        // The comment search for a series name and episode index; the view model's own
        // when empty.
        std::function<void(const QString& keyword, int episodeIndex)> searchDanmaku;
    };

    PlayerPageController(std::optional<QString> videoURL, PlayerPageArgs::Source source,
                         std::optional<PlayerOption> option, Services services, QObject* parent = nullptr);
    PlayerPageController(std::optional<QString> videoURL, PlayerPageArgs::Source source,
                         std::optional<PlayerOption> option = {}, QObject* parent = nullptr);
    ~PlayerPageController() override;

    // What the page plays, for a page whose inputs come after it was made; ignored once it
    // has appeared.
    void setInputs(std::optional<QString> videoURL, PlayerPageArgs::Source source,
                   std::optional<PlayerOption> option);
    void setDanmakuSearch(std::function<void(const QString& keyword, int episodeIndex)> search)
    {
        danmakuSearch_ = std::move(search);
    }

    const std::optional<QString>& videoURL() const { return videoURL_; }
    const PlayerPageArgs::Source& source() const { return source_; }
    const std::optional<PlayerOption>& option() const { return option_; }
    const std::shared_ptr<PlayerViewModel>& viewModel() const { return viewModel_; }
    const std::shared_ptr<PlayerDelegate>& delegate() const { return delegate_; }
    // The page's own holder of the engine; the view host fills it.
    WeakPlayerRef* commander() const { return commander_.get(); }
    // Made once, when first asked for.
    PlayerControlCallbacks* callbacks();
    // The tracking service while a media-server item is shown.
    std::shared_ptr<PlayerTrackingService> tracking() const;

    bool hasAppeared() const { return appeared_; }
    bool hasDisappeared() const { return disappeared_; }

    // The engine's text when the media could not be opened; empty otherwise.
    QString failureMessage() const { return failureMessage_; }

    // Each runs once; disappear() without appear() does nothing.
    void appear();
    void disappear();
    // A new URL for the page: the engine loads it.
    void changeVideoURL(std::optional<QString> url);

    // After nextEpisodeOffered(): plays the offered episode, or lets the page close.
    void playNextEpisode();
    void cancelNextEpisode();

    // How long a change of item waits for its playback information before it fails as not
    // answered in time (PlaybackInfoRequest::defaultGiveUp unless set).
    void setPlaybackInfoGiveUp(std::chrono::milliseconds giveUp) { giveUp_.after = giveUp; }
    // The timer that gives the wait up (a QTimer unless set).
    void setPlaybackInfoTimer(PlaybackInfoRequest::Timer timer) { giveUp_.timer = std::move(timer); }

Q_SIGNALS:
    // The engine could not open the media: its own text.
    void failed(const QString& message);
    // The item the page moved on to cannot start: a sentence for the viewer saying why.
    void itemFailed(const QString& sentence);
    // The item played to its end and the season goes on with `title`.
    void nextEpisodeOffered(const QString& title);
    // The item played to its end and nothing follows it: the page closes.
    void finished();
    // The page moved on to another item (the next episode, a playlist row): an offer or a
    // failure about the one before is void.
    void movedOn();

private:
    void onMediaChanged();
    void loadPlayData(std::optional<ORVXMediaModel> media);
    void playAnswer(const ORVXMediaModel& media, const std::optional<ORVXEmbyPlaybackModel>& playback,
                    const RequestFailure& failure);
    void failItem(const QString& sentence);
    void loadEpisodes();
    // Looks for the comments of the item shown, once its place in the season is known.
    void searchDanmaku();
    void connectTrackingFeed();
    void reportStreams();
    void showTabBarAndReleaseExternalScreen();
    void onFailure(const QString& message);
    void onEnded();
    // Ends the current item's play at `position` (seconds): the position saved and the stop
    // reported when it ever played, the server's transcoding job ended. Once per item.
    void finishItem(double position);
    std::optional<ORVXMediaModel> nextEpisode() const;

    std::optional<QString> videoURL_;
    PlayerPageArgs::Source source_;
    std::optional<PlayerOption> option_;
    TVPlaybackPositionManager& positions_;
    std::function<void(const QString&, int)> danmakuSearch_;
    std::shared_ptr<PlayerDelegate> delegate_;
    std::shared_ptr<PlayerViewModel> viewModel_;
    std::unique_ptr<WeakPlayerRef> commander_;
    std::unique_ptr<PlayerControlCallbacks> callbacks_;
    // The last item the media subscription passed on; its first value is not passed on.
    std::optional<ORVXMediaModel> lastMedia_;
    // The item the reports are about: the one the page was opened with, then each item
    // the page moved on to.
    PlayerPageArgs::Source current_;
    std::optional<ORVXMediaModel> nextEpisode_;
    // The playback information awaited for the current item; a newer item's aborts it.
    std::unique_ptr<PlaybackInfoRequest> playRequest_;
    PlaybackInfoRequest::GiveUp giveUp_;
    QString failureMessage_;
    // The season's episodes have come (or cannot): the comment search can place the episode.
    bool episodesLoaded_ = false;
    // The comments of the item shown have been looked for.
    bool danmakuSearched_ = false;
    bool itemFinished_ = false;
    bool appeared_ = false;
    bool disappeared_ = false;
};

} // namespace orvane
