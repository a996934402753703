#include "server/ServerApiCompat.h"

#include "core/platform/Log.h"
#include "core/platform/ORVDeviceModule.h"
#include "core/registry/JsonText.h"
#include "core/storage/UserDefaults.h"
#include "model/ModelJson.h"
#include "model/ORVXEmbyEndpointModel.h"
#include "restiva/DefaultSession.h"
#include "restiva/RestivaError.h"
#include "restiva/ToDictionary.h"
#include "restiva/TransportExecutor.h"
#include "server/EmbyService.h"
#include "server/JellyfinService.h"
#include "server/ORVXEmbyPlaybackData.h"
#include "server/ServerReachability.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace orvane {

using namespace EmbyApiDef;

namespace {

// The device profile of one server kind, read from the program's resources on first use
// and kept for the rest of the run; nothing when it is missing or not UTF-8.
std::optional<QString> readProfile(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

const std::optional<QString>& embyProfile()
{
    static const std::optional<QString> profile = readProfile(QStringLiteral(":/profiles/device_emby.json"));
    return profile;
}

const std::optional<QString>& jellyfinProfile()
{
    static const std::optional<QString> profile =
        readProfile(QStringLiteral(":/profiles/device_jellyfin.json"));
    return profile;
}

std::optional<QString> valueOf(const QMap<QString, QString>& map, const char* key)
{
    const auto found = map.constFind(QLatin1String(key));
    if (found == map.cend())
        return std::nullopt;
    return *found;
}

// "type", "Filters" and "ParentId": what both listings read of a query.
GetMediasParams pageTemplate(const QMap<QString, QString>& query)
{
    GetMediasParams params;
    if (auto type = valueOf(query, "type"))
        params.includeItemTypes = *type;
    if (auto filters = valueOf(query, "Filters"))
        params.filters = filters;
    if (auto parent = valueOf(query, "ParentId"))
        params.parentId = parent;
    return params;
}

// One page of medias(): the template plus where it starts, what it includes and whose
// items; "IncludeItemTypes" is read after "type", so it wins.
GetMediasParams mediasParams(const QMap<QString, QString>& query)
{
    GetMediasParams params = pageTemplate(query);
    if (auto start = valueOf(query, "StartIndex"))
        params.startIndex = *start;
    if (auto types = valueOf(query, "IncludeItemTypes"))
        params.includeItemTypes = *types;
    if (auto people = valueOf(query, "PersonIds"))
        params.personIds = people;
    return params;
}

// The body of a playback-information request: the request's values beside the device
// profile. One server kind reads them only from the body, the other from either place.
QString playbackRequestBody(const GetMediaPlaybackParams& params, const QString& profile)
{
    using modeljson::Json;
    Json body = Json::object();
    body["UserId"] = params.userId.toStdString();
    body["StartTimeTicks"] = params.startTimeTicks.toLongLong();
    body["IsPlayback"] = params.isPlayback == QLatin1String("true");
    body["AutoOpenLiveStream"] = params.autoOpenLiveStream == QLatin1String("true");
    if (params.maxStreamingBitrate)
        body["MaxStreamingBitrate"] = params.maxStreamingBitrate->toLongLong();
    const QByteArray profileBytes = profile.toUtf8();
    const Json parsed = parseJsonOrDiscarded<Json>(profileBytes);
    if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it)
            body[it.key()] = it.value();
    }
    return QString::fromStdString(dumpJson(body));
}

// The member a refused answer failed on, as the readers name it; the decoder's other
// messages may quote the answer's bytes, a token among them, and are not repeated.
std::optional<QString> refusedMember(const QString& detail)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"re(^\[json\.exception\.(?:type_error\.302|out_of_range\.403)\] (?:key )?"([A-Za-z0-9_ ]{1,64})")re"));
    const QRegularExpressionMatch match = pattern.match(detail);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// A call that failed: any answer of the server shows it is there; a transport failure that
// means no connection shows it is not. A cancelled call says neither.
void reportReachability(const RestivaError& error)
{
    if (error.code() == RestivaError::Code::Cancelled)
        return;
    // A server whose answers never end serves nothing, however willingly it answers.
    if (error.code() == RestivaError::Code::AnswerTooLarge) {
        ServerReachability::shared().report(false);
        return;
    }
    if (error.code() == RestivaError::Code::TransportFailed ||
        error.code() == RestivaError::Code::InvalidUrl) {
        if (ServerReachability::isUnreachable(error.networkError()))
            ServerReachability::shared().report(false);
        return;
    }
    ServerReachability::shared().report(true);
}

// What the viewer can be told about a failed request.
RequestFailure requestFailureOf(const RestivaError& error)
{
    using Kind = RequestFailure::Kind;
    switch (error.code()) {
    case RestivaError::Code::TransportFailed:
        if (error.networkError() == QNetworkReply::ConnectionRefusedError)
            return {Kind::refused};
        if (error.networkError() == QNetworkReply::TimeoutError)
            return {Kind::timedOut};
        return {Kind::noAnswer};
    case RestivaError::Code::UnacceptableStatusCode:
        return {Kind::serverError, error.statusCode()};
    case RestivaError::Code::DecodingFailed:
    case RestivaError::Code::ResponseSerializationFailed:
    case RestivaError::Code::AnswerTooLarge:
        return {Kind::unreadable};
    default:
        return {Kind::noAnswer};
    }
}

template <typename T>
QCoro::Task<std::optional<T>> optionalOf(QCoro::Task<T> request)
{
    co_return co_await std::move(request);
}

// The number a request's "Limit" asks for; none for a text that is no count.
qsizetype askedFor(const QString& limit)
{
    bool ok = false;
    const qsizetype count = limit.toLongLong(&ok);
    return ok ? std::max<qsizetype>(count, 0) : 0;
}

} // namespace

// The workers all run on the session's thread, one step at a time, so nothing here needs a
// lock. Pages are kept by their start, so that they join in page order whatever order they
// finish in.
struct ServerApiCompat::Paging
{
    // The operation the log names when a page is left out.
    QString operation;
    // What this listing may take, shared with the other listings of its page.
    std::shared_ptr<ListingBudget> budget;
    // Where the listing ends: the server's count, clamped, until an empty page, or a short one
    // the count does not go past, shows where it really ends.
    qint64 end = 0;
    qint64 nextStart = 0;
    // How far apart the pages start: the page asked for, or the server's own smaller one.
    qsizetype stride = 0;
    // The server's count, when it gave one.
    std::optional<qint64> count;
    // What a page shorter than its share left to ask for: its start and how many it may keep.
    std::deque<std::pair<qint64, qsizetype>> gaps;
    std::map<qint64, QList<ORVXMediaModel>> pages;
    // The id of the first answer's first item: a later page that starts with it again shows
    // a server that gives the same answer whatever start it is asked for.
    std::optional<QString> firstId;
    // Items of the first answer taken from the budget, and by the whole listing.
    qint64 firstTaken = 0;
    qint64 taken = 0;
    bool notPaged = false;
    // The server's count is past the cap, or there is none.
    bool countPastCap = false;
    // A short or empty page came: the listing ended before the cap.
    bool endSeen = false;
    // A page failed twice, or the server would give no more than its first page.
    bool partMissing = false;
    // The budget ran out (items, bytes or time) before the listing's end.
    bool outOfBudget = false;
    // Triggered at the deadline: the requests in flight are abandoned.
    std::stop_source stop;

    // The listing ends before `start`: what lies there and past it is not listed.
    void runOut(qint64 start)
    {
        outOfBudget = true;
        end = std::min(end, start);
        stop.request_stop();
    }
    // Whether the page at `start` may still be asked for.
    bool mayAsk(qint64 start)
    {
        if (!outOfBudget && !budget->expired() && budget->itemsLeft() > 0 && budget->takeBytes(0))
            return true;
        runOut(start);
        return false;
    }
};

ServerApiContext ServerApiContext::fromParams(const QMap<QString, QString>& params)
{
    return {valueOf(params, "url").value_or(QString()), valueOf(params, "uid"), valueOf(params, "token"),
            valueOf(params, "version")};
}

ServerApiCompat::ServerApiCompat(Kind kind, ServerApiContext context, std::unique_ptr<IServerApi> service,
                                 std::shared_ptr<QNetworkAccessManager> session)
    : kind_(kind)
    , context_(std::move(context))
    , service_(std::move(service))
    , session_(std::move(session))
{}

ServerApiCompat::~ServerApiCompat() = default;

template <typename T>
void ServerApiCompat::start(Fetch<T> fetch, Completion<T> completion)
{
    startExplained<T>(std::move(fetch),
                      [completion = std::move(completion)](std::optional<T> result, RequestFailure) {
                          if (completion)
                              completion(std::move(result));
                      });
}

template <typename T>
void ServerApiCompat::startExplained(Fetch<T> fetch, ExplainedCompletion<T> completion)
{
    runOnSessionThread(session_, [self = shared_from_this(), fetch = std::move(fetch),
                                  completion = std::move(completion)]() mutable {
        run<T>(std::move(self), std::move(fetch), std::move(completion));
    });
}

template <typename T>
QCoro::Task<> ServerApiCompat::run(std::shared_ptr<ServerApiCompat> self, Fetch<T> fetch,
                                   ExplainedCompletion<T> completion)
{
    std::optional<T> result;
    RequestFailure failure;
    try {
        result = co_await fetch(*self);
        ServerReachability::shared().report(true);
    } catch (const RestivaError& error) {
        failure = requestFailureOf(error);
        // The facade answers nothing; the executor's console lines are the trace, and an
        // answer that could not be read names the member it failed on. Whether the server
        // was there at all is told once, to the viewer, by the reachability state.
        result.reset();
        reportReachability(error);
        if (error.code() == RestivaError::Code::DecodingFailed) {
            const std::optional<QString> member = refusedMember(error.detail());
            ORV_LOG(QStringLiteral("ServerApiCompat"),
                    member ? QStringLiteral(
                                 "An answer was refused: member \"%1\" is missing or of the wrong type")
                                 .arg(*member)
                           : QStringLiteral("An answer was refused: it is not JSON of the expected shape"));
        }
    } catch (...) {
        result.reset();
    }
    if (completion)
        completion(std::move(result), failure);
}

QString ServerApiCompat::imageType() const
{
    return kind_ == Kind::emby ? QStringLiteral("emby") : QString();
}

QString ServerApiCompat::deviceId() const
{
    return kind_ == Kind::emby ? ORVDeviceModule::getDeviceId()
                               : JellyfinService::deviceId(UserDefaults::standard());
}

QString ServerApiCompat::deviceProfile() const
{
    return (kind_ == Kind::emby ? embyProfile() : jellyfinProfile()).value_or(QString());
}

QList<ORVXMediaModel> ServerApiCompat::convert(QList<ORVXEmbyMediaModel> items) const
{
    serverimage::ItemAddresses addresses(context_.url, imageType());
    return convertItems(std::move(items), addresses);
}

PageAddresses ServerApiCompat::pageAddresses(qsizetype maxItems) const
{
    return {context_.url, imageType(), maxItems};
}

PageAddresses ServerApiCompat::pageAddresses(const QString& limit) const
{
    return pageAddresses(askedFor(limit));
}

QCoro::Task<std::optional<QList<ORVXMediaModel>>>
ServerApiCompat::items(QCoro::Task<IServerApi::MediaPage> request)
{
    IServerApi::MediaPage page = co_await std::move(request);
    co_return std::move(page.items);
}

// --- sign-in

QCoro::Task<std::optional<QString>> ServerApiCompat::fetchVersion(std::stop_token stop)
{
    try {
        const ServerPublicInfo info = co_await service_->getPublicInfo(std::move(stop));
        co_return info.version;
    } catch (const RestivaError& error) {
        // An unreachable server would only make the sign-in wait for it a second time.
        if (error.code() == RestivaError::Code::TransportFailed ||
            error.code() == RestivaError::Code::Cancelled || error.code() == RestivaError::Code::InvalidUrl ||
            error.code() == RestivaError::Code::AnswerTooLarge)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ORVXSiteModel>> ServerApiCompat::fetchLogin(Dictionary credentials,
                                                                      std::stop_token stop)
{
    // Emby's routes do not depend on its version.
    std::optional<QString> version;
    if (kind_ == Kind::jellyfin)
        version = co_await fetchVersion(stop);
    LoginParams body{valueOf(credentials, "username").value_or(QString()),
                     valueOf(credentials, "password").value_or(QString())};
    ORVXEmbySiteModel answer = co_await service_->login(std::move(body), std::move(stop));
    const QUrl server(context_.url, QUrl::StrictMode);
    if (server.isValid() && !server.host().isEmpty())
        answer.server = ORVXEmbyEndpointModel::modelWithUrl(server);
    if (answer.user) {
        const bool userImageRoute =
            kind_ == Kind::jellyfin && !ServerApiOperations::isBeforeCurrentJellyfin(version);
        answer.user->buildImageWithUrl(context_.url, imageType(),
                                       userImageRoute ? ORVXEmbyUserEntityModel::PictureRoute::userImage
                                                      : ORVXEmbyUserEntityModel::PictureRoute::belowUser);
    }
    // The answer does not say which kind of server gave it; the session must.
    answer.type =
        SiteModel::rawValue(kind_ == Kind::emby ? SiteModel::SiteType::emby : SiteModel::SiteType::jellyfin);
    ORVXSiteModel session = answer.model();
    session.serverVersion = std::move(version);
    co_return session;
}

void ServerApiCompat::login(const Dictionary& credentials, Completion<ORVXSiteModel> completion)
{
    start<ORVXSiteModel>([credentials](ServerApiCompat& self) { return self.fetchLogin(credentials); },
                         std::move(completion));
}

void ServerApiCompat::signIn(const Dictionary& credentials, SignInCompletion completion, std::stop_token stop)
{
    runOnSessionThread(session_,
                       [self = shared_from_this(), credentials, completion = std::move(completion),
                        stop = std::move(stop)]() { signInTask(self, credentials, completion, stop); });
}

QCoro::Task<> ServerApiCompat::signInTask(std::shared_ptr<ServerApiCompat> self, Dictionary credentials,
                                          SignInCompletion completion, std::stop_token stop)
{
    std::optional<ORVXSiteModel> session;
    std::exception_ptr error;
    try {
        session = co_await self->fetchLogin(std::move(credentials), std::move(stop));
    } catch (...) {
        error = std::current_exception();
    }
    if (completion)
        completion(std::move(session), error);
}

// --- listings

void ServerApiCompat::resume(Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [](ServerApiCompat& self) {
            const GetResumeParams params;
            return self.items(
                self.service_->getResume(self.context_.userId(), params, self.pageAddresses(params.limit)));
        },
        std::move(completion));
}

void ServerApiCompat::recommendations(Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [](ServerApiCompat& self) {
            const GetRecommendationsParams params;
            return self.items(self.service_->getRecommendations(self.context_.userId(), params,
                                                                self.pageAddresses(params.limit)));
        },
        std::move(completion));
}

QCoro::Task<std::optional<QList<ORVXAlbumModel>>> ServerApiCompat::fetchAlbums()
{
    GetAlbumsParams params;
    if (kind_ == Kind::emby)
        params.includeExternalContent = QStringLiteral("false");
    ORVXEmbyPageable<ORVXEmbyAlbumModel> page = co_await service_->getAlbums(context_.userId(), params);
    if (!page.items)
        co_return std::nullopt;
    QList<ORVXAlbumModel> albums;
    albums.reserve(page.items->size());
    for (ORVXEmbyAlbumModel& album : *page.items) {
        album.buildImageWithUrl(context_.url, imageType());
        albums.append(album.model());
    }
    co_return albums;
}

void ServerApiCompat::albums(Completion<QList<ORVXAlbumModel>> completion)
{
    start<QList<ORVXAlbumModel>>([](ServerApiCompat& self) { return self.fetchAlbums(); },
                                 std::move(completion));
}

QCoro::Task<std::optional<QList<ORVXMediaModel>>>
ServerApiCompat::fetchLatest(QString albumId, std::shared_ptr<ListingBudget> budget)
{
    if (budget && budget->spent())
        co_return std::nullopt;
    // A server that sends slowly is not waited for past the page's deadline.
    auto stop = std::make_shared<std::stop_source>();
    if (budget && session_)
        QTimer::singleShot(budget->remaining(), Qt::PreciseTimer, session_.get(),
                           [weak = std::weak_ptr<std::stop_source>(stop), budget] {
                               budget->expire();
                               if (const std::shared_ptr<std::stop_source> stop = weak.lock())
                                   stop->request_stop();
                           });
    const GetAlbumLatestMediasParams params(albumId);
    IServerApi::LeadingMedias latest;
    try {
        latest = co_await service_->getAlbumLatestMedias(context_.userId(), params, stop->get_token());
    } catch (const RestivaError& error) {
        // An answer refused as too large was read up to its bound all the same.
        if (budget && error.code() == RestivaError::Code::AnswerTooLarge)
            budget->takeBytes(TransportExecutor::defaultAnswerLimits.maxBytes);
        throw;
    }
    // The answer read past the byte bound is still kept; the page asks for nothing more.
    if (budget)
        budget->takeBytes(latest.answerBytes);
    // The answer is a bare list: what it holds past the limit is dropped before it is converted.
    const qsizetype asked = askedFor(params.limit);
    if (latest.items.size() > asked)
        latest.items.resize(asked);
    co_return convert(std::move(latest.items));
}

void ServerApiCompat::albumLatestMedias(const QString& albumId, Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [albumId](ServerApiCompat& self) { return self.fetchLatest(albumId, nullptr); },
        std::move(completion));
}

void ServerApiCompat::albumLatestMediasWithin(const QString& albumId, std::shared_ptr<ListingBudget> budget,
                                              Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [albumId, budget](ServerApiCompat& self) { return self.fetchLatest(albumId, budget); },
        std::move(completion));
}

void ServerApiCompat::search(const QString& keyword, Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [keyword](ServerApiCompat& self) {
            const SearchMediaParams params(keyword);
            return self.items(
                self.service_->searchMedia(self.context_.userId(), params, self.pageAddresses(params.limit)));
        },
        std::move(completion));
}

void ServerApiCompat::medias(const Dictionary& query, Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [params = mediasParams(query)](ServerApiCompat& self) {
            return self.items(
                self.service_->getMedias(self.context_.userId(), params, self.pageAddresses(params.limit)));
        },
        std::move(completion));
}

void ServerApiCompat::episodes(const QString& seriesId, const QString& seasonId,
                               Completion<QList<ORVXMediaModel>> completion)
{
    pagedEpisodes(seriesId, seasonId,
                  [completion = std::move(completion)](std::optional<PagedMedias> listed) {
                      if (!completion)
                          return;
                      if (!listed)
                          completion(std::nullopt);
                      else
                          completion(std::move(listed->items));
                  });
}

void ServerApiCompat::pagedEpisodes(const QString& seriesId, const QString& seasonId,
                                    Completion<PagedMedias> completion)
{
    pagedEpisodesWithin(seriesId, seasonId, listingBudget(), std::move(completion));
}

void ServerApiCompat::seasons(const QString& seriesId, Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [seriesId](ServerApiCompat& self) {
            // One more than a page takes, so that the page can tell a series longer than that.
            const qsizetype kept = self.listingLimits().maxSeasons + 1;
            return self.items(self.service_->getSeasonsWithSeriesId(
                seriesId, GetSeasonsParams(self.context_.userId()), self.pageAddresses(kept)));
        },
        std::move(completion));
}

void ServerApiCompat::similarMedias(const QString& id, Completion<QList<ORVXMediaModel>> completion)
{
    start<QList<ORVXMediaModel>>(
        [id](ServerApiCompat& self) {
            const GetSimilarMediasParams params(self.context_.userId());
            return self.items(
                self.service_->getSimilarMediasWithId(id, params, self.pageAddresses(params.limit)));
        },
        std::move(completion));
}

// --- every item of a filter

void ServerApiCompat::allMedias(const Dictionary& query,
                                std::function<void(QList<ORVXMediaModel>)> completion)
{
    pagedMedias(query, [completion = std::move(completion)](PagedMedias listed) {
        if (completion)
            completion(std::move(listed.items));
    });
}

void ServerApiCompat::pagedMedias(const Dictionary& query, std::function<void(PagedMedias)> completion)
{
    start<PagedMedias>(
        [query, budget = listingBudget()](ServerApiCompat& self) { return self.fetchAll(query, budget); },
        [completion = std::move(completion)](std::optional<PagedMedias> result) {
            if (completion)
                completion(std::move(result).value_or(PagedMedias()));
        });
}

void ServerApiCompat::setListingLimits(ListingLimits limits)
{
    std::lock_guard lock(limitsMutex_);
    listingLimits_ = std::move(limits);
}

ListingLimits ServerApiCompat::listingLimits() const
{
    std::lock_guard lock(limitsMutex_);
    return listingLimits_;
}

std::shared_ptr<ListingBudget> ServerApiCompat::listingBudget() const
{
    return std::make_shared<ListingBudget>(listingLimits());
}

std::shared_ptr<ServerApiCompat::Paging>
ServerApiCompat::startPaging(QString operation, std::shared_ptr<ListingBudget> budget) const
{
    auto paging = std::make_shared<Paging>();
    paging->operation = std::move(operation);
    paging->budget = std::move(budget);
    paging->stride = std::max<qsizetype>(paging->budget->limits().pageSize, 1);
    // A server that sends slowly is not waited for past the deadline: what is in flight then
    // is abandoned, and the list keeps the pages read before.
    if (session_)
        QTimer::singleShot(paging->budget->remaining(), session_.get(),
                           [weak = std::weak_ptr<Paging>(paging)] {
                               if (const std::shared_ptr<Paging> paging = weak.lock())
                                   paging->stop.request_stop();
                           });
    return paging;
}

QCoro::Task<std::optional<PagedMedias>> ServerApiCompat::fetchAll(Dictionary query,
                                                                  std::shared_ptr<ListingBudget> budget)
{
    const GetMediasParams pageTemplateParams = pageTemplate(query);
    const std::shared_ptr<Paging> paging =
        startPaging(QStringLiteral("allMedias(_:completionHandler:)"), std::move(budget));
    const qint64 cap = paging->budget->limits().maxItems;
    GetMediasParams count = pageTemplateParams;
    count.limit = QStringLiteral("0");
    count.startIndex = QStringLiteral("0");
    IServerApi::MediaPage counted =
        co_await service_->getMedias(context_.userId(), count, pageAddresses(0), paging->stop.get_token());
    paging->budget->takeBytes(counted.answerBytes);
    if (!counted.totalCount || *counted.totalCount < 1)
        co_return PagedMedias();

    const PageRequest request = [this, pageTemplateParams,
                                 size = paging->stride](qint64 start, qsizetype kept, std::stop_token stop) {
        GetMediasParams page = pageTemplateParams;
        page.startIndex = QString::number(start);
        page.limit = QString::number(size);
        return service_->getMedias(context_.userId(), page, pageAddresses(kept), std::move(stop));
    };
    paging->count = counted.totalCount;
    paging->end = std::min(*counted.totalCount, cap);
    paging->countPastCap = *counted.totalCount > cap;
    std::optional<QList<ORVXMediaModel>> first;
    if (paging->mayAsk(0)) {
        if (std::optional<IServerApi::MediaPage> page =
                co_await fetchPageTwice(*paging, request, 0, paging->budget->itemsLeft()))
            first = std::move(page->items);
    }
    co_return co_await fetchRemainingPages(paging, std::move(first), request);
}

void ServerApiCompat::pagedEpisodesWithin(const QString& seriesId, const QString& seasonId,
                                          std::shared_ptr<ListingBudget> budget,
                                          Completion<PagedMedias> completion)
{
    if (!budget)
        budget = listingBudget();
    start<PagedMedias>([seriesId, seasonId, budget](
                           ServerApiCompat& self) { return self.fetchEpisodes(seriesId, seasonId, budget); },
                       std::move(completion));
}

QCoro::Task<std::optional<PagedMedias>> ServerApiCompat::fetchEpisodes(QString seriesId, QString seasonId,
                                                                       std::shared_ptr<ListingBudget> budget)
{
    const std::shared_ptr<Paging> paging =
        startPaging(QStringLiteral("episodesWithSeriesId(_:seasonId:completionHandler:)"), std::move(budget));
    const qint64 cap = paging->budget->limits().maxItems;
    // A long-running show's season is as long as any listing: one answer for all of it would
    // outgrow what an answer may be.
    const PageRequest request = [this, seriesId, seasonId,
                                 size = paging->stride](qint64 start, qsizetype kept, std::stop_token stop) {
        GetEpisodesParams page(seasonId);
        page.startIndex = QString::number(start);
        page.limit = QString::number(size);
        return service_->getEpisodesWithSeriesId(context_.userId(), seriesId, page, pageAddresses(kept),
                                                 std::move(stop));
    };
    // The page's other lists may have taken all there was: then this one is listed empty, cut.
    if (!paging->mayAsk(0)) {
        PagedMedias listed;
        listed.cutAtCap = true;
        co_return listed;
    }
    std::optional<IServerApi::MediaPage> first =
        co_await fetchPageTwice(*paging, request, 0, paging->budget->itemsLeft());
    if (!first) {
        if (!paging->outOfBudget)
            co_return std::nullopt;
        first.emplace();
        first->items.emplace();
    }
    paging->count = first->totalCount;
    paging->end = std::min(first->totalCount.value_or(cap), cap);
    paging->countPastCap = !first->totalCount || *first->totalCount > cap;
    co_return co_await fetchRemainingPages(paging, std::move(first->items), request);
}

QCoro::Task<PagedMedias> ServerApiCompat::fetchRemainingPages(std::shared_ptr<Paging> paging,
                                                              std::optional<QList<ORVXMediaModel>> first,
                                                              PageRequest request)
{
    const ListingLimits& limits = paging->budget->limits();
    const qsizetype asked = paging->stride;
    // The first answer is read up to the cap, not the page size: a server that does not page
    // sends the whole list in it, and then it is the list. Of a server that does page, only
    // the page asked for is kept.
    if (first) {
        const qsizetype size = first->size();
        if (size < asked) {
            // Fewer than asked while the count promises more: the server pages at its own
            // smaller size, and the next page starts where this one ended.
            if (size > 0 && paging->count && *paging->count > size && !paging->outOfBudget) {
                paging->stride = size;
            } else {
                paging->end = std::min<qint64>(paging->end, size);
                paging->endSeen = true;
            }
        }
        if (!first->isEmpty() && first->constFirst().id && !first->constFirst().id->isEmpty())
            paging->firstId = first->constFirst().id;
    }
    paging->nextStart = paging->stride;
    const qint64 pageCount = (paging->end - paging->nextStart + paging->stride - 1) / paging->stride;
    std::vector<QCoro::Task<>> workers;
    for (qint64 i = 0; i < std::min<qint64>(maxPagesInFlight, pageCount); ++i)
        workers.push_back(fetchPages(paging, request));
    for (QCoro::Task<>& worker : workers)
        co_await worker;

    PagedMedias listed;
    // A later page was asked for because the count (or its absence) promised more; a server
    // that then answers it with its first page again, after a first answer of no more than a
    // page, has more than it gives.
    if (paging->notPaged && first->size() <= paging->stride)
        paging->partMissing = true;
    if (first) {
        if (!paging->notPaged && first->size() > paging->stride) {
            first->resize(paging->stride);
        } else if (paging->notPaged) {
            // The first answer is the list: what it holds past a page is taken now.
            const qint64 more = first->size() - paging->firstTaken;
            const qint64 taken = paging->budget->takeItems(more);
            paging->taken += taken;
            if (taken < more) {
                first->resize(paging->firstTaken + taken);
                paging->outOfBudget = true;
            }
        }
        paging->pages.emplace(0, std::move(*first));
    }
    listed.partMissing = paging->partMissing;
    listed.cutAtCap = paging->outOfBudget || (paging->notPaged ? paging->pages[0].size() >= limits.maxItems
                                                               : paging->countPastCap && !paging->endSeen &&
                                                                     paging->end >= limits.maxItems);
    QSet<QString> listedIds;
    for (auto& [start, page] : paging->pages) {
        // Pages already asked for when a short one ended the listing, or when the server
        // showed it answers every start alike.
        if (start >= paging->end && start > 0)
            continue;
        for (ORVXMediaModel& item : page) {
            if (listed.items.size() >= limits.maxItems)
                break;
            // An item the server listed on two pages is shown once, where it came first. Items
            // without an id cannot be told apart, so each is shown.
            if (item.id && !item.id->isEmpty()) {
                if (listedIds.contains(*item.id))
                    continue;
                listedIds.insert(*item.id);
            }
            listed.items.append(std::move(item));
        }
    }
    // What was taken for pages the join left out goes back to the page's other lists.
    paging->budget->giveBack(paging->taken - listed.items.size());
    if (listed.cutAtCap)
        ORV_LOG(paging->operation, QStringLiteral("The list is cut at %1 items").arg(listed.items.size()));
    co_return listed;
}

QCoro::Task<std::optional<IServerApi::MediaPage>>
ServerApiCompat::fetchPageTwice(Paging& paging, PageRequest request, qint64 start, qsizetype kept)
{
    std::optional<IServerApi::MediaPage> found;
    bool failed = false;
    // One more try for a page that failed: a lost page would silently shorten the list.
    for (int attempt = 0; attempt < 2 && !found && !paging.outOfBudget; ++attempt) {
        failed = false;
        try {
            IServerApi::MediaPage page = co_await request(start, kept, paging.stop.get_token());
            // The page read past the byte bound is still kept; no other is asked for.
            if (!paging.budget->takeBytes(page.answerBytes))
                paging.runOut(start + std::max<qint64>(kept, 1));
            if (page.items)
                found = std::move(page);
            else
                failed = true;
        } catch (const RestivaError& error) {
            failed = true;
            // An answer refused as too large was read up to its bound all the same.
            if (error.code() == RestivaError::Code::AnswerTooLarge &&
                !paging.budget->takeBytes(TransportExecutor::defaultAnswerLimits.maxBytes))
                paging.runOut(start);
        } catch (...) {
            failed = true;
        }
        if (paging.stop.stop_requested() && !found)
            paging.runOut(start);
    }
    if (!found) {
        if (paging.outOfBudget) {
            paging.runOut(start);
        } else if (failed) {
            paging.partMissing = true;
            ORV_LOG(paging.operation,
                    QStringLiteral("The page at %1 failed twice and is left out").arg(start));
        }
        co_return std::nullopt;
    }
    // Of the first answer, only a page is taken now: the rest is the list only when the server
    // turns out not to page, and is taken then.
    const qint64 offered =
        start == 0 ? std::min<qint64>(found->items->size(), paging.stride) : found->items->size();
    const qint64 taken = paging.budget->takeItems(offered);
    paging.taken += taken;
    if (start == 0)
        paging.firstTaken = taken;
    if (taken < offered) {
        found->items->resize(taken);
        paging.runOut(start + taken);
    }
    co_return found;
}

QCoro::Task<> ServerApiCompat::fetchPages(std::shared_ptr<Paging> paging, PageRequest request)
{
    for (;;) {
        qint64 start = 0;
        qsizetype kept = paging->stride;
        if (!paging->gaps.empty()) {
            std::tie(start, kept) = paging->gaps.front();
            paging->gaps.pop_front();
        } else if (paging->nextStart < paging->end) {
            start = paging->nextStart;
            paging->nextStart += paging->stride;
        } else {
            break;
        }
        if (start >= paging->end)
            continue;
        if (!paging->mayAsk(start))
            break;

        std::optional<IServerApi::MediaPage> page = co_await fetchPageTwice(*paging, request, start, kept);
        if (!page)
            continue;
        QList<ORVXMediaModel>& found = *page->items;
        if (!found.isEmpty() && paging->firstId && found.constFirst().id == paging->firstId) {
            // The server answered this start with the first page again: it does not page, and
            // its first answer already held all it will give.
            paging->notPaged = true;
            paging->end = std::min<qint64>(paging->end, paging->stride);
            continue;
        }
        const qint64 received = found.size();
        if (received < kept) {
            // A short page that the count goes past leaves the rest of its share to ask for;
            // an empty one, or one the count does not go past, is the last.
            if (received > 0 && paging->count && start + received < std::min(*paging->count, paging->end)) {
                paging->gaps.emplace_back(start + received, kept - received);
            } else {
                paging->end = std::min(paging->end, start + received);
                paging->endSeen = true;
            }
        }
        paging->pages.emplace(start, std::move(found));
    }
}

// --- playback

QCoro::Task<std::optional<ORVXEmbyPlaybackModel>> ServerApiCompat::fetchPlayback(QString id,
                                                                                 std::stop_token stop)
{
    const GetMediaPlaybackParams params(context_.userId());
    ORVXEmbyPlaybackModel model = co_await service_->getMediaPlayback(
        id, params, playbackRequestBody(params, deviceProfile()), std::move(stop));
    // Jellyfin's stream route reads no key, and a key in an address ends up in the logs of
    // proxies and players; Emby's needs it.
    const ORVXStreamRequest request{id, deviceId(), kind_ == Kind::emby ? context_.token : std::nullopt};
    model.buildSource(context_.url, kind_ == Kind::emby ? QStringLiteral("emby") : QStringLiteral("jellyfin"),
                      request);
    co_return model;
}

void ServerApiCompat::playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion)
{
    start<ORVXEmbyPlaybackModel>([id](ServerApiCompat& self) { return self.fetchPlayback(id); },
                                 std::move(completion));
}

void ServerApiCompat::playbackExplained(
    const QString& id, std::function<void(std::optional<ORVXEmbyPlaybackModel>, RequestFailure)> completion,
    std::stop_token stop)
{
    startExplained<ORVXEmbyPlaybackModel>(
        [id, stop = std::move(stop)](ServerApiCompat& self) { return self.fetchPlayback(id, stop); },
        std::move(completion));
}

QCoro::Task<std::optional<bool>> ServerApiCompat::fetchTrace(ORVXEmbyPlaybackData data, QString state)
{
    AnyValue::Map body;
    try {
        body = toDictionary(data).value_or(AnyValue::Map());
    } catch (...) {
        body = AnyValue::Map();
    }
    co_await service_->tracePlay(state, std::move(body));
    co_return true;
}

void ServerApiCompat::tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                                std::function<void()> completion)
{
    start<bool>([data, state](ServerApiCompat& self) { return self.fetchTrace(data, state); },
                [completion = std::move(completion)](std::optional<bool>) {
                    if (completion)
                        completion();
                });
}

QCoro::Task<std::optional<bool>> ServerApiCompat::fetchStopTranscoding(QString playSessionId)
{
    AnyValue::Map query;
    query.insert_or_assign(QStringLiteral("DeviceId"), AnyValue(deviceId()));
    query.insert_or_assign(QStringLiteral("PlaySessionId"), AnyValue(playSessionId));
    co_await service_->stopActiveEncodings(std::move(query));
    co_return true;
}

void ServerApiCompat::stopTranscoding(const QString& playSessionId, std::function<void()> completion)
{
    start<bool>([playSessionId](ServerApiCompat& self) { return self.fetchStopTranscoding(playSessionId); },
                [completion = std::move(completion)](std::optional<bool>) {
                    if (completion)
                        completion();
                });
}

void ServerApiCompat::mark(const QString& id, bool favorite, Completion<ORVXEmbyUserData> completion)
{
    start<ORVXEmbyUserData>(
        [id, favorite](ServerApiCompat& self) {
            const QString user = self.context_.userId();
            return optionalOf(favorite ? self.service_->markFavorite(user, id)
                                       : self.service_->removeFavorite(user, id));
        },
        std::move(completion));
}

// --- the two kinds

EmbyApiCompat::EmbyApiCompat(const QMap<QString, QString>& params)
    : EmbyApiCompat(ServerApiContext::fromParams(params))
{}

EmbyApiCompat::EmbyApiCompat(const ServerApiContext& context)
    : ServerApiCompat(Kind::emby, context, EmbyService::createClient(context.url, context.uid, context.token),
                      defaultSession())
{}

JellyfinApiCompat::JellyfinApiCompat(const QMap<QString, QString>& params)
    : JellyfinApiCompat(ServerApiContext::fromParams(params))
{}

JellyfinApiCompat::JellyfinApiCompat(const ServerApiContext& context)
    : ServerApiCompat(Kind::jellyfin, context,
                      JellyfinService::createClient(context.url, context.uid, context.token, context.version),
                      defaultSession())
{}

std::shared_ptr<ServerApiCompat> makeServerApiCompat(SiteModel::SiteType kind,
                                                     const QMap<QString, QString>& params)
{
    switch (kind) {
    case SiteModel::SiteType::emby:
        return std::make_shared<EmbyApiCompat>(params);
    case SiteModel::SiteType::jellyfin:
        return std::make_shared<JellyfinApiCompat>(params);
    default:
        return nullptr;
    }
}

} // namespace orvane
