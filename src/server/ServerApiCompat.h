#pragma once

#include "model/IApiCompat.h"
#include "model/SiteModel.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/ServerApiClient.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane {

// The session one facade talks to, fixed for the facade's life.
struct ServerApiContext
{
    // The server address exactly as given (the empty text when "url" was missing).
    QString url;
    // Nothing when "uid" / "token" were missing; an empty text stays an empty text.
    std::optional<QString> uid;
    std::optional<QString> token;
    // The server's version kept with the site; nothing when unknown (a current server).
    std::optional<QString> version;

    // From "url", "uid", "token" and "version".
    static ServerApiContext fromParams(const QMap<QString, QString>& params);
    // `uid`, or the empty text.
    QString userId() const { return uid.value_or(QString()); }
};

// The server facade of one Emby or Jellyfin session. One implementation serves both kinds:
// they differ in the endpoint client (paths, identification headers) and in the image and
// stream addresses built from the answers.
//
// Every operation returns at once and runs on the thread of the HTTP session ("http"), where
// the request, the decoding and the conversion into the common records happen; the
// completion is called exactly once, on that thread. Operations started keep the facade
// alive until their completions have run, so facades are always held by std::shared_ptr.
class ServerApiCompat : public IApiCompat,
                        public IExplainedPlayback,
                        public std::enable_shared_from_this<ServerApiCompat>
{
public:
    enum class Kind
    {
        emby,
        jellyfin,
    };

    // The session, or nothing and the error the sign-in failed with: a RestivaError
    // (TransportFailed with the network error, UnacceptableStatusCode with the status,
    // DecodingFailed, ...).
    using SignInCompletion = std::function<void(std::optional<ORVXSiteModel>, std::exception_ptr)>;

    ServerApiCompat(Kind kind, ServerApiContext context, std::unique_ptr<IServerApi> service,
                    std::shared_ptr<QNetworkAccessManager> session);
    ~ServerApiCompat() override;

    Kind kind() const { return kind_; }
    const ServerApiContext& context() const { return context_; }

    void login(const Dictionary& credentials, Completion<ORVXSiteModel> completion) override;
    void resume(Completion<QList<ORVXMediaModel>> completion) override;
    void recommendations(Completion<QList<ORVXMediaModel>> completion) override;
    void albums(Completion<QList<ORVXAlbumModel>> completion) override;
    void albumLatestMedias(const QString& albumId, Completion<QList<ORVXMediaModel>> completion) override;
    void albumLatestMediasWithin(const QString& albumId, std::shared_ptr<ListingBudget> budget,
                                 Completion<QList<ORVXMediaModel>> completion) override;
    void search(const QString& keyword, Completion<QList<ORVXMediaModel>> completion) override;
    void medias(const Dictionary& query, Completion<QList<ORVXMediaModel>> completion) override;
    void allMedias(const Dictionary& query, std::function<void(QList<ORVXMediaModel>)> completion) override;
    void episodes(const QString& seriesId, const QString& seasonId,
                  Completion<QList<ORVXMediaModel>> completion) override;
    void seasons(const QString& seriesId, Completion<QList<ORVXMediaModel>> completion) override;
    void pagedMedias(const Dictionary& query, std::function<void(PagedMedias)> completion) override;
    void pagedEpisodes(const QString& seriesId, const QString& seasonId,
                       Completion<PagedMedias> completion) override;
    std::shared_ptr<ListingBudget> listingBudget() const override;
    void pagedEpisodesWithin(const QString& seriesId, const QString& seasonId,
                             std::shared_ptr<ListingBudget> budget,
                             Completion<PagedMedias> completion) override;
    void similarMedias(const QString& id, Completion<QList<ORVXMediaModel>> completion) override;
    void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) override;
    void
    playbackExplained(const QString& id,
                      std::function<void(std::optional<ORVXEmbyPlaybackModel>, RequestFailure)> completion,
                      std::stop_token stop) override;
    void tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                   std::function<void()> completion) override;
    void mark(const QString& id, bool favorite, Completion<ORVXEmbyUserData> completion) override;
    void stopTranscoding(const QString& playSessionId, std::function<void()> completion) override;

    // login() that says why it failed, for the sign-in form; otherwise the same. Triggering
    // `stop` (from any thread) aborts the attempt's request: whoever gave up on it closes its
    // connection too.
    void signIn(const Dictionary& credentials, SignInCompletion completion, std::stop_token stop = {});

    // At most this many page requests of allMedias() or episodes() are in flight at once. A
    // listing ends at the first empty page, or a short one where the count promises no more,
    // and keeps what its ListingLimits allow whatever count the server gives: by default a
    // library of 20,000 films and a season of 7,250 episodes load whole, while a server whose
    // pages never end stops after 500 requests, and one whose pages run far past what was
    // asked stops at the byte bound.
    // Measured against an endless loopback server (items with every listing field): the
    // process's peak grew by 30 MB with honest pages and by 50 MB with pages of 5,000 items;
    // items whose texts all differ take about 2.6 KB each, about 130 MB for a full list.
    static constexpr int maxPagesInFlight = 6;
    static constexpr int pageSize = 100;
    static constexpr qint64 maxListedItems = listedItemsCap;

    // The limits every listing started from now on is held to (tests make them small).
    void setListingLimits(ListingLimits limits);
    ListingLimits listingLimits() const;

private:
    template <typename T>
    using Fetch = std::function<QCoro::Task<std::optional<T>>(ServerApiCompat&)>;

    // Runs `fetch` on the session's thread and hands its result, or nothing on any failure,
    // to the completion.
    template <typename T>
    void start(Fetch<T> fetch, Completion<T> completion);
    template <typename T>
    using ExplainedCompletion = std::function<void(std::optional<T>, RequestFailure)>;
    // start() whose completion also hears why nothing came.
    template <typename T>
    void startExplained(Fetch<T> fetch, ExplainedCompletion<T> completion);
    template <typename T>
    static QCoro::Task<> run(std::shared_ptr<ServerApiCompat> self, Fetch<T> fetch,
                             ExplainedCompletion<T> completion);

    // What the page workers of one listing share.
    struct Paging;
    // One page of a listing, from its start, asking for a page of items and reading at most
    // `kept` of them; abandoned when `stop` is triggered.
    using PageRequest =
        std::function<QCoro::Task<IServerApi::MediaPage>(qint64 start, qsizetype kept, std::stop_token stop)>;

    QCoro::Task<std::optional<ORVXSiteModel>> fetchLogin(Dictionary credentials, std::stop_token stop = {});
    // The version a Jellyfin server gives before sign-in; nothing when it gives none or its
    // answer cannot be read. A server that cannot be reached fails the sign-in here.
    QCoro::Task<std::optional<QString>> fetchVersion(std::stop_token stop);
    static QCoro::Task<> signInTask(std::shared_ptr<ServerApiCompat> self, Dictionary credentials,
                                    SignInCompletion completion, std::stop_token stop);
    // A page's items, converted as they were read; nothing when the page has no item list.
    QCoro::Task<std::optional<QList<ORVXMediaModel>>> items(QCoro::Task<IServerApi::MediaPage> request);
    QCoro::Task<std::optional<QList<ORVXAlbumModel>>> fetchAlbums();
    // The library's latest items; drawing on `budget` when given: not asked once it is spent,
    // abandoned at its deadline.
    QCoro::Task<std::optional<QList<ORVXMediaModel>>> fetchLatest(QString albumId,
                                                                  std::shared_ptr<ListingBudget> budget);
    QCoro::Task<std::optional<PagedMedias>> fetchAll(Dictionary query, std::shared_ptr<ListingBudget> budget);
    // The season's episodes, a page at a time; nothing when the first page fails.
    QCoro::Task<std::optional<PagedMedias>> fetchEpisodes(QString seriesId, QString seasonId,
                                                          std::shared_ptr<ListingBudget> budget);
    // The paging of one listing drawing on `budget`, its requests abandoned at its deadline.
    std::shared_ptr<Paging> startPaging(QString operation, std::shared_ptr<ListingBudget> budget) const;
    // The listing from the first answer on (nothing when the first page failed twice): the
    // pages up to paging's end by at most maxPagesInFlight workers, joined in page order, each
    // item once.
    static QCoro::Task<PagedMedias> fetchRemainingPages(std::shared_ptr<Paging> paging,
                                                        std::optional<QList<ORVXMediaModel>> first,
                                                        PageRequest request);
    // Takes the next page start until none is left; one of the workers.
    static QCoro::Task<> fetchPages(std::shared_ptr<Paging> paging, PageRequest request);
    // The page at `start` of at most `kept` items, asked for once more when it fails or has no
    // item list; nothing, logged, when it failed twice or the budget ran out. Its bytes and
    // items are taken from the budget.
    static QCoro::Task<std::optional<IServerApi::MediaPage>>
    fetchPageTwice(Paging& paging, PageRequest request, qint64 start, qsizetype kept);
    QCoro::Task<std::optional<ORVXEmbyPlaybackModel>> fetchPlayback(QString id, std::stop_token stop = {});
    QCoro::Task<std::optional<bool>> fetchTrace(ORVXEmbyPlaybackData data, QString state);
    QCoro::Task<std::optional<bool>> fetchStopTranscoding(QString playSessionId);

    QList<ORVXMediaModel> convert(QList<ORVXEmbyMediaModel> items) const;
    // Whose picture addresses the items of this server's pages get, and how many items of a
    // page are read: never more than the request asked for.
    PageAddresses pageAddresses(qsizetype maxItems) const;
    PageAddresses pageAddresses(const QString& limit) const;
    // The image-source type of item pictures: "emby" for Emby, none for Jellyfin.
    QString imageType() const;
    // The id this installation gives the server kind, as its identification sends it.
    QString deviceId() const;
    // The device profile sent with a playback request: read once per process and kind.
    QString deviceProfile() const;

    const Kind kind_;
    const ServerApiContext context_;
    const std::unique_ptr<IServerApi> service_;
    const std::shared_ptr<QNetworkAccessManager> session_;
    mutable std::mutex limitsMutex_;
    ListingLimits listingLimits_;
};

// The facade of an Emby server, over EmbyService::createClient.
class EmbyApiCompat final : public ServerApiCompat
{
public:
    using EmbyApiContext = ServerApiContext;

    // From "url", "uid" and "token"; does no network work.
    explicit EmbyApiCompat(const QMap<QString, QString>& params);

private:
    explicit EmbyApiCompat(const ServerApiContext& context);
};

// The facade of a Jellyfin server, over JellyfinService::createClient.
class JellyfinApiCompat final : public ServerApiCompat
{
public:
    using JellyfinApiContext = ServerApiContext;

    explicit JellyfinApiCompat(const QMap<QString, QString>& params);

private:
    explicit JellyfinApiCompat(const ServerApiContext& context);
};

// The facade for a site of this kind; nothing for kinds that are not media servers. This is
// the factory SiteManager is given at start-up.
std::shared_ptr<ServerApiCompat> makeServerApiCompat(SiteModel::SiteType kind,
                                                     const QMap<QString, QString>& params);

} // namespace orvane
