#pragma once

#include "model/AppBackupData.h"
#include "model/IApiCompat.h"
#include "model/ORVXMediaModel.h"
#include "server/RatingList.h"
#include "shell/AppTheme.h"
#include "shell/HistoryPageData.h"
#include "shell/HomePageData.h"
#include "shell/HomeViewModel.h"
#include "shell/NavigationItem.h"
#include "shell/PicturesAhead.h"
#include "shell/StarPageData.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane {

class CacheManager;
class IPTVServiceProtocol;
namespace ApiDef {
class IRatingApi;
}
class SiteManager;
class WebPageData;

// The app's page-data store: the theme, the data of the home, favourites, history and web
// pages, the carousel's state, the rating client and the IPTV service. It restores the home
// data from the cache rows when made, refreshes home, favourites and history from the
// current server, and writes the home data back to the rows.
//
// Lives on the GUI thread, which every page-data write happens on. Server operations go
// through the facade registered under IApiCompat, looked up anew for each load or call.
//
// A load remembers the site it started for: once another site is current its writes are
// dropped. A full load asked for while one runs for the same site joins the running one.
class ViewStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(orvane::AppTheme* theme READ theme CONSTANT)
    Q_PROPERTY(orvane::HomePageData* homePageData READ homePageData NOTIFY homePageDataChanged)
    Q_PROPERTY(orvane::HomeViewModel* homeViewModel READ homeViewModel CONSTANT)
    Q_PROPERTY(orvane::HistoryPageData* historyPageData READ historyPageData CONSTANT)
    Q_PROPERTY(orvane::StarPageData* starPageData READ starPageData CONSTANT)
    // The raw value of the active navigation item.
    Q_PROPERTY(QString activeNavItem READ activeNavItemText NOTIFY activeNavItemChanged)

public:
    struct Dependencies
    {
        CacheManager& cache;
        SiteManager& siteManager;
        // Nothing when no rating service is configured: ratings then answer nothing.
        std::shared_ptr<ApiDef::IRatingApi> rating;
        bool isLoggedIn = false;
    };

    // What fetchAlbumMedias answers: the items, and whether they came from the cache (the
    // caller may then refresh them in the background).
    struct AlbumMedias
    {
        std::optional<QList<ORVXMediaModel>> items;
        bool fromCache = false;
        // Why the server's list is not whole (see PagedMedias::notice); empty when it is.
        QString notice;
    };

    // What one home load gathers, however many libraries the server lists: a row for each of
    // the first maxHomeLibraries libraries (music left out), each row the first
    // maxLatestPerLibrary of its latest items (what the request asks for), so at most 800
    // items, a few megabytes, besides the 50 resume items and the 16 recommendations. At most
    // maxLatestInFlight latest-items requests run at once: a home of a few libraries still
    // waits about as long as for one request.
    static constexpr qsizetype maxHomeLibraries = 50;
    static constexpr qsizetype maxLatestPerLibrary = 16;
    static constexpr int maxLatestInFlight = 6;
    // What the requests of one home load (the libraries' latest items, then resume and the
    // recommendations) may read in all, and for how long: each answer alone may run to tens of
    // megabytes and minutes, and a home of many libraries joins dozens of them. Once spent, no
    // further library is asked, the requests in flight are abandoned, and the rows read so far
    // are kept.
    static ListingLimits defaultHomeLimits();
    void setHomeLimits(ListingLimits limits) { homeLimits_ = std::move(limits); }

    // Made on first use over the shared cache rows, site manager and rating client.
    static ViewStore& shared();
    static ViewStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    explicit ViewStore(Dependencies dependencies, QObject* parent = nullptr);
    ~ViewStore() override;

    AppTheme* theme() const { return theme_; }
    // Both hold the home rows restored from the cache once asked for (see restoreHomeCache).
    HomePageData* homePageData();
    HomeViewModel* homeViewModel();
    HistoryPageData* historyPageData() const { return historyPageData_; }
    StarPageData* starPageData() const { return starPageData_; }
    WebPageData* webPageData() const { return webPageData_; }
    NavigationItem activeNavItem() const { return activeNavItem_; }
    void setActiveNavItem(NavigationItem item);
    QString activeNavItemText() const { return navigationitem::rawValue(activeNavItem_); }

    // Empty until the app installs the IPTV service.
    std::shared_ptr<IPTVServiceProtocol> iptvService() const { return iptvService_; }
    void setIptvService(std::shared_ptr<IPTVServiceProtocol> service) { iptvService_ = std::move(service); }

    // Writes the four home lists, as they are now, to the cache rows in one save; nothing when
    // they are still the rows the cache holds, as read back and not yet shown or changed.
    Q_INVOKABLE void saveHomeCache();

    // Which pictures the home page shows first, from its data (the home page's module says;
    // none until then). QML first uses the store while the window is being made: with the
    // home tab shown at start, those of the data restored are asked for then, ahead of the
    // page, and held until releasePicturesAhead().
    using HomePictures = QList<AheadPicture> (*)(const QList<ORVXMediaModel>& resume);
    static void setHomePictures(HomePictures pictures);
    void askHomePicturesAhead(QQmlEngine& engine);
    // The home page has made its own requests for them: the store lets go of its copies.
    Q_INVOKABLE void releasePicturesAhead();
    qsizetype picturesAheadCount() const { return picturesAhead_ ? picturesAhead_->count() : 0; }

    void markHomePageDataLoaded() { homePageDataLoaded_ = true; }
    void markSitePageDataLoaded() { sitePageDataLoaded_ = true; }
    void markSettingPageDataLoaded() { settingPageDataLoaded_ = true; }
    void resetSitePageDataLoaded() { sitePageDataLoaded_ = false; }
    void resetSettingPageDataLoaded() { settingPageDataLoaded_ = false; }
    // Home, account and settings have flags; every other item counts as loaded.
    bool isPageDataLoaded(NavigationItem item) const;
    // A fresh, empty home data object in place of the current one; the carousel keeps its list.
    void resetHomePageData();

    // Home, then favourites, then history.
    QCoro::Task<> loadPageData();
    QCoro::Task<> reloadPageData();
    QCoro::Task<> fetchHomePageData();
    QCoro::Task<> fetchStarPageData();
    QCoro::Task<> fetchHistoryPageData();

    // The album's items from the key-value cache unless `refresh`, else (or on a miss) from
    // the server, storing a non-empty answer that is whole. Nothing without a facade or an
    // answer.
    QCoro::Task<AlbumMedias> fetchAlbumMedias(QString albumId, bool refresh);
    // Starts reading the album's stored list on the pool for its next fetchAlbumMedias: a
    // viewer resting on an album's way in is likely to open it, and the page then shows the
    // list without waiting for the read. One album at a time: reading another album ahead,
    // storing the server's answer for this one, or resetPageData lets the earlier read go.
    void readAlbumAhead(const QString& albumId);
    // Lets go of the list read ahead for that album, if any (the viewer moved on).
    void forgetAlbumReadAhead(const QString& albumId);
    QCoro::Task<std::optional<QList<ORVXMediaModel>>> fetchMedias(IApiCompat::Dictionary query);
    // The favourite state the server reports.
    QCoro::Task<std::optional<bool>> markFavorite(QString id, bool favorite);
    // One rating table per item, by position; nothing when the lookup fails or no rating
    // service is configured. Changes no item.
    QCoro::Task<std::optional<ApiDef::RatingList>> fetchRatings(QList<ORVXMediaModel> items);

    // The site list as a backup record.
    AppBackupData backupData() const;
    // Adds the backup's sites with new ids, skipping entries without an http(s) server
    // address and entries equal to a stored site (type, address, user name). `stored` is
    // called once the site list has been reloaded, with whether the sites were saved.
    void setBackupData(const AppBackupData& backup, std::function<void(bool stored)> stored = {});
    // After the shared store was erased: the home lists read again from the (now empty)
    // cache rows, favourites and history emptied, and every page loads again when shown.
    void resetPageData();

Q_SIGNALS:
    void homePageDataChanged();
    void activeNavItemChanged();

private:
    // Which site a load belongs to: the count of site changes seen when it started.
    struct Ticket
    {
        quint64 epoch = 0;
    };
    struct RunningLoad;
    struct AlbumReadAhead;
    // The four home rows as decoded from their cache texts; nothing for a row that is missing
    // or does not decode.
    struct HomeRows
    {
        std::optional<QList<ORVXMediaModel>> recommendation;
        std::optional<QList<ORVXMediaModel>> resume;
        std::optional<QList<QList<ORVXMediaModel>>> albumMedias;
        std::optional<QList<ORVXAlbumModel>> albums;

        bool complete() const { return recommendation && resume && albumMedias && albums; }
    };

    Ticket ticket();
    bool isCurrent(const Ticket& ticket);
    // Lets go of the list read ahead: any, or only the one of `key`.
    void dropAlbumReadAhead(const QString& key = {});
    void restoreHomeCache();
    // Puts the restored home rows into the lists, waiting for their decoding if it still runs;
    // nothing once done. Everything that reads or changes the home lists calls it first, so a
    // load's answer always lands over the restored rows, never under them.
    void showRestoredHome();
    QCoro::Task<> runPageDataLoads();
    // The latest items of each library, by library position; a library that answers nothing
    // has an empty list. Libraries are not asked once the load's site is no longer current,
    // nor once the load's budget is spent.
    QCoro::Task<QList<QList<ORVXMediaModel>>> collectLatestMedias(std::shared_ptr<IApiCompat> facade,
                                                                  QList<ORVXAlbumModel> albums, Ticket load,
                                                                  std::shared_ptr<ListingBudget> budget);
    QCoro::Task<> rateRecommendations(Ticket ticket);
    QString albumKey(const QString& albumId) const;

    CacheManager& cache_;
    SiteManager& siteManager_;
    std::shared_ptr<ApiDef::IRatingApi> rating_;
    AppTheme* const theme_;
    HomePageData* homePageData_;
    HomeViewModel* const homeViewModel_;
    HistoryPageData* const historyPageData_;
    StarPageData* const starPageData_;
    WebPageData* const webPageData_;
    NavigationItem activeNavItem_;
    bool homePageDataLoaded_ = false;
    bool sitePageDataLoaded_ = false;
    bool settingPageDataLoaded_ = false;
    std::shared_ptr<IPTVServiceProtocol> iptvService_;

    // Loads of each page running now, of any site.
    int homeLoads_ = 0;
    ListingLimits homeLimits_ = defaultHomeLimits();
    int starLoads_ = 0;
    int historyLoads_ = 0;
    QString epochSite_;
    quint64 siteEpoch_ = 0;
    std::shared_ptr<RunningLoad> runningLoad_;
    std::shared_ptr<AlbumReadAhead> albumReadAhead_;
    // The home rows being decoded on the pool, until shown.
    QFuture<HomeRows> restoringHome_;
    std::unique_ptr<PicturesAhead> picturesAhead_;
    // The home page has taken its pictures: a late restore asks for none.
    bool picturesAheadReleased_ = false;
};

// Reloads home, favourites and history: what the current-site subscription and the home
// page's refresh button run.
QCoro::Task<> refreshAllPageData();

} // namespace orvane
