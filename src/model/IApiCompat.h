#pragma once

#include "core/registry/BeanProxy.h"
#include "model/ListingBudget.h"
#include "model/ORVXAlbumModel.h"
#include "model/ORVXMediaModel.h"
#include "model/ORVXSiteModel.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace orvane {

// Records of the media-server client, defined next to its facades.
struct ORVXEmbyPlaybackModel;
struct ORVXEmbyPlaybackData;
struct ORVXEmbyUserData;

// Why a request ended without an answer, as far as the client can tell.
struct RequestFailure
{
    enum class Kind
    {
        // Nothing more is known.
        noAnswer,
        // The server's address took no connection.
        refused,
        // No answer within the request's time-out.
        timedOut,
        // The server answered with an error status.
        serverError,
        // An answer came that is not what was asked for.
        unreadable,
    };
    Kind kind = Kind::noAnswer;
    // The status of a serverError; 0 otherwise.
    int status = 0;
};

// A list the client joined from many pages, and what kept it from being whole.
struct PagedMedias
{
    QList<ORVXMediaModel> items;
    // The server had more items than the client keeps of one list; the rest are not listed.
    bool cutAtCap = false;
    // Items are missing from the list: a page failed twice, or the server answered a later
    // page with its first one again after a first answer no longer than a page.
    bool partMissing = false;

    // The line the list's page shows under its title when the list is not whole; empty when
    // it is.
    QString notice() const;
};

// The media-server facade: the one way the rest of the program talks to the current site's
// server. SiteManager registers the current site's facade in the service registry under
// this interface; callers look it up there for each use.
//
// Every operation returns at once and later calls its completion exactly once, with the
// answer already converted into the common records, or with nothing when anything failed.
// The completion may run on a worker thread: callers that touch the interface hop to the GUI
// thread themselves.
class IApiCompat
{
public:
    template <class T>
    using Completion = std::function<void(std::optional<T>)>;
    using Dictionary = QMap<QString, QString>;

    virtual ~IApiCompat() = default;

    // "username" and "password".
    virtual void login(const Dictionary& credentials, Completion<ORVXSiteModel> completion) = 0;
    virtual void resume(Completion<QList<ORVXMediaModel>> completion) = 0;
    virtual void recommendations(Completion<QList<ORVXMediaModel>> completion) = 0;
    virtual void albums(Completion<QList<ORVXAlbumModel>> completion) = 0;
    virtual void albumLatestMedias(const QString& albumId, Completion<QList<ORVXMediaModel>> completion) = 0;
    virtual void search(const QString& keyword, Completion<QList<ORVXMediaModel>> completion) = 0;
    // One page of items matching the query ("type", "Filters", "ParentId", "StartIndex",
    // "IncludeItemTypes", "PersonIds").
    virtual void medias(const Dictionary& query, Completion<QList<ORVXMediaModel>> completion) = 0;
    // Every item matching the query, in page order; never nothing (an empty list instead).
    virtual void allMedias(const Dictionary& query,
                           std::function<void(QList<ORVXMediaModel>)> completion) = 0;
    virtual void episodes(const QString& seriesId, const QString& seasonId,
                          Completion<QList<ORVXMediaModel>> completion) = 0;
    virtual void seasons(const QString& seriesId, Completion<QList<ORVXMediaModel>> completion) = 0;
    // allMedias() and episodes() that also say whether the list came whole. A facade that
    // joins no pages answers as its allMedias() and episodes() do, always whole.
    virtual void pagedMedias(const Dictionary& query, std::function<void(PagedMedias)> completion)
    {
        allMedias(query, [completion = std::move(completion)](QList<ORVXMediaModel> items) {
            if (completion)
                completion(PagedMedias{.items = std::move(items)});
        });
    }
    virtual void pagedEpisodes(const QString& seriesId, const QString& seasonId,
                               Completion<PagedMedias> completion)
    {
        episodes(seriesId, seasonId,
                 [completion = std::move(completion)](std::optional<QList<ORVXMediaModel>> items) {
                     if (!completion)
                         return;
                     if (!items)
                         completion(std::nullopt);
                     else
                         completion(PagedMedias{.items = std::move(*items)});
                 });
    }
    // A budget of the limits this facade lists within, for a page that joins several lists.
    virtual std::shared_ptr<ListingBudget> listingBudget() const { return std::make_shared<ListingBudget>(); }
    // pagedEpisodes() drawing on `budget` together with the other lists of one page. A facade
    // that joins no pages answers as its pagedEpisodes() does.
    virtual void pagedEpisodesWithin(const QString& seriesId, const QString& seasonId,
                                     std::shared_ptr<ListingBudget> budget,
                                     Completion<PagedMedias> completion)
    {
        Q_UNUSED(budget);
        pagedEpisodes(seriesId, seasonId, std::move(completion));
    }
    // albumLatestMedias() drawing on `budget` with the other requests of one page: not asked
    // once the budget's bytes or time are spent, and abandoned at its deadline. A facade that
    // reads no answers of its own answers as its albumLatestMedias() does.
    virtual void albumLatestMediasWithin(const QString& albumId, std::shared_ptr<ListingBudget> budget,
                                         Completion<QList<ORVXMediaModel>> completion)
    {
        Q_UNUSED(budget);
        albumLatestMedias(albumId, std::move(completion));
    }
    virtual void similarMedias(const QString& id, Completion<QList<ORVXMediaModel>> completion) = 0;
    virtual void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) = 0;
    // The completion takes no value: it runs once whether or not the report went through.
    virtual void tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                           std::function<void()> completion) = 0;
    virtual void mark(const QString& id, bool favorite, Completion<ORVXEmbyUserData> completion) = 0;
    // Ends the server's transcoding job of a play session of this device. The completion
    // takes no value and runs once either way. A facade whose server never transcodes has
    // nothing to end.
    virtual void stopTranscoding(const QString& playSessionId, std::function<void()> completion)
    {
        Q_UNUSED(playSessionId);
        if (completion)
            completion();
    }

protected:
    IApiCompat() = default;
    IApiCompat(const IApiCompat&) = default;
    IApiCompat& operator=(const IApiCompat&) = default;
};

// A facade that can say why a request for playback information got no answer, and that lets
// its caller give the request up. The play launcher asks a facade for it and uses playback()
// on one that does not offer it.
class IExplainedPlayback
{
public:
    virtual ~IExplainedPlayback() = default;
    // A stop requested on `stop` aborts the request: the connection closes at once and the
    // completion still runs, with nothing.
    virtual void
    playbackExplained(const QString& id,
                      std::function<void(std::optional<ORVXEmbyPlaybackModel>, RequestFailure)> completion,
                      std::stop_token stop) = 0;

protected:
    IExplainedPlayback() = default;
    IExplainedPlayback(const IExplainedPlayback&) = default;
    IExplainedPlayback& operator=(const IExplainedPlayback&) = default;
};

// What the registry hands out if two facades are ever registered at once. SiteManager never
// lets that happen: each call would be answered once per facade.
class IApiCompatProxy final : public BeanProxyOf<IApiCompat>
{
public:
    void login(const Dictionary& credentials, Completion<ORVXSiteModel> completion) override
    {
        forward(&IApiCompat::login, credentials, completion);
    }
    void resume(Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::resume, completion);
    }
    void recommendations(Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::recommendations, completion);
    }
    void albums(Completion<QList<ORVXAlbumModel>> completion) override
    {
        forward(&IApiCompat::albums, completion);
    }
    void albumLatestMedias(const QString& albumId, Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::albumLatestMedias, albumId, completion);
    }
    void search(const QString& keyword, Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::search, keyword, completion);
    }
    void medias(const Dictionary& query, Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::medias, query, completion);
    }
    void allMedias(const Dictionary& query, std::function<void(QList<ORVXMediaModel>)> completion) override
    {
        forward(&IApiCompat::allMedias, query, completion);
    }
    void episodes(const QString& seriesId, const QString& seasonId,
                  Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::episodes, seriesId, seasonId, completion);
    }
    void seasons(const QString& seriesId, Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::seasons, seriesId, completion);
    }
    void pagedMedias(const Dictionary& query, std::function<void(PagedMedias)> completion) override
    {
        forward(&IApiCompat::pagedMedias, query, completion);
    }
    void pagedEpisodes(const QString& seriesId, const QString& seasonId,
                       Completion<PagedMedias> completion) override
    {
        forward(&IApiCompat::pagedEpisodes, seriesId, seasonId, completion);
    }
    void pagedEpisodesWithin(const QString& seriesId, const QString& seasonId,
                             std::shared_ptr<ListingBudget> budget,
                             Completion<PagedMedias> completion) override
    {
        forward(&IApiCompat::pagedEpisodesWithin, seriesId, seasonId, budget, completion);
    }
    void albumLatestMediasWithin(const QString& albumId, std::shared_ptr<ListingBudget> budget,
                                 Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::albumLatestMediasWithin, albumId, budget, completion);
    }
    void similarMedias(const QString& id, Completion<QList<ORVXMediaModel>> completion) override
    {
        forward(&IApiCompat::similarMedias, id, completion);
    }
    void playback(const QString& id, Completion<ORVXEmbyPlaybackModel> completion) override
    {
        forward(&IApiCompat::playback, id, completion);
    }
    void tracePlay(const ORVXEmbyPlaybackData& data, const QString& state,
                   std::function<void()> completion) override
    {
        forward(&IApiCompat::tracePlay, data, state, completion);
    }
    void mark(const QString& id, bool favorite, Completion<ORVXEmbyUserData> completion) override
    {
        forward(&IApiCompat::mark, id, favorite, completion);
    }
    void stopTranscoding(const QString& playSessionId, std::function<void()> completion) override
    {
        forward(&IApiCompat::stopTranscoding, playSessionId, completion);
    }
};
ORV_BEAN_PROXY(IApiCompat, IApiCompatProxy)

} // namespace orvane
