#include "pages/MediaPageState.h"

#include "components/AverageColor.h"
#include "components/BackdropColor.h"
#include "core/platform/LateOutcome.h"
#include "core/platform/UiLanguage.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "pages/DetailRequests.h"
#include "player/MobileVideoPlayerHelper.h"
#include "settings/AppearancesSettings.h"
#include "shell/ImageNetworkFactory.h"
#include "shell/RouteArg.h"
#include "shell/SeasonPageArgs.h"
#include "shell/ViewStore.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QThreadPool>
#include <QUuid>
#include <QVariantMap>

namespace orvane {

namespace {

using MediaList = QList<ORVXMediaModel>;

// Episode lists are asked for a few seasons at a time and kept in season order, all drawing on
// one budget: the page holds no more of the series than one list may. The first season that
// answers nothing ends the collection: the page takes all seasons or none.
constexpr qsizetype episodeRequestsAtOnce = 4;

QCoro::Task<std::optional<QList<PagedMedias>>> collectEpisodes(std::shared_ptr<IApiCompat> facade,
                                                               QString seriesId, MediaList seasons,
                                                               std::shared_ptr<ListingBudget> budget)
{
    QList<QFuture<std::optional<PagedMedias>>> requests;
    requests.reserve(seasons.size());
    const auto ask = [&](qsizetype position) {
        requests.append(
            requestPagedEpisodesWithin(facade, seriesId, seasons[position].id.value_or(QString()), budget));
    };
    for (qsizetype position = 0; position < std::min(episodeRequestsAtOnce, seasons.size()); ++position)
        ask(position);

    QList<PagedMedias> lists;
    lists.reserve(seasons.size());
    for (qsizetype position = 0; position < seasons.size(); ++position) {
        QFuture<std::optional<PagedMedias>> request = requests[position];
        std::optional<PagedMedias> answer = co_await std::move(request);
        if (!answer)
            co_return std::nullopt;
        lists.append(std::move(*answer));
        if (position + episodeRequestsAtOnce < seasons.size())
            ask(position + episodeRequestsAtOnce);
    }
    co_return lists;
}

// The backdrop's mean colour, decoded small on the pool: a full-size decode would stall the
// interface.
QFuture<std::optional<QColor>> backdropColorOffThread(QByteArray bytes)
{
    auto promise = std::make_shared<QPromise<std::optional<QColor>>>();
    promise->start();
    QFuture<std::optional<QColor>> colour = promise->future();
    QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes)] {
        promise->addResult(backdropColor(bytes, 0.85));
        promise->finish();
    });
    return colour;
}

} // namespace

MediaPageState::MediaPageState(QObject* parent)
    : QObject(parent)
    , ns_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    MobileVideoPlayerHelper& launcher = MobileVideoPlayerHelper::shared();
    connect(&launcher, &MobileVideoPlayerHelper::playbackReported, this, &MediaPageState::takeStoredProgress);
    connect(&launcher, &MobileVideoPlayerHelper::launchingChanged, this, &MediaPageState::onLaunchingChanged);
    connect(&launcher, &MobileVideoPlayerHelper::launchFailed, this, &MediaPageState::onLaunchFailed);
    connect(this, &MediaPageState::itemChanged, this, &MediaPageState::resumeLabelChanged);
    connect(&UiLanguage::shared(), &UiLanguage::changed, this, &MediaPageState::resumeLabelChanged);
}

bool MediaPageState::shows(const QString& itemId) const
{
    if (itemId.isEmpty())
        return false;
    if (item_.id == itemId)
        return true;
    for (const MediaList& season : seriesEpisodes_) {
        for (const ORVXMediaModel& episode : season) {
            if (episode.id == itemId)
                return true;
        }
    }
    return false;
}

void MediaPageState::onLaunchingChanged(const QString& itemId)
{
    const bool launching = MobileVideoPlayerHelper::shared().isLaunching(itemId);
    if (launching && shows(itemId) && startingId_ != itemId) {
        startingId_ = itemId;
        waitedId_ = itemId;
        setPlayFailure({});
        Q_EMIT isStartingChanged();
    } else if (!launching && startingId_ == itemId) {
        startingId_.clear();
        Q_EMIT isStartingChanged();
    }
}

void MediaPageState::onLaunchFailed(const QString& itemId, const QString& reason)
{
    if (itemId.isEmpty() || itemId != waitedId_)
        return;
    waitedId_.clear();
    setPlayFailure(reason);
}

void MediaPageState::cancelPlay()
{
    waitedId_.clear();
    if (!startingId_.isEmpty())
        MobileVideoPlayerHelper::shared().cancelLaunch(startingId_);
}

void MediaPageState::dismissPlayFailure()
{
    setPlayFailure({});
}

void MediaPageState::setPlayFailure(const QString& reason)
{
    if (reason == playFailure_)
        return;
    playFailure_ = reason;
    Q_EMIT playFailureChanged();
}

void MediaPageState::setItem(const MediaItem& item)
{
    item_ = item.record();
    Q_EMIT itemChanged();
    Q_EMIT largeBackdropChanged();
}

void MediaPageState::setNavigator(Navigator* navigator)
{
    if (navigator_ == navigator)
        return;
    navigator_ = navigator;
    Q_EMIT navigatorChanged();
}

QStringList MediaPageState::seasonTitles() const
{
    QStringList titles;
    for (const ORVXMediaModel& season : seasons_.items())
        titles.append(season.title.value_or(QString()));
    return titles;
}

void MediaPageState::setTabIdx(int tabIdx)
{
    if (tabIdx == tabIdx_)
        return;
    tabIdx_ = tabIdx;
    Q_EMIT tabIdxChanged();
    selectTab(tabIdx);
}

void MediaPageState::setSelectedBackdropIndex(int index)
{
    if (index == selectedBackdropIndex_)
        return;
    selectedBackdropIndex_ = index;
    Q_EMIT selectedBackdropIndexChanged();
    Q_EMIT largeBackdropChanged();
}

QStringList MediaPageState::backdrops() const
{
    if (item_.image && item_.image->backdrops)
        return *item_.image->backdrops;
    return {item_.image ? item_.image->backdrop.value_or(QString()) : QString()};
}

QString MediaPageState::largeBackdrop() const
{
    if (!item_.image || !item_.image->backdrops)
        return {};
    const QStringList& list = *item_.image->backdrops;
    if (selectedBackdropIndex_ < 0 || selectedBackdropIndex_ >= list.size())
        return {};
    return list[selectedBackdropIndex_];
}

QString MediaPageState::infoBackdrop() const
{
    const QString backdrop = item_.image ? item_.image->backdrop.value_or(QString()) : QString();
    return backdrop.startsWith(QLatin1String("http")) ? backdrop : QString();
}

double MediaPageState::playedFraction() const
{
    if (!item_.userData || !item_.userData->playedPercentage)
        return 0;
    // An item left within its first second has no place to resume from: showing it part
    // played ("Continue watching", a sliver of progress) would promise what the button
    // does not offer.
    if (!item_.isSeries() && resumeSeconds() < 1)
        return 0;
    return std::clamp(*item_.userData->playedPercentage, 0.0, 1.0);
}

QString MediaPageState::playLabel() const
{
    return playedFraction() > 0 ? QStringLiteral("continue_watching") : QStringLiteral("立即播放");
}

double MediaPageState::resumeSeconds() const
{
    // A series plays its first episode, never a place of its own.
    if (item_.isSeries() || !item_.userData)
        return 0;
    return double(std::max<qint64>(0, item_.userData->playbackPositionTicks.value_or(0)));
}

QString MediaPageState::resumeLabel() const
{
    const qint64 seconds = qint64(resumeSeconds());
    if (seconds <= 0)
        return {};
    const qint64 minutes = seconds / 60;
    const QString clock =
        minutes >= 60 ? QStringLiteral("%1:%2:%3")
                            .arg(minutes / 60)
                            .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                      : QStringLiteral("%1:%2").arg(minutes).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return tr("Resume from %1").arg(clock);
}

void MediaPageState::takeStoredProgress(const QString& itemId)
{
    if (itemId.isEmpty() || item_.id != itemId)
        return;
    const TVPlaybackPositionManager& positions = TVPlaybackPositionManager::shared();
    // A play to the end marks the item watched and drops its stored place; a later play that
    // stopped part-way stores a place again, which then wins over the older mark.
    const std::optional<TVPlaybackPositionManager::Position> stored = positions.getPosition(itemId);
    const bool watched = !stored && positions.isWatched(itemId);
    if (!stored && !watched)
        return;
    if (!item_.userData)
        item_.userData.emplace();
    ORVXMediaUserData& data = *item_.userData;
    if (watched) {
        data.playbackPositionTicks = 0;
        data.playedPercentage = 0.0;
        data.played = true;
    } else {
        // The synced place carries no duration; the item's running time stands in.
        bool known = false;
        const double runTime = item_.duration.value_or(QString()).toDouble(&known);
        const double duration = stored->duration > 0 ? stored->duration : (known ? runTime : 0.0);
        data.playbackPositionTicks = qint64(stored->position);
        data.playedPercentage = duration > 0 ? std::clamp(stored->position / duration, 0.0, 1.0) : 0.0;
    }
    Q_EMIT itemChanged();
}

void MediaPageState::appeared()
{
    loadIfNeeded();
}

void MediaPageState::settled()
{
    MobileVideoPlayerHelper::shared().prepareForPlayback();
}

QCoro::Task<> MediaPageState::loadIfNeeded()
{
    // A page loaded once does not load again when it reappears.
    if (!seasons_.items().isEmpty() || !seriesEpisodes_.isEmpty() || !similarMedias_.items().isEmpty())
        co_return;
    setIsFavorite(item_.userData && item_.userData->isFavorite);
    co_await refresh();
}

QCoro::Task<> MediaPageState::loadData()
{
    // The page may be closed while a request is out; nothing is written after that.
    const auto self = LateOutcome<MediaPageState>::drop(this);
    const std::shared_ptr<IApiCompat> facade = currentDetailFacade();
    if (!facade)
        co_return;
    const ORVXMediaModel item = item_;

    if (!item.isMovie()) {
        // An episode shows the seasons of its series; a series uses its own id.
        const std::optional<QString> seriesId = item.seriesId ? item.seriesId : item.id;
        if (seriesId) {
            const std::shared_ptr<ListingBudget> budget = facade->listingBudget();
            MediaAnswer seasons = co_await requestSeasons(facade, *seriesId);
            if (!self || !seasons)
                co_return;
            // A series of more seasons than a page takes shows its first ones and says so.
            PagedMedias seasonList{.items = std::move(*seasons)};
            const qsizetype maxSeasons = budget->limits().maxSeasons;
            if (seasonList.items.size() > maxSeasons) {
                seasonList.items.resize(maxSeasons);
                seasonList.cutAtCap = true;
            }
            budget->takeItems(seasonList.items.size());
            std::optional<QList<PagedMedias>> episodes =
                co_await collectEpisodes(facade, *seriesId, seasonList.items, budget);
            if (!self || !episodes)
                co_return;
            seriesEpisodes_.clear();
            seasonNotices_.clear();
            for (PagedMedias& season : *episodes) {
                seasonNotices_.append(season.notice());
                seriesEpisodes_.append(std::move(season.items));
            }
            seasonsNotice_ = seasonList.notice();
            seasons_.setItems(seasonList.items);
            Q_EMIT seasonsChanged();
            // The open tab shows the new lists, not those of the previous load.
            selectTab(tabIdx_);
        }
    }

    const MediaAnswer similar = co_await requestSimilarMedias(facade, item.id.value_or(QString()));
    if (!self || !similar)
        co_return;
    similarMedias_.setItems(*similar);
}

QCoro::Task<> MediaPageState::refresh()
{
    const auto self = LateOutcome<MediaPageState>::drop(this);
    setIsLoading(true);
    co_await loadData();
    if (self)
        setIsLoading(false);
}

QCoro::Task<> MediaPageState::toggleFavorite()
{
    const auto self = LateOutcome<MediaPageState>::drop(this);
    // Without user data the heart's own state decides; the answer then creates the user
    // data, so the next press takes the favourite back.
    const bool wanted = item_.userData ? !item_.userData->isFavorite : !isFavorite_;
    const QString id = item_.id.value_or(QString());
    if (id.isEmpty())
        co_return;
    const std::optional<bool> answer = co_await ViewStore::shared().markFavorite(id, wanted);
    if (!self || !answer)
        co_return;
    if (!item_.userData)
        item_.userData.emplace();
    item_.userData->isFavorite = *answer;
    setIsFavorite(*answer);
}

QCoro::Task<> MediaPageState::updateBackground(QImage image, QUrl source)
{
    const auto self = LateOutcome<MediaPageState>::drop(this);
    const std::optional<QColor> color = co_await averageColor(std::move(image), 0.85);
    if (self && color)
        applyBackground(*color, source);
}

void MediaPageState::applyBackground(const QColor& color, const QUrl& source)
{
    style_.setBgColor(color);
    style_.setBgImage(source);
}

void MediaPageState::updateBackground(const QUrl& source)
{
    const QString scheme = source.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    if (!network_)
        network_ = ImageNetworkFactory::shared().create(this);
    // The view's loader has just fetched the picture, so this normally comes from its disk
    // cache; the view's own decoded copy is not reachable from here.
    QNetworkReply* reply = network_->get(QNetworkRequest(source));
    // The answer is taken by a connection the page owns rather than awaited: the reply goes
    // unfinished with the page's access manager, and a coroutine awaiting its signal would
    // then wait for ever.
    const auto take = [this, reply, source] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            backgroundFromBytes(reply->readAll(), source);
    };
    if (reply->isFinished())
        take();
    else
        connect(reply, &QNetworkReply::finished, this, take);
}

QCoro::Task<> MediaPageState::backgroundFromBytes(QByteArray bytes, QUrl source)
{
    const auto self = LateOutcome<MediaPageState>::drop(this);
    const std::optional<QColor> color = co_await backdropColorOffThread(std::move(bytes));
    if (self && color)
        applyBackground(*color, source);
}

bool MediaPageState::showsScrollBar() const
{
    return !AppearancesSettings::shared().hideListScrollBar();
}

void MediaPageState::play()
{
    const ORVXMediaModel* chosen = &item_;
    // Only a series starts with its first episode; an episode plays itself.
    if (item_.isSeries() && !seriesEpisodes_.isEmpty() && !seriesEpisodes_.first().isEmpty())
        chosen = &seriesEpisodes_.first().first();
    launchVideo(launcher_, *chosen);
}

void MediaPageState::playFrom(double seconds)
{
    if (item_.isSeries()) {
        play();
        return;
    }
    if (launcher_)
        launcher_(item_);
    else
        MobileVideoPlayerHelper::shared().openVideoAt(QVariant::fromValue(item_), seconds);
}

void MediaPageState::openSeason(int position)
{
    const MediaList& seasons = seasons_.items();
    if (position < 0 || position >= seasons.size() || position >= seriesEpisodes_.size())
        return;
    const ORVXMediaModel& season = seasons[position];
    push(QVariant::fromValue(SeasonPageArgs(season, seriesEpisodes_[position])),
         sourceId(QStringLiteral("season-"), season));
}

void MediaPageState::openMedia(const MediaItem& media)
{
    push(QVariant::fromValue(media), sourceId(QStringLiteral("media-"), media.record()));
}

void MediaPageState::selectTab(int tabIdx)
{
    const qsizetype season = tabIdx - 1;
    seasonEpisodes_.setItems(season >= 0 && season < seriesEpisodes_.size() ? seriesEpisodes_[season]
                                                                            : MediaList());
    updateListNotice();
}

void MediaPageState::updateListNotice()
{
    // A season's tab says whether its episodes are whole; the seasons' row whether the seasons
    // are, or else the first season that is not.
    const qsizetype season = tabIdx_ - 1;
    QString notice;
    if (season >= 0 && season < seasonNotices_.size()) {
        notice = seasonNotices_[season];
    } else if (season < 0) {
        notice = seasonsNotice_;
        for (qsizetype i = 0; i < seasonNotices_.size() && notice.isEmpty(); ++i)
            notice = seasonNotices_[i];
    }
    setListNotice(notice);
}

void MediaPageState::clearListNotice()
{
    setListNotice({});
}

void MediaPageState::setListNotice(const QString& notice)
{
    if (notice == listNotice_)
        return;
    listNotice_ = notice;
    Q_EMIT listNoticeChanged();
}

QString MediaPageState::sourceId(const QString& kind, const ORVXMediaModel& media)
{
    return kind + media.id.value_or(QString());
}

void MediaPageState::setIsLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void MediaPageState::setIsFavorite(bool favorite)
{
    if (favorite == isFavorite_)
        return;
    isFavorite_ = favorite;
    Q_EMIT isFavoriteChanged();
}

void MediaPageState::push(const QVariant& data, const QString& source)
{
    if (navigator_)
        navigator_->navigate(QVariant::fromValue(RouteArg(data, source, ns_)));
}

} // namespace orvane

#include "moc_MediaPageState.cpp"
