#pragma once

#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyPageable.h"
#include "model/ORVXEmbySiteModel.h"
#include "model/ORVXEmbyUserData.h"
#include "restiva/AnyValue.h"
#include "restiva/ApiExecutor.h"
#include "server/EmbyApiDef.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/ServerApiOperations.h"
#include "server/ServerPublicInfo.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace orvane {

// Whose picture addresses the items of a page get when they are converted: the server's
// address and its kind's path prefix (see serverimage::ItemAddresses); and how many of the
// page's items are read at most, all when not given (a server may answer with more than the
// request's limit).
struct PageAddresses
{
    QString server;
    QString prefix;
    std::optional<qsizetype> maxItems = std::nullopt;
};

// The media-server calls, each yielding the decoded answer or failing with the executor's
// error, unchanged. Pages of items arrive converted to the common records, each item as it is
// read, while its texts are still in the cache.
class IServerApi
{
public:
    using MediaPage = ConvertedMediaPage;
    // A bare list's leading items and the size of the answer they were read from.
    struct LeadingMedias
    {
        QList<ORVXEmbyMediaModel> items;
        qint64 answerBytes = 0;
    };

    virtual ~IServerApi() = default;

    // Asks nothing of the user: answered before sign-in. Both sign-in calls end (their
    // requests aborted) when `stop` is triggered.
    virtual QCoro::Task<ServerPublicInfo> getPublicInfo(std::stop_token stop) = 0;
    virtual QCoro::Task<ORVXEmbySiteModel> login(EmbyApiDef::LoginParams body, std::stop_token stop) = 0;
    virtual QCoro::Task<ORVXEmbyPageable<ORVXEmbyAlbumModel>>
    getAlbums(QString userId, EmbyApiDef::GetAlbumsParams params) = 0;
    virtual QCoro::Task<ORVXEmbyUserData> markFavorite(QString userId, QString itemId) = 0;
    virtual QCoro::Task<ORVXEmbyUserData> removeFavorite(QString userId, QString itemId) = 0;
    virtual QCoro::Task<MediaPage> getResume(QString userId, EmbyApiDef::GetResumeParams params,
                                             PageAddresses addresses) = 0;
    // The two listings that are read a page at a time end (their requests aborted) when
    // `stop` is triggered.
    virtual QCoro::Task<MediaPage> getMedias(QString userId, EmbyApiDef::GetMediasParams params,
                                             PageAddresses addresses, std::stop_token stop = {}) = 0;
    virtual QCoro::Task<MediaPage> searchMedia(QString userId, EmbyApiDef::SearchMediaParams params,
                                               PageAddresses addresses) = 0;
    // Ends, its request aborted, when `stop` is triggered.
    virtual QCoro::Task<LeadingMedias> getAlbumLatestMedias(QString userId,
                                                            EmbyApiDef::GetAlbumLatestMediasParams params,
                                                            std::stop_token stop = {}) = 0;
    virtual QCoro::Task<MediaPage> getSeasonsWithSeriesId(QString seriesId,
                                                          EmbyApiDef::GetSeasonsParams params,
                                                          PageAddresses addresses) = 0;
    virtual QCoro::Task<MediaPage> getEpisodesWithSeriesId(QString userId, QString seriesId,
                                                           EmbyApiDef::GetEpisodesParams params,
                                                           PageAddresses addresses,
                                                           std::stop_token stop = {}) = 0;
    virtual QCoro::Task<MediaPage> getSimilarMediasWithId(QString itemId,
                                                          EmbyApiDef::GetSimilarMediasParams params,
                                                          PageAddresses addresses) = 0;
    virtual QCoro::Task<MediaPage> getRecommendations(QString userId,
                                                      EmbyApiDef::GetRecommendationsParams params,
                                                      PageAddresses addresses) = 0;
    // `body` is the JSON text of the playback-information request (the device profile and
    // the request's values), sent as it is. A stop requested on `stop` aborts the request.
    virtual QCoro::Task<ORVXEmbyPlaybackModel> getMediaPlayback(QString itemId,
                                                                EmbyApiDef::GetMediaPlaybackParams params,
                                                                QString body, std::stop_token stop = {}) = 0;
    // `state` is empty for the start report (sent to "/Sessions/Playing"), then "Progress"
    // and "Stopped" (sent below it).
    virtual QCoro::Task<std::optional<std::string>> tracePlay(QString state, AnyValue::Map body) = 0;
    // `query` names the device and the play session ("DeviceId", "PlaySessionId").
    virtual QCoro::Task<std::optional<std::string>> stopActiveEncodings(AnyValue::Map query) = 0;

protected:
    IServerApi() = default;
    IServerApi(const IServerApi&) = default;
    IServerApi& operator=(const IServerApi&) = default;
};

// Runs the calls of one server kind through `executor`; copies share the executor.
class ServerApiClient : public IServerApi
{
public:
    std::shared_ptr<ApiExecutor> executor;

    QCoro::Task<ServerPublicInfo> getPublicInfo(std::stop_token stop) override;
    QCoro::Task<ORVXEmbySiteModel> login(EmbyApiDef::LoginParams body, std::stop_token stop) override;
    QCoro::Task<ORVXEmbyPageable<ORVXEmbyAlbumModel>> getAlbums(QString userId,
                                                                EmbyApiDef::GetAlbumsParams params) override;
    QCoro::Task<ORVXEmbyUserData> markFavorite(QString userId, QString itemId) override;
    QCoro::Task<ORVXEmbyUserData> removeFavorite(QString userId, QString itemId) override;
    QCoro::Task<MediaPage> getResume(QString userId, EmbyApiDef::GetResumeParams params,
                                     PageAddresses addresses) override;
    QCoro::Task<MediaPage> getMedias(QString userId, EmbyApiDef::GetMediasParams params,
                                     PageAddresses addresses, std::stop_token stop = {}) override;
    QCoro::Task<MediaPage> searchMedia(QString userId, EmbyApiDef::SearchMediaParams params,
                                       PageAddresses addresses) override;
    QCoro::Task<LeadingMedias> getAlbumLatestMedias(QString userId,
                                                    EmbyApiDef::GetAlbumLatestMediasParams params,
                                                    std::stop_token stop = {}) override;
    QCoro::Task<MediaPage> getSeasonsWithSeriesId(QString seriesId, EmbyApiDef::GetSeasonsParams params,
                                                  PageAddresses addresses) override;
    QCoro::Task<MediaPage> getEpisodesWithSeriesId(QString userId, QString seriesId,
                                                   EmbyApiDef::GetEpisodesParams params,
                                                   PageAddresses addresses,
                                                   std::stop_token stop = {}) override;
    QCoro::Task<MediaPage> getSimilarMediasWithId(QString itemId, EmbyApiDef::GetSimilarMediasParams params,
                                                  PageAddresses addresses) override;
    QCoro::Task<MediaPage> getRecommendations(QString userId, EmbyApiDef::GetRecommendationsParams params,
                                              PageAddresses addresses) override;
    QCoro::Task<ORVXEmbyPlaybackModel> getMediaPlayback(QString itemId,
                                                        EmbyApiDef::GetMediaPlaybackParams params,
                                                        QString body, std::stop_token stop = {}) override;
    QCoro::Task<std::optional<std::string>> tracePlay(QString state, AnyValue::Map body) override;
    QCoro::Task<std::optional<std::string>> stopActiveEncodings(AnyValue::Map query) override;

protected:
    ServerApiClient(std::shared_ptr<ApiExecutor> executor, const ServerApiOperations& operations)
        : executor(std::move(executor))
        , m_operations(&operations)
    {}

private:
    const ServerApiOperations* m_operations;
};

namespace EmbyApiDef {

using IEmbyApi = IServerApi;

// `executor`'s base address is the server's with its "/emby" (EmbyService::baseAddress).
class EmbyApiClient final : public ServerApiClient
{
public:
    explicit EmbyApiClient(std::shared_ptr<ApiExecutor> executor)
        : ServerApiClient(std::move(executor), ServerApiOperations::emby())
    {}
};

} // namespace EmbyApiDef

namespace JellyfinApiDef {

// The queries are the same records for both kinds.
using EmbyApiDef::GetAlbumLatestMediasParams;
using EmbyApiDef::GetAlbumsParams;
using EmbyApiDef::GetEpisodesParams;
using EmbyApiDef::GetMediaPlaybackParams;
using EmbyApiDef::GetMediasParams;
using EmbyApiDef::GetRecommendationsParams;
using EmbyApiDef::GetResumeParams;
using EmbyApiDef::GetSeasonsParams;
using EmbyApiDef::GetSimilarMediasParams;
using EmbyApiDef::LoginParams;
using EmbyApiDef::SearchMediaParams;
using IJellyfinApi = IServerApi;

// `routes` is ServerApiOperations::jellyfinCurrent() or, for a server before 10.9, jellyfin().
class JellyfinApiClient final : public ServerApiClient
{
public:
    explicit JellyfinApiClient(std::shared_ptr<ApiExecutor> executor,
                               const ServerApiOperations& routes = ServerApiOperations::jellyfinCurrent())
        : ServerApiClient(std::move(executor), routes)
    {}
};

} // namespace JellyfinApiDef

} // namespace orvane
