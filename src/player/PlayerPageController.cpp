#include "player/PlayerPageController.h"

#include "core/platform/FreedMemory.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/platform/ORVScreen.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/DI.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "danmaku/DanmakuViewModel.h"
#include "engine/ExternalScreenRegistry.h"
#include "engine/GuiThreadQueue.h"
#include "engine/ORVXVideoPlayer.h"
#include "engine/WeakPlayerRef.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/PlaybackFailureText.h"
#include "player/PlaybackInfoRequest.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaPlaybackState.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerSettingsState.h"
#include "player/PlayerUIState.h"
#include "player/PlayerViewModel.h"
#include "player/ServerStreamIndex.h"
#include "player/StreamChoice.h"
#include "player/TabBarVisibility.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/PlayerTrackingService.h"
#include "settings/AppearancesSettings.h"
#include "settings/LanguageSettings.h"

#include <QPointer>
#include <QQuickItem>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace orvane {

namespace {

// Two items are the same when their records are: every field, in the form they are stored.
bool sameMedia(const std::optional<ORVXMediaModel>& a, const std::optional<ORVXMediaModel>& b)
{
    if (!a || !b)
        return !a && !b;
    nlohmann::ordered_json left;
    nlohmann::ordered_json right;
    try {
        to_json(left, *a);
        to_json(right, *b);
    } catch (const std::exception&) {
        return false;
    }
    return left == right;
}

// Whole seconds the engine can be asked to start at, as a launcher would start the item: the
// place stored here, else the server's. A negative position starts at the beginning.
quint64 resumeSeconds(const std::optional<ORVXMediaModel>& media, const TVPlaybackPositionManager& positions)
{
    if (!media)
        return 0;
    if (const std::optional<double> stored = positions.resumePosition(media->id.value_or(QString()));
        stored && std::isfinite(*stored) && *stored > 0 &&
        *stored < static_cast<double>(std::numeric_limits<qint64>::max()))
        return static_cast<quint64>(*stored);
    if (!media->userData)
        return 0;
    return static_cast<quint64>(std::max<qint64>(0, media->userData->playbackPositionTicks.value_or(0)));
}

// The whole seconds of a start position, when the engine's unsigned type can carry them.
std::optional<quint64> startPositionSeconds(double seconds)
{
    constexpr double limit = static_cast<double>(std::numeric_limits<quint64>::max());
    if (!std::isfinite(seconds) || seconds <= 0 || seconds >= limit)
        return std::nullopt;
    return static_cast<quint64>(seconds);
}

// Runs `work` on the GUI thread while `guard` lives; dropped otherwise.
void backToPage(const QPointer<PlayerPageController>& guard, std::function<void(PlayerPageController&)> work)
{
    GuiThreadQueue::async([guard, work = std::move(work)] {
        if (guard)
            work(*guard);
    });
}

const ORVXEmbyMediaSource* reportedSource(const PlayerTrackingService& tracking,
                                          const ORVXMediaPlaybackTrackingData& data)
{
    if (!data.ref || !data.ref->mediaSources || data.ref->mediaSources->isEmpty())
        return nullptr;
    const std::optional<QString> id =
        tracking.playbackData() ? tracking.playbackData()->MediaSourceId : std::nullopt;
    for (const ORVXEmbyMediaSource& source : *data.ref->mediaSources) {
        if (id && source.ID == id)
            return &source;
    }
    return &data.ref->mediaSources->first();
}

} // namespace

PlayerPageController::PlayerPageController(std::optional<QString> videoURL, PlayerPageArgs::Source source,
                                           std::optional<PlayerOption> option, Services services,
                                           QObject* parent)
    : QObject(parent)
    , videoURL_(std::move(videoURL))
    , source_(std::move(source))
    , option_(std::move(option))
    , positions_(services.positions ? *services.positions : TVPlaybackPositionManager::shared())
    , danmakuSearch_(std::move(services.searchDanmaku))
    , delegate_(std::make_shared<PlayerDelegate>(positions_))
    , viewModel_(std::make_shared<PlayerViewModel>(services.language ? *services.language
                                                                     : LanguageSettings::shared()))
    , commander_(std::make_unique<WeakPlayerRef>())
{
    // The subscription's first value is the item at subscription time; it starts nothing.
    lastMedia_ = viewModel_->mediaState()->media();
    connect(viewModel_->mediaState().get(), &PlayerMediaState::mediaChanged, this,
            &PlayerPageController::onMediaChanged);
}

PlayerPageController::PlayerPageController(std::optional<QString> videoURL, PlayerPageArgs::Source source,
                                           std::optional<PlayerOption> option, QObject* parent)
    : PlayerPageController(std::move(videoURL), std::move(source), std::move(option), Services{}, parent)
{}

PlayerPageController::~PlayerPageController()
{
    disappear();
}

void PlayerPageController::setInputs(std::optional<QString> videoURL, PlayerPageArgs::Source source,
                                     std::optional<PlayerOption> option)
{
    if (appeared_)
        return;
    videoURL_ = std::move(videoURL);
    source_ = std::move(source);
    option_ = std::move(option);
}

PlayerControlCallbacks* PlayerPageController::callbacks()
{
    if (!callbacks_)
        callbacks_ = viewModel_->callbacks();
    return callbacks_.get();
}

std::shared_ptr<PlayerTrackingService> PlayerPageController::tracking() const
{
    return delegate_->tracking();
}

void PlayerPageController::appear()
{
    if (appeared_)
        return;
    appeared_ = true;
    ORVScreen::keepScreenOn();
    delegate_->setViewModel(viewModel_);
    delegate_->setDanmakuViewModel(viewModel_->danmakuViewModel());
    delegate_->setFailureHandler([guard = QPointer(this)](const QString& message) {
        if (guard)
            guard->onFailure(message);
    });

    delegate_->setEndHandler([guard = QPointer(this)] {
        if (guard)
            guard->onEnded();
    });

    if (source_) {
        auto tracking = std::make_shared<PlayerTrackingService>();
        delegate_->setTracking(tracking);
        // The start is reported at the first position the engine confirms, not here: an
        // open that fails must not tell the server the item was played from 0.
        tracking->prepare(*source_);
        current_ = source_;
        connectTrackingFeed();
        // The launcher has asked the server already and the view host opens its address:
        // asking again would open a second play session for the same press.
        if (videoURL_ && source_->ref)
            lastMedia_ = source_->media;
        viewModel_->mediaState()->setMedia(source_->media);
        if (source_->media)
            loadEpisodes();
    }

    if (TabBarVisibility* tabBar = TabBarVisibility::shared())
        tabBar->setVisible(false);
    // Once the first frames are decoded, what opening the film freed goes back to the system.
    returnFreedMemory(std::chrono::seconds(4));
    BeanContainer::shared().setBean<TouchAction>(viewModel_->uiState());
    DI::Bean::shared().registerBean<RemoteControlAction>(viewModel_, std::nullopt, DI::Scope::global());
}

void PlayerPageController::disappear()
{
    if (!appeared_ || disappeared_)
        return;
    disappeared_ = true;
    ORVScreen::keepScreenOff();
    playRequest_.reset();

    finishItem(viewModel_->mediaPlaybackState()->progress());
    // Events the engine sent before it stopped may still be queued: none of them may start
    // a play, or save a place, for a page that has ended its play.
    delegate_->setTracking(nullptr);
    // Only this page's own entry: a page shown since keeps receiving the remote.
    DI::Bean::shared().unregisterBean<RemoteControlAction>(viewModel_.get(), std::nullopt,
                                                           DI::Scope::global());

    if (const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->player()) {
        player->stop();
        player->quit();
        viewModel_->setPlayer(nullptr);
    }
    // Also without an engine (one that never came up): the viewer must not be left
    // without tabs or with a stale picture on the external screen.
    showTabBarAndReleaseExternalScreen();
    // The page below puts the remote on what played last (the next episode, when one
    // followed), or on the item that could not start.
    if (const std::optional<ORVXMediaModel>& media = viewModel_->mediaState()->media(); media && media->id)
        MobileVideoPlayerHelper::shared().announcePlayerClosed(*media->id);
    // Whoever timed the viewing of this stream (the live-TV history) closes its session, as
    // failed when the engine could not play it.
    QVariantMap closed{{QStringLiteral("url"), videoURL_.value_or(QString())}};
    if (!failureMessage_.isEmpty())
        closed.insert(QStringLiteral("failure"), failureMessage_);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(playerPageClosedNotification), closed);
}

void PlayerPageController::finishItem(double position)
{
    if (itemFinished_)
        return;
    itemFinished_ = true;
    const std::shared_ptr<PlayerTrackingService> tracking = delegate_->tracking();
    const std::optional<ORVXEmbyPlaybackData> data =
        tracking ? tracking->playbackData() : std::optional<ORVXEmbyPlaybackData>();
    // A play that never started leaves the stored place and the server's as they were.
    if (tracking && data && delegate_->playbackConfirmed()) {
        if (data->ItemId)
            positions_.savePosition(*data->ItemId, position, viewModel_->mediaPlaybackState()->duration());
        tracking->setPosition(position);
        // The pages show the server's progress: they read it again once the stop is in.
        tracking->stop([item = data->ItemId.value_or(QString())] {
            MobileVideoPlayerHelper::shared().announcePlaybackReported(item);
        });
    }
    // A server job transcoding for this session would otherwise run on after the play.
    if (data && data->PlayMethod == playmethod::transcode && data->PlaySessionId) {
        if (const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>())
            facade->stopTranscoding(*data->PlaySessionId, {});
    }
}

void PlayerPageController::onEnded()
{
    if (disappeared_ || itemFinished_)
        return;
    // An engine idling at the end of its file is not loading anything.
    viewModel_->playbackState()->setIsLoading(false);
    const double duration = viewModel_->mediaPlaybackState()->duration();
    // At the end: the server marks the item played.
    finishItem(duration > 0 ? duration : viewModel_->mediaPlaybackState()->progress());
    const std::optional<ORVXMediaModel> next = nextEpisode();
    if (next) {
        nextEpisode_ = next;
        Q_EMIT nextEpisodeOffered(next->title.value_or(QString()));
    } else {
        Q_EMIT finished();
    }
}

std::optional<ORVXMediaModel> PlayerPageController::nextEpisode() const
{
    const std::optional<ORVXMediaModel>& media = viewModel_->mediaState()->media();
    if (!media || !media->id)
        return std::nullopt;
    const QList<ORVXMediaModel>& playlist = viewModel_->mediaState()->playlist();
    for (qsizetype i = 0; i + 1 < playlist.size(); ++i) {
        if (playlist[i].id == media->id)
            return playlist[i + 1];
    }
    return std::nullopt;
}

void PlayerPageController::playNextEpisode()
{
    if (!nextEpisode_ || disappeared_)
        return;
    const ORVXMediaModel next = *std::exchange(nextEpisode_, std::nullopt);
    viewModel_->mediaState()->setMedia(next);
}

void PlayerPageController::cancelNextEpisode()
{
    if (!nextEpisode_)
        return;
    nextEpisode_.reset();
    Q_EMIT finished();
}

void PlayerPageController::showTabBarAndReleaseExternalScreen()
{
    if (!AppearancesSettings::shared().hideTabbarInSecondPage()) {
        if (TabBarVisibility* tabBar = TabBarVisibility::shared())
            tabBar->setVisible(true);
    }
    ExternalScreenRegistry* screens = ExternalScreenRegistry::shared();
    if (!screens || screens->isEmpty())
        return;
    const QList<QQuickItem*> windows = screens->windowContentItems();
    if (windows.isEmpty() || !windows.first())
        return;
    const QList<QQuickItem*> shown = windows.first()->childItems();
    for (QQuickItem* item : shown)
        item->setParentItem(nullptr);
}

void PlayerPageController::changeVideoURL(std::optional<QString> url)
{
    if (url == videoURL_)
        return;
    videoURL_ = url;
    log::write(QStringLiteral("videoURL changed: ") + (url ? log::redactUrl(*url) : QStringLiteral("nil")));
    const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->player();
    if (!player || !url)
        return;
    player->setDelegate(delegate_);
    const std::optional<quint64> start =
        option_ && option_->startPosition ? startPositionSeconds(*option_->startPosition) : std::nullopt;
    if (start)
        player->loadVideo(*url, *start);
    else
        player->loadVideo(*url);
}

void PlayerPageController::onMediaChanged()
{
    const std::optional<ORVXMediaModel>& media = viewModel_->mediaState()->media();
    if (sameMedia(media, lastMedia_))
        return;
    lastMedia_ = media;
    // What was offered or said about the item before (the next episode, why it could not
    // start) is no longer about what the page shows; it may have waited under a panel.
    nextEpisode_.reset();
    Q_EMIT movedOn();
    // The comments belong to the episode: the last one's go at once, and the new one's are
    // looked for once it starts.
    if (appeared_) {
        viewModel_->danmakuViewModel()->clearComments();
        danmakuSearched_ = false;
    }
    loadPlayData(media);
}

void PlayerPageController::loadPlayData(std::optional<ORVXMediaModel> media)
{
    if (!media)
        return;
    const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade)
        return;
    // The viewer sees the wait: the last frame of an episode that ended says nothing. An
    // answer still awaited for an item the viewer moved on from is given up.
    viewModel_->playbackState()->setIsLoading(true);
    playRequest_ = std::make_unique<PlaybackInfoRequest>(
        *facade, media->id.value_or(QString()), giveUp_,
        [this, media = *media](std::optional<ORVXEmbyPlaybackModel> answer, RequestFailure failure) {
            playAnswer(media, answer, failure);
        });
}

void PlayerPageController::playAnswer(const ORVXMediaModel& media,
                                      const std::optional<ORVXEmbyPlaybackModel>& answer,
                                      const RequestFailure& failure)
{
    playRequest_.reset();
    // An answer for an item the viewer has moved on from would play the wrong video.
    if (disappeared_ || !sameMedia(media, viewModel_->mediaState()->media()))
        return;
    const std::optional<QString> url = answer ? chooseStreamURL(*answer) : std::nullopt;
    if (!url) {
        failItem(PlaybackFailureText::forRequest(failure, answer.has_value()));
        return;
    }
    ORV_LOG(QStringLiteral("loadPlayData(_:)"), QStringLiteral("url ") + log::redactUrl(*url));

    ORVXMediaPlaybackTrackingData trackingData;
    trackingData.mediaId = media.id;
    trackingData.media = media;
    trackingData.ref = std::make_shared<ORVXEmbyPlaybackModel>(*answer);

    // The item played before ends here: its stop report, position and server job.
    finishItem(viewModel_->mediaPlaybackState()->progress());
    itemFinished_ = false;
    nextEpisode_.reset();
    delegate_->resetPlayback();
    failureMessage_.clear();
    auto shared = std::make_shared<const ORVXMediaPlaybackTrackingData>(trackingData);
    current_ = shared;
    if (const std::shared_ptr<PlayerTrackingService> tracking = delegate_->tracking())
        tracking->prepare(*shared);

    viewModel_->playbackState()->setIsLoading(true);
    const quint64 start = resumeSeconds(viewModel_->mediaState()->media(), positions_);
    if (const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->player())
        player->loadVideo(*url, start);
    delegate_->setPlayer(viewModel_->player());
    searchDanmaku();
}

void PlayerPageController::failItem(const QString& sentence)
{
    ORV_LOG(QStringLiteral("loadPlayData(_:)"), QStringLiteral("no play: ") + sentence);
    viewModel_->playbackState()->setIsLoading(false);
    nextEpisode_.reset();
    // What played before stays where it is under the card, silent.
    if (const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->player())
        player->pause();
    Q_EMIT itemFailed(sentence);
}

void PlayerPageController::loadEpisodes()
{
    const std::shared_ptr<IApiCompat> facade = BeanContainer::shared().getBean<IApiCompat>();
    if (!facade) {
        episodesLoaded_ = true;
        searchDanmaku();
        return;
    }
    const ORVXMediaModel& media = *source_->media;
    facade->episodes(media.seriesId.value_or(QString()), media.seasonId.value_or(QString()),
                     [guard = QPointer(this)](std::optional<QList<ORVXMediaModel>> episodes) {
                         backToPage(guard, [episodes = std::move(episodes)](PlayerPageController& page) {
                             if (episodes)
                                 page.viewModel_->mediaState()->setPlaylist(*episodes);
                             page.episodesLoaded_ = true;
                             page.searchDanmaku();
                         });
                     });
}

void PlayerPageController::searchDanmaku()
{
    // The episode's place in its season is needed first; one search per episode shown.
    if (disappeared_ || !source_ || !episodesLoaded_ || danmakuSearched_)
        return;
    const std::optional<ORVXMediaModel> current = viewModel_->mediaState()->media();
    if (!current || !current->seriesName)
        return;
    danmakuSearched_ = true;
    const ORVXMediaModel& media = *current;
    const QList<ORVXMediaModel>& playlist = viewModel_->mediaState()->playlist();
    int episodeIndex = 0;
    for (qsizetype i = playlist.size() - 1; i >= 0; --i) {
        if (playlist[i].title == media.title) {
            episodeIndex = static_cast<int>(i);
            break;
        }
    }
    if (danmakuSearch_) {
        danmakuSearch_(*media.seriesName, episodeIndex);
        return;
    }
    // The search runs on by itself; the page does not wait for it.
    viewModel_->danmakuViewModel()->loadDanmaku(*media.seriesName, episodeIndex);
}

void PlayerPageController::connectTrackingFeed()
{
    const auto& playback = viewModel_->mediaPlaybackState();
    const auto& settings = viewModel_->settingsState();
    const auto& media = viewModel_->mediaState();
    connect(playback.get(), &PlayerMediaPlaybackState::durationChanged, this, [this] {
        if (const auto tracking = delegate_->tracking())
            tracking->setDuration(viewModel_->mediaPlaybackState()->duration());
    });
    connect(settings.get(), &PlayerSettingsState::playbackSpeedChanged, this, [this] {
        if (const auto tracking = delegate_->tracking())
            tracking->setPlaybackRate(viewModel_->settingsState()->playbackSpeed());
    });
    const auto reportVolume = [this] {
        const auto& state = viewModel_->settingsState();
        if (const auto tracking = delegate_->tracking())
            tracking->setVolumeLevel(state->isMuted() ? 0.0 : std::round(double(state->volume()) * 100.0));
    };
    connect(settings.get(), &PlayerSettingsState::volumeChanged, this, reportVolume);
    connect(settings.get(), &PlayerSettingsState::isMutedChanged, this, reportVolume);
    for (const auto signal :
         {&PlayerMediaState::audiosChanged, &PlayerMediaState::subtitlesChanged,
          &PlayerMediaState::selectedAudioIndexChanged, &PlayerMediaState::selectedSubtitleIndexChanged})
        connect(media.get(), signal, this, &PlayerPageController::reportStreams);
}

void PlayerPageController::reportStreams()
{
    const std::shared_ptr<PlayerTrackingService> tracking = delegate_->tracking();
    const ORVXMediaPlaybackTrackingData* data = current_.get();
    if (!tracking || !data)
        return;
    const ORVXEmbyMediaSource* source = reportedSource(*tracking, *data);
    if (!source)
        return;
    const auto& state = viewModel_->mediaState();
    const std::shared_ptr<ORVXVideoPlayer> player = viewModel_->player();
    const bool engineLists = player && player->supportsTrackLists();
    // The viewer's choice when there is one, else what the engine plays.
    const auto chosen = [&](const PlayerTrackList& tracks, int index,
                            std::optional<QString> current) -> std::optional<QString> {
        if (index >= 0 && index < tracks.size())
            return tracks[index].ID;
        return current;
    };
    const std::optional<QString> audio = chosen(state->audios(), state->selectedAudioIndex(),
                                                engineLists ? player->currentAudioID() : std::nullopt);
    const std::optional<QString> subtitle = chosen(state->subtitles(), state->selectedSubtitleIndex(),
                                                   engineLists ? player->currentSubtitleID() : std::nullopt);
    std::optional<qint64> audioIndex;
    std::optional<qint64> subtitleIndex;
    if (audio)
        audioIndex = serverStreamIndex(*source, QStringLiteral("Audio"), state->audios(), *audio);
    if (subtitle) {
        // The servers' number for "no subtitles".
        subtitleIndex =
            *subtitle == QLatin1String("no")
                ? std::optional<qint64>(-1)
                : serverStreamIndex(*source, QStringLiteral("Subtitle"), state->subtitles(), *subtitle);
    }
    tracking->setStreams(audioIndex, subtitleIndex);
}

void PlayerPageController::onFailure(const QString& message)
{
    failureMessage_ = message;
    Q_EMIT failed(message);
    NotificationCenter::defaultCenter().post(
        QString::fromLatin1(playerPageFailedNotification),
        {{QStringLiteral("url"), videoURL_.value_or(QString())}, {QStringLiteral("failure"), message}});
}

} // namespace orvane

#include "moc_PlayerPageController.cpp"
