/*
 * Sends the media-server calls through the shared executor and chooses how each answer is decoded.
 * The routes come from the operation table the client was built with, so the same methods serve
 * Emby and Jellyfin. Plain records go through call(); item lists go through callDecoded() with a
 * decoder made for that one request, which carries its own copy of the item bound and, for pages,
 * of the picture addresses.
 */
#include "server/ServerApiClient.h"

namespace orvane {

using namespace EmbyApiDef;

namespace {

// A page's items read and converted in one pass, on the thread that decodes the answer; an
// answer the fast reader leaves to the tree reader is read as any other answer, then
// converted, so the records and the error are those of reading then converting.
ResultDecoder convertedPages(PageAddresses addresses)
{
    return ResultDecoder::from<IServerApi::MediaPage>(
        [addresses = std::move(addresses)](const QByteArray& bytes) {
            serverimage::ItemAddresses made(addresses.server, addresses.prefix);
            // No value means the fast reader passed on the answer, not that the page is empty. The
            // same bytes are then parsed again from the start, under the same item bound.
            std::optional<ConvertedMediaPage> page = readConvertedAnswer(bytes, made, addresses.maxItems);
            if (!page)
                page = convertPage(decodeJsonTree<ORVXEmbyPageable<ORVXEmbyMediaModel>>(bytes), made,
                                   addresses.maxItems);
            // Set after either reader and counting the whole answer, even when the bound kept few
            // items or none: ServerApiCompat charges these bytes to its listing budget.
            page->answerBytes = bytes.size();
            return std::move(*page);
        });
}

// The first `maxItems` items of a bare list: a server that sends far more than asked costs the
// reading of what was asked, not of the whole answer.
ResultDecoder leadingItems(qsizetype maxItems)
{
    return ResultDecoder::from<IServerApi::LeadingMedias>([maxItems](const QByteArray& bytes) {
        IServerApi::LeadingMedias read{.items = {}, .answerBytes = bytes.size()};
        if (std::optional<QList<ORVXEmbyMediaModel>> items = readLeadingItems(bytes, maxItems)) {
            read.items = std::move(*items);
            return read;
        }
        read.items = decodeJsonTree<QList<ORVXEmbyMediaModel>>(bytes);
        // The check matters because resize() also grows a list: with a bound of 3, 5 items are cut
        // to 3, but 2 must stay 2 and not gain a blank one.
        if (read.items.size() > maxItems)
            read.items.resize(maxItems);
        return read;
    });
}

// The number a request's "Limit" asks for; none for a text that is no count.
qsizetype askedCount(const QString& limit)
{
    bool ok = false;
    const qsizetype count = limit.toLongLong(&ok);
    // "20" gives 20, while "-5" and "many" both give 0, which keeps no items; it does not mean
    // unbounded.
    return ok ? std::max<qsizetype>(count, 0) : 0;
}

} // namespace

QCoro::Task<ServerPublicInfo> ServerApiClient::getPublicInfo(std::stop_token stop)
{
    // Like the other methods here, this is a plain function and not a coroutine: it returns the
    // task call() makes. Its parameters end when it returns, so the task must not refer to them.
    return call<ServerPublicInfo>(std::move(stop), executor, m_operations->publicInfo);
}

QCoro::Task<ORVXEmbySiteModel> ServerApiClient::login(LoginParams body, std::stop_token stop)
{
    return call<ORVXEmbySiteModel>(std::move(stop), executor, m_operations->login, body);
}

QCoro::Task<ORVXEmbyPageable<ORVXEmbyAlbumModel>> ServerApiClient::getAlbums(QString userId,
                                                                             GetAlbumsParams params)
{
    // Albums stay the server's own records; ServerApiCompat::fetchAlbums() adds their picture
    // addresses and converts them.
    return call<ORVXEmbyPageable<ORVXEmbyAlbumModel>>(executor, m_operations->getAlbums, userId, params);
}

QCoro::Task<ORVXEmbyUserData> ServerApiClient::markFavorite(QString userId, QString itemId)
{
    return call<ORVXEmbyUserData>(executor, m_operations->markFavorite, userId, itemId);
}

QCoro::Task<ORVXEmbyUserData> ServerApiClient::removeFavorite(QString userId, QString itemId)
{
    return call<ORVXEmbyUserData>(executor, m_operations->removeFavorite, userId, itemId);
}

QCoro::Task<IServerApi::MediaPage> ServerApiClient::getResume(QString userId, GetResumeParams params,
                                                              PageAddresses addresses)
{
    return callDecoded<MediaPage>(executor, convertedPages(std::move(addresses)), m_operations->getResume,
                                  userId, params);
}

QCoro::Task<IServerApi::MediaPage> ServerApiClient::getMedias(QString userId, GetMediasParams params,
                                                              PageAddresses addresses, std::stop_token stop)
{
    // The limit in params is what the server is asked for, while the bound in addresses is what is
    // read of its answer. They may differ: for a first page ServerApiCompat passes all its budget
    // has left as the bound, so a server that ignores the limit can still deliver its whole list.
    return callDecoded<MediaPage>(std::move(stop), executor, convertedPages(std::move(addresses)),
                                  m_operations->getMedias, userId, params);
}

QCoro::Task<IServerApi::MediaPage> ServerApiClient::searchMedia(QString userId, SearchMediaParams params,
                                                                PageAddresses addresses)
{
    return callDecoded<MediaPage>(executor, convertedPages(std::move(addresses)), m_operations->searchMedia,
                                  userId, params);
}

QCoro::Task<IServerApi::LeadingMedias>
ServerApiClient::getAlbumLatestMedias(QString userId, GetAlbumLatestMediasParams params, std::stop_token stop)
{
    // This call takes no PageAddresses, so the bound comes from the request's own limit, and the
    // items are left for ServerApiCompat::fetchLatest() to convert.
    const qsizetype asked = askedCount(params.limit);
    return callDecoded<LeadingMedias>(std::move(stop), executor, leadingItems(asked),
                                      m_operations->getAlbumLatestMedias, userId, params);
}

QCoro::Task<IServerApi::MediaPage>
ServerApiClient::getSeasonsWithSeriesId(QString seriesId, GetSeasonsParams params, PageAddresses addresses)
{
    // No user argument goes with the operation; ServerApiCompat puts the user id into params
    // instead.
    return callDecoded<MediaPage>(executor, convertedPages(std::move(addresses)),
                                  m_operations->getSeasonsWithSeriesId, seriesId, params);
}

QCoro::Task<IServerApi::MediaPage> ServerApiClient::getEpisodesWithSeriesId(QString userId, QString seriesId,
                                                                            GetEpisodesParams params,
                                                                            PageAddresses addresses,
                                                                            std::stop_token stop)
{
    // Both ids are QString, so swapping them would still compile: the user comes first, then the
    // series.
    return callDecoded<MediaPage>(std::move(stop), executor, convertedPages(std::move(addresses)),
                                  m_operations->getEpisodesWithSeriesId, userId, seriesId, params);
}

QCoro::Task<IServerApi::MediaPage> ServerApiClient::getSimilarMediasWithId(QString itemId,
                                                                           GetSimilarMediasParams params,
                                                                           PageAddresses addresses)
{
    return callDecoded<MediaPage>(executor, convertedPages(std::move(addresses)),
                                  m_operations->getSimilarMediasWithId, itemId, params);
}

QCoro::Task<IServerApi::MediaPage>
ServerApiClient::getRecommendations(QString userId, GetRecommendationsParams params, PageAddresses addresses)
{
    return callDecoded<MediaPage>(executor, convertedPages(std::move(addresses)),
                                  m_operations->getRecommendations, userId, params);
}

QCoro::Task<ORVXEmbyPlaybackModel> ServerApiClient::getMediaPlayback(QString itemId,
                                                                     GetMediaPlaybackParams params,
                                                                     QString body, std::stop_token stop)
{
    return call<ORVXEmbyPlaybackModel>(std::move(stop), executor, m_operations->getMediaPlayback, itemId,
                                       params, body);
}

QCoro::Task<std::optional<std::string>> ServerApiClient::tracePlay(QString state, AnyValue::Map body)
{
    // The start report has no state to add to the address, so it uses an operation that takes the
    // body alone. ServerApiCompat::fetchTrace() drops the text either report yields; only a
    // failure makes a difference to it.
    if (state.isEmpty())
        return call<std::optional<std::string>>(executor, m_operations->reportStart, body);
    return call<std::optional<std::string>>(executor, m_operations->tracePlay, state, body);
}

QCoro::Task<std::optional<std::string>> ServerApiClient::stopActiveEncodings(AnyValue::Map query)
{
    // The map goes out as the caller filled it, with no check here that both names are present;
    // ServerApiCompat::fetchStopTranscoding() sets them.
    return call<std::optional<std::string>>(executor, m_operations->stopActiveEncodings, query);
}

} // namespace orvane
