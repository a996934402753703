/*
 * Declares a sample API as data and implements it with a thin client. The records at the top
 * convert to and from JSON through to_json and from_json, which nlohmann::json finds by
 * argument-dependent lookup, so they must stay in the same namespace as their types. SampleApi
 * holds one ApiOperation per call with its markers and parameter roles. SampleApiClient passes the
 * matching constant, its executor and the arguments to `call`, and the template argument there
 * names the result type. Arguments carry no names at that point, so their order must follow the
 * declared parameters.
 */
#pragma once

// A small declared interface in the style the server clients use, covering every marker
// and every argument role. The tests run it through a recording executor and over HTTP.

#include "restiva/ApiOperation.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

struct Credentials
{
    std::string name;
    std::string secret;
    // Field-by-field equality lets tests compare decoded or recorded values directly.
    bool operator==(const Credentials&) const = default;
};

inline void to_json(nlohmann::ordered_json& json, const Credentials& value)
{
    // A braced list of pairs that each start with a string becomes an object, and ordered_json
    // keeps the written order: {"Name":"ann","Secret":"pw"}.
    json = {{"Name", value.name}, {"Secret", value.secret}};
}

inline void from_json(const nlohmann::ordered_json& json, Credentials& value)
{
    // at() throws when the key is missing, so an incomplete answer fails the decode instead of
    // leaving an empty field.
    json.at("Name").get_to(value.name);
    json.at("Secret").get_to(value.secret);
}

struct Item
{
    std::string id;
    std::string title;
    bool operator==(const Item&) const = default;
};

inline void to_json(nlohmann::ordered_json& json, const Item& value)
{
    json = {{"Id", value.id}, {"Title", value.title}};
}

inline void from_json(const nlohmann::ordered_json& json, Item& value)
{
    // Both keys are required, but extra keys in the JSON are ignored.
    json.at("Id").get_to(value.id);
    json.at("Title").get_to(value.title);
}

struct Page
{
    std::vector<Item> items;
    // Read from the answer and not compared with items.size(), so a page may report more records
    // than it carries.
    int total = 0;
    bool operator==(const Page&) const = default;
};

inline void to_json(nlohmann::ordered_json& json, const Page& value)
{
    // The vector is converted element by element through Item's to_json.
    json = {{"Items", value.items}, {"TotalRecordCount", value.total}};
}

inline void from_json(const nlohmann::ordered_json& json, Page& value)
{
    // An empty array is valid and gives an empty vector; a missing "Items" key throws.
    json.at("Items").get_to(value.items);
    json.at("TotalRecordCount").get_to(value.total);
}

// Query records travel as text; absent fields are left out of their JSON.
struct EpisodeQuery
{
    std::optional<std::string> seasonId;
    // Not optional, so it is written to the JSON even when the caller leaves it at this default.
    std::string fields = "Overview,PrimaryImageAspectRatio";
    std::optional<std::string> startIndex;
    bool operator==(const EpisodeQuery&) const = default;
};

inline void to_json(nlohmann::ordered_json& json, const EpisodeQuery& value)
{
    // Starts from an empty object, dropping whatever json held before. With seasonId "x" and no
    // startIndex the result has just SeasonId and Fields, in that order.
    json = nlohmann::ordered_json::object();
    if (value.seasonId)
        json["SeasonId"] = *value.seasonId;
    json["Fields"] = value.fields;
    if (value.startIndex)
        json["StartIndex"] = *value.startIndex;
}

inline void from_json(const nlohmann::ordered_json& json, EpisodeQuery& value)
{
    // An absent key leaves the member as it was, which is empty for a fresh record. A key that is
    // present but null throws, because null does not convert to std::string.
    if (json.contains("SeasonId"))
        value.seasonId = json.at("SeasonId").get<std::string>();
    json.at("Fields").get_to(value.fields);
    if (json.contains("StartIndex"))
        value.startIndex = json.at("StartIndex").get<std::string>();
}

// The declaration: every operation as data.
struct SampleApi
{
    // Being static inline, these constants can be defined in a header that several sources
    // include.
    static inline const ApiOperation login{
        "login",
        {{"POST", {"/Users/login"}}, {"StaticHeader", {"Content-Type", "application/json; charset=UTF-8"}}},
        {{"body", ParamAnnotation::body()}}};
    // The name given to path() matches the placeholder in the route.
    static inline const ApiOperation getShelves{
        "getShelves", {{"GET", {"/Users/{userId}/Views"}}}, {{"userId", ParamAnnotation::path("userId")}}};
    // The constant's name is shorter than the operation name, and the operation name is what the
    // executor sees. Parameters follow the method's argument order, so userId comes first although
    // only seriesId appears in the route.
    static inline const ApiOperation getEpisodes{"getEpisodesWithSeriesId",
                                                 {{"GET", {"/Shows/{seriesId}/Episodes"}}},
                                                 {{"userId", ParamAnnotation::query("UserId")},
                                                  {"seriesId", ParamAnnotation::path("seriesId")},
                                                  {"params", ParamAnnotation::queryMap()}}};
    static inline const ApiOperation report{
        "report",
        {{"POST", {"/Sessions/Playing/{state}"}},
         {"StaticHeader", {"Content-Type", "application/json"}},
         {"StaticHeader", {"reqformat", "json"}}},
        {{"state", ParamAnnotation::path("state")}, {"body", ParamAnnotation::body()}}};
    // The route marks its placeholder with a colon here, with braces in the operations above and
    // with a dollar sign in rename, so the sample covers three spellings.
    static inline const ApiOperation uploadArtwork{"uploadArtwork",
                                                   {{"POST", {"/Items/:itemId/Images"}}, {"Multipart"}},
                                                   {{"itemId", ParamAnnotation::path("itemId")},
                                                    {"image", ParamAnnotation::part("image")},
                                                    {"caption", ParamAnnotation::body()}}};
    static inline const ApiOperation rename{"rename",
                                            {{"PUT", {"/Items/$itemId"}}, {"FormUrlEncoded"}},
                                            {{"itemId", ParamAnnotation::path("itemId")},
                                             {"requestId", ParamAnnotation::header("X-Request-Id")},
                                             {"name", ParamAnnotation::body()}}};
    // The 20 on "limit" is the default that travels with the record. ISampleApi::search repeats it
    // as a C++ default argument, and the two must be changed together.
    static inline const ApiOperation search{"search",
                                            {{"GET", {"/Search"}}},
                                            {{"term", ParamAnnotation::query("q")},
                                             {"limit", ParamAnnotation::query("limit"), AnyValue(20)},
                                             {"trace", ParamAnnotation::none()},
                                             {"hint", ParamAnnotation::custom("Hint", {"x"})}}};
    // Without a parameter list, a call records an empty parameter vector.
    static inline const ApiOperation ping{"ping", {{"GET", {"/System/Ping"}}}};
};

// The interface the client implements.
class ISampleApi
{
public:
    virtual ~ISampleApi() = default;
    virtual QCoro::Task<Credentials> login(Credentials body) = 0;
    virtual QCoro::Task<Page> getShelves(QString userId) = 0;
    virtual QCoro::Task<Page> getEpisodesWithSeriesId(QString userId, QString seriesId,
                                                      EpisodeQuery params) = 0;
    // The optional result lets a null answer count as success with no value.
    virtual QCoro::Task<std::optional<std::string>> report(QString state, AnyValue::Map body) = 0;
    virtual QCoro::Task<Item> uploadArtwork(QString itemId, QByteArray image, QString caption) = 0;
    virtual QCoro::Task<Item> rename(QString itemId, QString requestId, QString name) = 0;
    // The defaults exist only on the interface. The override declares none, so leaving arguments
    // out works through an ISampleApi reference but not on a SampleApiClient directly.
    virtual QCoro::Task<std::vector<Item>> search(QString term, int limit = 20, bool trace = false,
                                                  QString hint = {}) = 0;
    virtual QCoro::Task<std::string> ping() = 0;
};

// The client: its only field is the executor, and each operation is one call of `call`.
struct SampleApiClient final : ISampleApi
{
    // Shared, so a test can hold the same executor and change its answer between calls.
    std::shared_ptr<ApiExecutor> executor;

    // The parameter hides the field of the same name: in the initialiser the outer name is the
    // field and the inner one the parameter.
    explicit SampleApiClient(std::shared_ptr<ApiExecutor> executor)
        : executor(std::move(executor))
    {}

    QCoro::Task<Credentials> login(Credentials body) override
    {
        // The method is not a coroutine itself; it returns the task from `call`, and a failure
        // reaches whoever awaits that task.
        return call<Credentials>(executor, SampleApi::login, body);
    }
    QCoro::Task<Page> getShelves(QString userId) override
    {
        return call<Page>(executor, SampleApi::getShelves, userId);
    }
    QCoro::Task<Page> getEpisodesWithSeriesId(QString userId, QString seriesId, EpisodeQuery params) override
    {
        return call<Page>(executor, SampleApi::getEpisodes, userId, seriesId, params);
    }
    QCoro::Task<std::optional<std::string>> report(QString state, AnyValue::Map body) override
    {
        return call<std::optional<std::string>>(executor, SampleApi::report, state, body);
    }
    QCoro::Task<Item> uploadArtwork(QString itemId, QByteArray image, QString caption) override
    {
        return call<Item>(executor, SampleApi::uploadArtwork, itemId, image, caption);
    }
    QCoro::Task<Item> rename(QString itemId, QString requestId, QString name) override
    {
        return call<Item>(executor, SampleApi::rename, itemId, requestId, name);
    }
    QCoro::Task<std::vector<Item>> search(QString term, int limit, bool trace, QString hint) override
    {
        // All four arguments are passed on, including those the caller left at their defaults, so
        // the record has four parameters either way.
        return call<std::vector<Item>>(executor, SampleApi::search, term, limit, trace, hint);
    }
    QCoro::Task<std::string> ping() override { return call<std::string>(executor, SampleApi::ping); }
};

} // namespace orvane::test
