/*
 * Turns a list of media items into one request for outside scores and puts the answer back on
 * them. ratingQuery() writes the ids and types as two texts, a client from createClient() sends
 * them and unwraps the decoded maps, and applyRatings() hands each map to its item. Answer and
 * items are matched by position alone, so the list must keep its order from the first step to the
 * last.
 */
#include "server/RatingService.h"

#include "core/platform/Log.h"
#include "core/storage/UserDefaults.h"
#include "model/ModelJson.h"
#include "restiva/DefaultSession.h"
#include "restiva/ResponseValidation.h"
#include "restiva/TransportExecutor.h"
#include "server/ServerRequestLog.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace orvane {

namespace {

// One map of the answer, read strictly: a value that is not a number, or one beyond the
// single-precision range, fails the call instead of becoming a score (an infinite score
// could never be written to the home cache again).
struct RatingScores
{
    QMap<QString, float> scores;
};

// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// RatingScores; a bare QMap would not lead it here.
void from_json(const nlohmann::ordered_json& json, RatingScores& ratings)
{
    ratings.scores = modeljson::readFloatMap(json, "ratings");
}

QCoro::Task<> logAndIdentify(HttpRequest& request, const InvocationContext&)
{
    log::write(serverlog::requestLine(serverlog::embyPrefix(), request));
    request.headers.add(QStringLiteral("User-Agent"), QStringLiteral("Orvane"));
    co_return;
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

namespace ApiDef {

QCoro::Task<RatingList> RatingApiClient::getRating(QString ids, QString type)
{
    QCoro::Task<QList<RatingScores>> pending =
        call<QList<RatingScores>>(executor, RatingApi::getRating, ids, type);
    const QList<RatingScores> answer = co_await pending;
    RatingList list;
    list.reserve(answer.size());
    for (const RatingScores& ratings : answer)
        list.append(ratings.scores);
    co_return list;
}

} // namespace ApiDef

std::unique_ptr<ApiDef::IRatingApi> RatingService::createClient()
{
    const QString base = UserDefaults::standard().string(baseURLKey).value_or(QString());
    if (!isWebAddress(base))
        return nullptr;
    auto executor = std::make_shared<TransportExecutor>(base, defaultSession());
    executor->addRequestInterceptor(logAndIdentify);
    executor->addResponseInterceptor(serverlog::logResponse(serverlog::embyPrefix()));
    executor->addResponseInterceptor(acceptSuccessfulStatus());
    return std::make_unique<ApiDef::RatingApiClient>(std::move(executor));
}

RatingQuery ratingQuery(const QList<ORVXMediaModel>& items)
{
    QStringList ids;
    QStringList types;
    ids.reserve(items.size());
    types.reserve(items.size());
    for (const ORVXMediaModel& item : items) {
        // An item without an id still takes a place, or the later ones would shift: a "Movie" with
        // id 5 and a series without an id give "5,-1" and "movie,show".
        ids.append(item.id.value_or(QStringLiteral("-1")));
        const bool movie = item.type && item.type->toLower() == QLatin1String("movie");
        types.append(movie ? QStringLiteral("movie") : QStringLiteral("show"));
    }
    return {ids.join(QLatin1Char(',')), types.join(QLatin1Char(','))};
}

void applyRatings(QList<ORVXMediaModel>& items, const ApiDef::RatingList& answer)
{
    // With 3 items and 2 maps only items 0 and 1 are written; an empty map among them still
    // replaces the scores held before.
    const qsizetype count = std::min(items.size(), answer.size());
    for (qsizetype i = 0; i < count; ++i)
        items[i].ratings = answer[i];
}

} // namespace orvane
