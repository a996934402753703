#pragma once

#include "model/ORVXMediaModel.h"
#include "restiva/ApiExecutor.h"
#include "restiva/ApiOperation.h"
#include "server/RatingList.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace orvane {

namespace ApiDef {

// The outside ratings of many items in one request.
class IRatingApi
{
public:
    virtual ~IRatingApi() = default;

    // `ids` and `type` are comma-separated, one entry per item in the same order (see
    // ratingQuery()). Fails with the executor's error unchanged.
    virtual QCoro::Task<RatingList> getRating(QString ids, QString type) = 0;

protected:
    IRatingApi() = default;
    IRatingApi(const IRatingApi&) = default;
    IRatingApi& operator=(const IRatingApi&) = default;
};

struct RatingApi
{
    static inline const ApiOperation<2> getRating{
        QStringLiteral("getRating"),
        {MethodMetadata(QStringLiteral("GET"), {QStringLiteral("/")})},
        {{QStringLiteral("ids"), ParamAnnotation::query(QStringLiteral("tmdb_id"))},
         {QStringLiteral("type"), ParamAnnotation::query(QStringLiteral("type"))}}};
};

// Runs the rating call through `executor`; copies share the executor.
class RatingApiClient final : public IRatingApi
{
public:
    explicit RatingApiClient(std::shared_ptr<ApiExecutor> executor)
        : executor(std::move(executor))
    {}

    std::shared_ptr<ApiExecutor> executor;

    QCoro::Task<RatingList> getRating(QString ids, QString type) override;
};

} // namespace ApiDef

class RatingService
{
public:
    // The preference holding the rating service's base address; there is no built-in one.
    static inline const QString baseURLKey = QStringLiteral("app.rating.base-url");

    // A client bound to the configured address, with request and answer logging, a
    // User-Agent header and refusal of non-2xx answers; nothing when no http(s) address is
    // configured. Does no network work. Calls start on the thread of defaultSession().
    static std::unique_ptr<ApiDef::IRatingApi> createClient();

    RatingService() = delete;
};

// The two arguments of getRating for `items`, by position.
struct RatingQuery
{
    // Each item's id, "-1" for an item without one, joined with ",".
    QString ids;
    // "movie" for an item whose type is "movie" in any case, "show" for every other item.
    QString types;
};

RatingQuery ratingQuery(const QList<ORVXMediaModel>& items);

// Gives the i-th item the i-th map as its ratings. Items beyond the end of the answer keep
// the ratings they had; maps beyond the end of `items` are ignored.
void applyRatings(QList<ORVXMediaModel>& items, const ApiDef::RatingList& answer);

} // namespace orvane
