/*
 * Presents the facade's callback requests as futures for the detail and season pages, and starts
 * playback for them. Each request checks its facade and ids, then hands facadeAnswer() a lambda
 * that starts the call with the completion it is given. A refused request returns a future that is
 * already finished and holds no value, so callers treat it like any other answer.
 */
#include "pages/DetailRequests.h"

#include "core/registry/BeanContainer.h"
#include "player/MobileVideoPlayerHelper.h"
#include "shell/FacadeAnswer.h"

namespace orvane {

namespace {

using MediaList = QList<ORVXMediaModel>;

// An optional without a value, which differs from an empty list: the first means no answer, the
// second an answer with no items.
QFuture<MediaAnswer> nothing()
{
    return QtFuture::makeReadyFuture(MediaAnswer());
}

} // namespace

std::shared_ptr<IApiCompat> currentDetailFacade()
{
    // May be null, which the request functions accept. A caller that keeps the pointer stays with
    // the same facade even if another is registered meanwhile.
    return BeanContainer::shared().getBean<IApiCompat>();
}

QFuture<MediaAnswer> requestSeasons(const std::shared_ptr<IApiCompat>& facade, const QString& seriesId)
{
    if (!facade || seriesId.isEmpty())
        return nothing();
    // The lambda refers to this function's parameters, so it has to run before the function
    // returns; only `done` may be kept for later.
    return facadeAnswer<MediaList>(
        [&](IApiCompat::Completion<MediaList> done) { facade->seasons(seriesId, std::move(done)); });
}

QFuture<MediaAnswer> requestEpisodes(const std::shared_ptr<IApiCompat>& facade, const QString& seriesId,
                                     const QString& seasonId)
{
    if (!facade || seriesId.isEmpty() || seasonId.isEmpty())
        return nothing();
    return facadeAnswer<MediaList>([&](IApiCompat::Completion<MediaList> done) {
        facade->episodes(seriesId, seasonId, std::move(done));
    });
}

QFuture<std::optional<PagedMedias>> requestPagedEpisodes(const std::shared_ptr<IApiCompat>& facade,
                                                         const QString& seriesId, const QString& seasonId)
{
    // nothing() yields a MediaAnswer, so the paged requests build their own empty result.
    if (!facade || seriesId.isEmpty() || seasonId.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<PagedMedias>());
    return facadeAnswer<PagedMedias>([&](IApiCompat::Completion<PagedMedias> done) {
        facade->pagedEpisodes(seriesId, seasonId, std::move(done));
    });
}

QFuture<std::optional<PagedMedias>> requestPagedEpisodesWithin(const std::shared_ptr<IApiCompat>& facade,
                                                               const QString& seriesId,
                                                               const QString& seasonId,
                                                               std::shared_ptr<ListingBudget> budget)
{
    if (!facade || seriesId.isEmpty() || seasonId.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<PagedMedias>());
    return facadeAnswer<PagedMedias>([&](IApiCompat::Completion<PagedMedias> done) {
        // `budget` is moved out of the parameter, so the lambda can run only once with it. The
        // caller's own pointer still shares the same budget.
        facade->pagedEpisodesWithin(seriesId, seasonId, std::move(budget), std::move(done));
    });
}

QFuture<MediaAnswer> requestSimilarMedias(const std::shared_ptr<IApiCompat>& facade, const QString& id)
{
    if (!facade || id.isEmpty())
        return nothing();
    return facadeAnswer<MediaList>(
        [&](IApiCompat::Completion<MediaList> done) { facade->similarMedias(id, std::move(done)); });
}

void launchVideo(const VideoLauncher& launcher, const ORVXMediaModel& media)
{
    // Calling an empty std::function would throw, so an unset launcher has to take the other
    // branch.
    if (launcher)
        launcher(media);
    else
        MobileVideoPlayerHelper::shared().openVideo(media);
}

} // namespace orvane
