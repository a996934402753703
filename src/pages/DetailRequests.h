#pragma once

#include "model/IApiCompat.h"
#include "model/ORVXMediaModel.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

using MediaAnswer = std::optional<QList<ORVXMediaModel>>;

// The facade registered now, looked up for every load; none without a current site.
std::shared_ptr<IApiCompat> currentDetailFacade();

// The detail and season pages' requests. Each answers the list or nothing. An empty id is
// not sent and answers nothing: in the request path an empty segment reaches another
// endpoint of the server.
QFuture<MediaAnswer> requestSeasons(const std::shared_ptr<IApiCompat>& facade, const QString& seriesId);
QFuture<MediaAnswer> requestEpisodes(const std::shared_ptr<IApiCompat>& facade, const QString& seriesId,
                                     const QString& seasonId);
// The season's episodes and whether the list came whole; nothing as requestEpisodes.
QFuture<std::optional<PagedMedias>> requestPagedEpisodes(const std::shared_ptr<IApiCompat>& facade,
                                                         const QString& seriesId, const QString& seasonId);
// The same, drawing on `budget` together with the page's other lists.
QFuture<std::optional<PagedMedias>> requestPagedEpisodesWithin(const std::shared_ptr<IApiCompat>& facade,
                                                               const QString& seriesId,
                                                               const QString& seasonId,
                                                               std::shared_ptr<ListingBudget> budget);
QFuture<MediaAnswer> requestSimilarMedias(const std::shared_ptr<IApiCompat>& facade, const QString& id);

// How the pages play an item; tests record instead.
using VideoLauncher = std::function<void(const ORVXMediaModel&)>;

// Through `launcher` when there is one, else through the shared media launcher.
void launchVideo(const VideoLauncher& launcher, const ORVXMediaModel& media);

} // namespace orvane
