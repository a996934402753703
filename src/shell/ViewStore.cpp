#include "shell/ViewStore.h"

#include "core/database/CacheManager.h"
#include "core/platform/FreedMemory.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/KVStorage.h"
#include "model/CacheDataModel.h"
#include "model/ORVXEmbyUserData.h"
#include "model/SiteManager.h"
#include "restiva/DefaultSession.h"
#include "server/LoginManager.h"
#include "server/RatingService.h"
#include "shell/AppTheme.h"
#include "shell/FacadeAnswer.h"
#include "shell/HistoryPageData.h"
#include "shell/HomePageData.h"
#include "shell/HomeViewModel.h"
#include "shell/QmlShared.h"
#include "shell/StarPageData.h"
#include "shell/TabViewModel.h"
#include "shell/WebPageData.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

using MediaList = QList<ORVXMediaModel>;
using AlbumCacheEntry = CacheDataModel<MediaList>;

std::shared_ptr<IApiCompat> currentFacade()
{
    return BeanContainer::shared().getBean<IApiCompat>();
}

QFuture<std::optional<MediaList>>
mediaAnswer(const std::function<void(IApiCompat::Completion<MediaList>)>& start)
{
    return facadeAnswer<MediaList>(start);
}

// The rating call runs on the HTTP session's thread; its answer comes back through the
// promise, so the caller resumes on its own thread.
QCoro::Task<> collectRatings(std::shared_ptr<ApiDef::IRatingApi> api, RatingQuery query,
                             std::shared_ptr<QPromise<std::optional<ApiDef::RatingList>>> promise)
{
    std::optional<ApiDef::RatingList> answer;
    try {
        answer = co_await api->getRating(query.ids, query.types);
    } catch (...) {
        // A failed lookup changes nothing and is not reported.
    }
    promise->addResult(std::move(answer));
    promise->finish();
}

// The answer, or nothing once `budget`'s deadline passes first: a load is not held by a list
// still coming then.
template <class T>
QFuture<std::optional<T>> beforeDeadline(QFuture<std::optional<T>> answer,
                                         std::shared_ptr<ListingBudget> budget, QObject* context)
{
    struct Race
    {
        QPromise<std::optional<T>> promise;
        bool settled = false;

        void settle(std::optional<T> value)
        {
            if (settled)
                return;
            settled = true;
            promise.addResult(std::move(value));
            promise.finish();
        }
    };
    auto race = std::make_shared<Race>();
    race->promise.start();
    QFuture<std::optional<T>> settled = race->promise.future();
    answer.then(context, [race](std::optional<T> value) { race->settle(std::move(value)); })
        .onCanceled(context, [race] { race->settle(std::nullopt); });
    QTimer::singleShot(budget->remaining(), Qt::PreciseTimer, context, [race, budget] {
        budget->expire();
        race->settle(std::nullopt);
    });
    return settled;
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool sameSite(const SiteModel& a, const SiteModel& b)
{
    return a.siteType == b.siteType && a.serverUrl == b.serverUrl && a.username == b.username;
}

// The latest items of a home load's libraries, asked for by a few askers at a time.
struct LatestRound
{
    std::shared_ptr<IApiCompat> facade;
    // What the whole home load may read, and until when.
    std::shared_ptr<ListingBudget> budget;
    // Where the deadline's timers run: the store.
    QObject* context = nullptr;
    // False once the load's site is no longer current: its other libraries are not asked.
    std::function<bool()> wanted;
    QList<ORVXAlbumModel> albums;
    QList<MediaList> latest;
    qsizetype next = 0;
};

// Asks for the next library's latest items until none is left. Every asker runs on the
// thread the load awaits on, so the round needs no lock.
QCoro::Task<> askLatest(std::shared_ptr<LatestRound> round)
{
    while (round->next < round->albums.size() && round->wanted() && !round->budget->spent()) {
        const qsizetype at = round->next++;
        const QString id = round->albums.at(at).id.value_or(QString());
        const std::shared_ptr<IApiCompat>& facade = round->facade;
        MediaList items =
            (co_await beforeDeadline(mediaAnswer([&](IApiCompat::Completion<MediaList> done) {
                                         facade->albumLatestMediasWithin(id, round->budget, std::move(done));
                                     }),
                                     round->budget, round->context))
                .value_or(MediaList());
        // What a server sends past what was asked is not kept, whichever facade answered.
        if (items.size() > ViewStore::maxLatestPerLibrary)
            items.resize(ViewStore::maxLatestPerLibrary);
        round->latest[at] = std::move(items);
    }
}

} // namespace

// Ends a page's loading state however its load ends. A load whose site is gone leaves the
// flag to the current site's load, unless no other load of that page is still running.
class LoadingScope
{
public:
    LoadingScope(int& running, std::function<bool()> isCurrent, std::function<void(bool)> setLoading)
        : running_(running)
        , isCurrent_(std::move(isCurrent))
        , setLoading_(std::move(setLoading))
    {
        ++running_;
        setLoading_(true);
    }
    ~LoadingScope()
    {
        --running_;
        if (isCurrent_() || running_ == 0)
            setLoading_(false);
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    int& running_;
    std::function<bool()> isCurrent_;
    std::function<void(bool)> setLoading_;
};

struct ViewStore::RunningLoad
{
    Ticket ticket;
    QPromise<void> done;
};

ListingLimits ViewStore::defaultHomeLimits()
{
    // Every row of a home at its bounds, with their pictures' addresses and overviews, reads
    // well under this; a server that sends far more than was asked is not read for minutes.
    ListingLimits limits = ListingLimits::forItems(maxHomeLibraries * maxLatestPerLibrary);
    limits.maxBytes = qint64(64) * 1024 * 1024;
    limits.deadline = std::chrono::seconds(60);
    return limits;
}

ViewStore& ViewStore::shared()
{
    static ViewStore* store = new ViewStore(
        Dependencies{
            .cache = CacheManager::shared(),
            .siteManager = SiteManager::shared(),
            .rating = std::shared_ptr<ApiDef::IRatingApi>(RatingService::createClient()),
            .isLoggedIn = LoginManager::shared().isLoggedIn(),
        },
        qApp);
    return *store;
}

ViewStore* ViewStore::create(QQmlEngine* engine, QJSEngine*)
{
    ViewStore& store = shared();
    if (engine && TabViewModel::shared().tab()->selectedTabIndex() == RootTab::home)
        store.askHomePicturesAhead(*engine);
    return qmlShared(store);
}

ViewStore::ViewStore(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , cache_(dependencies.cache)
    , siteManager_(dependencies.siteManager)
    , rating_(std::move(dependencies.rating))
    , theme_(new AppTheme(this))
    , homePageData_(new HomePageData(this))
    , homeViewModel_(new HomeViewModel(this))
    , historyPageData_(new HistoryPageData(this))
    , starPageData_(new StarPageData(this))
    , webPageData_(new WebPageData(this))
    , activeNavItem_(dependencies.isLoggedIn ? NavigationItem::home : NavigationItem::account)
{
    restoreHomeCache();
}

ViewStore::~ViewStore() = default;

HomePageData* ViewStore::homePageData()
{
    showRestoredHome();
    return homePageData_;
}

HomeViewModel* ViewStore::homeViewModel()
{
    showRestoredHome();
    return homeViewModel_;
}

void ViewStore::restoreHomeCache()
{
    // The store is made while the services start, well before the window's first frame, and
    // the home page that shows the rows only after it: the rows' texts are read here, and
    // decoding them (the longer part) runs on the pool meanwhile rather than in front of that
    // frame.
    restoringHome_ = QtConcurrent::run([recommendation = cache_.getSync(homecache::recommendation),
                                        resume = cache_.getSync(homecache::resume),
                                        albumMedias = cache_.getSync(homecache::albumMedias),
                                        albums = cache_.getSync(homecache::albums)] {
        return HomeRows{
            .recommendation = CacheManager::decode<MediaList>(recommendation),
            .resume = CacheManager::decode<MediaList>(resume),
            .albumMedias = CacheManager::decode<QList<MediaList>>(albumMedias),
            .albums = CacheManager::decode<QList<ORVXAlbumModel>>(albums),
        };
    });
}

void ViewStore::showRestoredHome()
{
    if (!restoringHome_.isValid())
        return;
    const HomeRows rows = restoringHome_.result();
    restoringHome_ = QFuture<HomeRows>();
    // A missing or unreadable row gives an empty list (the cache logs what did not decode).
    const MediaList recommendation = rows.recommendation.value_or(MediaList());
    homePageData_->setRecommendationMedias(recommendation);
    homeViewModel_->carouseViewModel()->setRecommendationMedias(recommendation);
    homePageData_->setResumeMedias(rows.resume.value_or(MediaList()));
    homePageData_->setAlbumMedias(rows.albumMedias.value_or(QList<MediaList>()));
    homePageData_->setAlbums(rows.albums.value_or(QList<ORVXAlbumModel>()));
}

namespace {

ViewStore::HomePictures& homePictures()
{
    static ViewStore::HomePictures pictures = nullptr;
    return pictures;
}

} // namespace

void ViewStore::setHomePictures(HomePictures pictures)
{
    homePictures() = pictures;
}

void ViewStore::askHomePicturesAhead(QQmlEngine& engine)
{
    if (!homePictures() || picturesAhead_ || picturesAheadReleased_)
        return;
    const auto ask = [this, &engine](const QList<ORVXMediaModel>& resume) {
        const QList<AheadPicture> pictures = homePictures()(resume);
        if (!pictures.isEmpty())
            picturesAhead_ = std::make_unique<PicturesAhead>(engine, pictures);
    };
    if (!restoringHome_.isValid()) {
        ask(homePageData_->resumeMedias());
        return;
    }
    // The restored rows are read from the decoded texts without showing them yet (the page
    // does that at its first use); still decoding, the pictures are asked for once they are,
    // unless the page came first.
    if (restoringHome_.isFinished()) {
        ask(restoringHome_.result().resume.value_or(QList<ORVXMediaModel>()));
        return;
    }
    restoringHome_.then(this, [this, engine = QPointer<QQmlEngine>(&engine)](const HomeRows&) {
        if (engine)
            askHomePicturesAhead(*engine);
    });
}

void ViewStore::releasePicturesAhead()
{
    picturesAheadReleased_ = true;
    picturesAhead_.reset();
}

void ViewStore::setActiveNavItem(NavigationItem item)
{
    activeNavItem_ = item;
    Q_EMIT activeNavItemChanged();
}

void ViewStore::saveHomeCache()
{
    // Rows read back and not shown yet are the cache's own: written back, they would come
    // out the same. A row that did not decode is written over (with an empty list), as before.
    if (restoringHome_.isValid() && restoringHome_.result().complete())
        return;
    // One snapshot of the four lists, written in one save: the other program never sees
    // rows from different loads.
    HomePageData* home = homePageData();
    const QList<ORVXAlbumModel> albums = home->albums();
    const MediaList recommendation = home->recommendationMedias();
    const MediaList resume = home->resumeMedias();
    const QList<MediaList> albumMedias = home->albumMedias();
    cache_.batch([&] {
        cache_.setSync(homecache::albums, std::optional(albums));
        cache_.setSync(homecache::recommendation, std::optional(recommendation));
        cache_.setSync(homecache::resume, std::optional(resume));
        cache_.setSync(homecache::albumMedias, std::optional(albumMedias));
    });
}

bool ViewStore::isPageDataLoaded(NavigationItem item) const
{
    switch (item) {
    case NavigationItem::home:
        return homePageDataLoaded_;
    case NavigationItem::account:
        return sitePageDataLoaded_;
    case NavigationItem::setting:
        return settingPageDataLoaded_;
    default:
        return true;
    }
}

void ViewStore::resetHomePageData()
{
    // Rows still being read back belong to the lists let go of here.
    restoringHome_ = QFuture<HomeRows>();
    HomePageData* old = homePageData_;
    homePageData_ = new HomePageData(this);
    homePageDataLoaded_ = false;
    Q_EMIT homePageDataChanged();
    old->deleteLater();
}

ViewStore::Ticket ViewStore::ticket()
{
    const QString site = siteManager_.currentSiteIdText();
    if (site != epochSite_) {
        epochSite_ = site;
        ++siteEpoch_;
    }
    return Ticket{siteEpoch_};
}

bool ViewStore::isCurrent(const Ticket& load)
{
    return ticket().epoch == load.epoch;
}

QCoro::Task<> ViewStore::loadPageData()
{
    const Ticket load = ticket();
    if (runningLoad_ && runningLoad_->ticket.epoch == load.epoch) {
        // The same site is loading already: wait for that load instead of asking twice.
        co_await runningLoad_->done.future();
        co_return;
    }
    auto running = std::make_shared<RunningLoad>();
    running->ticket = load;
    running->done.start();
    runningLoad_ = running;
    co_await fetchHomePageData();
    co_await fetchStarPageData();
    co_await fetchHistoryPageData();
    running->done.finish();
    if (runningLoad_ == running)
        runningLoad_.reset();
}

QCoro::Task<> ViewStore::reloadPageData()
{
    co_await loadPageData();
}

QCoro::Task<> ViewStore::fetchHomePageData()
{
    const std::shared_ptr<IApiCompat> facade = currentFacade();
    if (!facade)
        co_return;
    const Ticket load = ticket();
    const LoadingScope loading(
        homeLoads_, [this, load] { return isCurrent(load); },
        [this](bool value) { homePageData_->setIsLoading(value); });

    const auto budget = std::make_shared<ListingBudget>(homeLimits_);
    const std::optional<QList<ORVXAlbumModel>> answered = co_await beforeDeadline(
        facadeAnswer<QList<ORVXAlbumModel>>(
            [&](IApiCompat::Completion<QList<ORVXAlbumModel>> done) { facade->albums(std::move(done)); }),
        budget, this);
    if (!isCurrent(load))
        co_return;
    // Without an answer the libraries and their rows stay as they are, like the other lists.
    std::optional<QList<ORVXAlbumModel>> albums;
    if (answered) {
        albums.emplace();
        qsizetype listed = 0;
        for (const ORVXAlbumModel& album : *answered) {
            if (album.type == QStringLiteral("music"))
                continue;
            if (++listed <= maxHomeLibraries)
                albums->append(album);
        }
        // The home page has no line to say so: the log does.
        if (listed > maxHomeLibraries)
            ORV_LOG("fetchHomePageData()",
                    QStringLiteral("The server lists %1 libraries; home shows the first %2")
                        .arg(listed)
                        .arg(maxHomeLibraries));
        homePageData()->setAlbums(*albums);
    }
    QList<MediaList> latest;
    if (albums)
        latest = co_await collectLatestMedias(facade, *albums, load, budget);
    if (budget->spent())
        ORV_LOG("fetchHomePageData()",
                QStringLiteral("The home load read all it may; the lists not asked yet keep their rows"));

    // Once the load's budget is spent, a list keeps what it shows, as when it gets no answer.
    std::optional<MediaList> resume;
    if (!budget->spent())
        resume = co_await beforeDeadline(
            mediaAnswer([&](IApiCompat::Completion<MediaList> done) { facade->resume(std::move(done)); }),
            budget, this);
    if (!isCurrent(load))
        co_return;
    if (resume)
        homePageData()->setResumeMedias(*resume);

    std::optional<MediaList> recommendations;
    if (!budget->spent())
        recommendations = co_await beforeDeadline(mediaAnswer([&](IApiCompat::Completion<MediaList> done) {
                                                      facade->recommendations(std::move(done));
                                                  }),
                                                  budget, this);
    if (!isCurrent(load))
        co_return;
    if (recommendations) {
        homePageData()->setRecommendationMedias(*recommendations);
        homeViewModel_->carouseViewModel()->setRecommendationMedias(*recommendations);
        rateRecommendations(load);
    }
    if (albums)
        homePageData()->setAlbumMedias(latest);
    saveHomeCache();
}

QCoro::Task<QList<QList<ORVXMediaModel>>>
ViewStore::collectLatestMedias(std::shared_ptr<IApiCompat> facade, QList<ORVXAlbumModel> albums, Ticket load,
                               std::shared_ptr<ListingBudget> budget)
{
    // A few askers take the libraries in turn; each answer is placed by library position.
    auto round = std::make_shared<LatestRound>(LatestRound{
        .facade = std::move(facade),
        .budget = std::move(budget),
        .context = this,
        .wanted = [this, load] { return isCurrent(load); },
        .albums = std::move(albums),
        .latest = {},
        .next = 0,
    });
    round->latest.resize(round->albums.size());
    std::vector<QCoro::Task<>> askers;
    const qsizetype count = std::min<qsizetype>(maxLatestInFlight, round->albums.size());
    for (qsizetype i = 0; i < count; ++i)
        askers.push_back(askLatest(round));
    for (QCoro::Task<>& asker : askers)
        co_await std::move(asker);
    co_return round->latest;
}

QCoro::Task<> ViewStore::rateRecommendations(Ticket load)
{
    HomePageData* home = homePageData();
    CarouseViewModel* carousel = homeViewModel_->carouseViewModel();
    const quint64 homeList = home->recommendationGeneration();
    const quint64 carouselList = carousel->recommendationGeneration();
    const std::optional<ApiDef::RatingList> answer = co_await fetchRatings(home->recommendationMedias());
    // Ratings belong to the list they were asked for: a newer list, or another site's, keeps
    // its own.
    if (!answer || !isCurrent(load))
        co_return;
    if (home == homePageData_ && home->recommendationGeneration() == homeList)
        home->applyRecommendationRatings(*answer);
    if (carousel->recommendationGeneration() == carouselList)
        carousel->applyRecommendationRatings(*answer);
}

QCoro::Task<> ViewStore::fetchStarPageData()
{
    const std::shared_ptr<IApiCompat> facade = currentFacade();
    const Ticket load = ticket();
    const LoadingScope loading(
        starLoads_, [this, load] { return isCurrent(load); },
        [this](bool value) { starPageData_->setIsLoading(value); });
    if (!facade)
        co_return;

    // The three lists in turn.
    const auto favourites = [&facade](const char* type) {
        const IApiCompat::Dictionary query{{QStringLiteral("type"), QString::fromLatin1(type)},
                                           {QStringLiteral("Filters"), QStringLiteral("IsFavorite")}};
        return mediaAnswer(
            [&](IApiCompat::Completion<MediaList> done) { facade->medias(query, std::move(done)); });
    };
    // A list that did not come keeps its contents, and so do the ones after it.
    const std::optional<MediaList> movies = co_await favourites("Movie");
    if (!movies || !isCurrent(load))
        co_return;
    starPageData_->setMovieItems(*movies);
    const std::optional<MediaList> series = co_await favourites("Series");
    if (!series || !isCurrent(load))
        co_return;
    starPageData_->setSeriesItems(*series);
    const std::optional<MediaList> episodes = co_await favourites("Episode");
    if (!episodes || !isCurrent(load))
        co_return;
    starPageData_->setEpisodeItems(*episodes);
}

QCoro::Task<> ViewStore::fetchHistoryPageData()
{
    const std::shared_ptr<IApiCompat> facade = currentFacade();
    const Ticket load = ticket();
    const LoadingScope loading(
        historyLoads_, [this, load] { return isCurrent(load); },
        [this](bool value) { historyPageData_->setIsLoading(value); });
    if (!facade)
        co_return;
    const std::optional<MediaList> medias = co_await mediaAnswer(
        [&](IApiCompat::Completion<MediaList> done) { facade->resume(std::move(done)); });
    if (medias && isCurrent(load))
        historyPageData_->setMedias(*medias);
}

QString ViewStore::albumKey(const QString& albumId) const
{
    return siteManager_.currentSiteIdText() + QStringLiteral("/album/") + albumId;
}

// A stored album list being read, or read, ahead of its page: the key names the site too.
struct ViewStore::AlbumReadAhead
{
    QString key;
    QFuture<std::shared_ptr<const AlbumCacheEntry>> entry;
};

void ViewStore::readAlbumAhead(const QString& albumId)
{
    const QString key = albumKey(albumId);
    if (albumReadAhead_ && albumReadAhead_->key == key)
        return;
    dropAlbumReadAhead();
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    if (!storage || !currentFacade())
        return;
    albumReadAhead_ = std::make_shared<AlbumReadAhead>(
        AlbumReadAhead{key, readObjectInBackground<AlbumCacheEntry>(storage, key)});
}

void ViewStore::forgetAlbumReadAhead(const QString& albumId)
{
    dropAlbumReadAhead(albumKey(albumId));
}

void ViewStore::dropAlbumReadAhead(const QString& key)
{
    // The list read may run to thousands of records: freed on the pool, not in the key's frame.
    if (albumReadAhead_ && (key.isEmpty() || albumReadAhead_->key == key))
        releaseOnPool(std::exchange(albumReadAhead_, nullptr));
}

QCoro::Task<ViewStore::AlbumMedias> ViewStore::fetchAlbumMedias(QString albumId, bool refresh)
{
    const std::shared_ptr<IApiCompat> facade = currentFacade();
    if (!facade)
        co_return AlbumMedias{};
    const QString key = albumKey(albumId);
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    // A read ahead serves one fetch of its album; a refresh only lets it go.
    if (refresh)
        dropAlbumReadAhead(key);
    const std::shared_ptr<AlbumReadAhead> readAhead =
        albumReadAhead_ && albumReadAhead_->key == key ? std::exchange(albumReadAhead_, nullptr) : nullptr;
    if (!refresh && storage) {
        // Read and decoded off the GUI thread: album lists run to megabytes.
        QFuture<std::shared_ptr<const AlbumCacheEntry>> reading =
            readAhead ? readAhead->entry : readObjectInBackground<AlbumCacheEntry>(storage, key);
        const std::shared_ptr<const AlbumCacheEntry> cached = co_await reading;
        // An empty stored list counts as a miss, so one failed load does not empty the
        // album for good.
        if (cached && cached->items && !cached->items->isEmpty())
            co_return AlbumMedias{cached->items, true};
    }
    std::optional<PagedMedias> listed =
        co_await facadeAnswer<PagedMedias>([&](IApiCompat::Completion<PagedMedias> done) {
            facade->pagedMedias({{QStringLiteral("ParentId"), albumId}},
                                [done = std::move(done)](PagedMedias answer) { done(std::move(answer)); });
        });
    if (!listed)
        co_return AlbumMedias{};
    const QString notice = listed->notice();
    std::optional<MediaList> items = std::move(listed->items);
    // Only a whole list is kept: a list that lost a page or was cut would be shown from the
    // cache later without a word about it.
    if (storage && !items->isEmpty() && notice.isEmpty()) {
        storage->setObject(KVObject(AlbumCacheEntry{.items = items}), key);
        dropAlbumReadAhead(key);
    }
    co_return AlbumMedias{std::move(items), false, notice};
}

QCoro::Task<std::optional<QList<ORVXMediaModel>>> ViewStore::fetchMedias(IApiCompat::Dictionary query)
{
    const std::shared_ptr<IApiCompat> facade = currentFacade();
    if (!facade)
        co_return std::nullopt;
    co_return co_await mediaAnswer(
        [&](IApiCompat::Completion<MediaList> done) { facade->medias(query, std::move(done)); });
}

QCoro::Task<std::optional<bool>> ViewStore::markFavorite(QString id, bool favorite)
{
    const std::shared_ptr<IApiCompat> facade = currentFacade();
    if (!facade)
        co_return std::nullopt;
    const std::optional<ORVXEmbyUserData> userData = co_await facadeAnswer<ORVXEmbyUserData>(
        [&](IApiCompat::Completion<ORVXEmbyUserData> done) { facade->mark(id, favorite, std::move(done)); });
    if (!userData)
        co_return std::nullopt;
    co_return userData->isFavorite;
}

QCoro::Task<std::optional<ApiDef::RatingList>> ViewStore::fetchRatings(QList<ORVXMediaModel> items)
{
    if (!rating_)
        co_return std::nullopt;
    auto promise = std::make_shared<QPromise<std::optional<ApiDef::RatingList>>>();
    promise->start();
    QFuture<std::optional<ApiDef::RatingList>> answer = promise->future();
    runOnSessionThread(defaultSession(), [api = rating_, query = ratingQuery(items), promise] {
        collectRatings(api, query, promise);
    });
    co_return co_await answer;
}

AppBackupData ViewStore::backupData() const
{
    AppBackupData backup;
    for (const std::shared_ptr<SiteModel>& site : siteManager_.sites())
        backup.sites.append(site->backupData());
    return backup;
}

void ViewStore::setBackupData(const AppBackupData& backup, std::function<void(bool stored)> stored)
{
    QList<std::shared_ptr<SiteModel>> restored;
    for (const SiteBackupData& entry : backup.sites) {
        auto site = std::make_shared<SiteModel>(SiteModel::Init{
            .name = entry.remark.value_or(QString()),
            .serverUrl = entry.endpoint ? entry.endpoint->url() : QString(),
            .username = entry.user ? entry.user->username.value_or(QString()) : QString(),
            .createdAt = QDateTime::currentDateTimeUtc(),
            .isEnabled = true,
        });
        site->restore(entry);
        // A restore must not bring in addresses the clients would not open, nor repeat a
        // site that is already there.
        if (!isWebAddress(site->serverUrl))
            continue;
        const auto isKnown = [&](const std::shared_ptr<SiteModel>& known) { return sameSite(*known, *site); };
        if (std::any_of(siteManager_.sites().cbegin(), siteManager_.sites().cend(), isKnown) ||
            std::any_of(restored.cbegin(), restored.cend(), isKnown))
            continue;
        restored.append(site);
    }
    siteManager_.insertSites(restored, std::move(stored));
}

void ViewStore::resetPageData()
{
    resetHomePageData();
    restoreHomeCache();
    // The page shows the new lists already: they are filled now, not when next asked for.
    showRestoredHome();
    starPageData_->setMovieItems({});
    starPageData_->setSeriesItems({});
    starPageData_->setEpisodeItems({});
    historyPageData_->setMedias({});
    sitePageDataLoaded_ = false;
    settingPageDataLoaded_ = false;
    // It may hold a list the erased store had.
    dropAlbumReadAhead();
}

QCoro::Task<> refreshAllPageData()
{
    co_await ViewStore::shared().loadPageData();
}

} // namespace orvane

#include "moc_ViewStore.cpp"

// Header-only SettingPageData, which ViewStore.h includes.
#include "moc_SettingPageData.cpp"
