/*
 * Checks what a client call turns into before any request is sent. The first test runs a table of
 * calls through SampleApiClient into a RecordingExecutor, then compares the recorded context and
 * parameters with records written out by hand rather than read from SampleApi. The second test
 * follows the way back, from answer bytes to a decoded result or from a stored exception to the
 * caller. The third builds InvocationContext directly and needs neither client nor executor. Calls
 * go through await, so a call has finished, or thrown, before its record is examined.
 */
#include "Await.h"
#include "Printers.h"
#include "RecordingExecutor.h"
#include "SampleApi.h"

#include "restiva/RestivaError.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <typeindex>

using namespace orvane;
using namespace orvane::test;

namespace {

struct ExpectedParameter
{
    // Compared with the key in the declaration, which can differ from the name sent: the first
    // search argument has key "term" but query name "q".
    QString key;
    AnyValue value;
    // Checked apart from the value, because it must be the declared C++ type. std::type_index has
    // no default constructor, so each entry has to name one.
    std::type_index valueType;
    ParamAnnotation annotation;
    // Empty means the declaration gives no default, which is not the same as a default holding a
    // null value.
    std::optional<AnyValue> defaultValue;
};

struct Row
{
    const char* label;
    // Takes the interface, so the call goes through the virtual methods. Each lambda awaits its
    // task, so the recording is complete when it returns.
    std::function<void(ISampleApi&)> invoke;
    QString methodName;
    // Also selects the canned answer in the loop below, so a row with a new result type may need a
    // new answer there.
    std::type_index returnType;
    // Compared as a vector, so order and repeats count: the "report" row expects its two
    // StaticHeader markers separately and in this order.
    std::vector<MethodMetadata> metadata;
    std::vector<ExpectedParameter> parameters;
};

} // namespace

// Each client operation hands the executor exactly the declared records: the markers in
// written order, one parameter per argument in order with its declared type, role and
// default, and the operation's name and result type.
TEST(DeclaredCall, ClientsBuildTheDeclaredRecords)
{
    // Declared before the table because one lambda captures it by reference and the expected
    // parameter is built from the same map.
    AnyValue::Map reportBody{{"PositionTicks", 42}, {"IsPaused", false}};
    const Row rows[] = {
        {"record body and a fixed header",
         [](ISampleApi& api) {
             await(api.login({"ann", "pw"}));
         },
         "login",
         typeid(Credentials),
         {{"POST", {"/Users/login"}}, {"StaticHeader", {"Content-Type", "application/json; charset=UTF-8"}}},
         {{"body", Credentials{"ann", "pw"}, typeid(Credentials), ParamAnnotation::body(), std::nullopt}}},
        {"path argument",
         [](ISampleApi& api) { await(api.getShelves("u1")); },
         "getShelves",
         typeid(Page),
         {{"GET", {"/Users/{userId}/Views"}}},
         {{"userId", QString("u1"), typeid(QString), ParamAnnotation::path("userId"), std::nullopt}}},
        {"query, path and query map",
         [](ISampleApi& api) {
             // The expected role is spelled custom("QueryMap", {}) while the declaration uses
             // queryMap(), so this row also holds the two to be equal.
             await(api.getEpisodesWithSeriesId(
                 "u1", "s9", EpisodeQuery{"x", "Overview,PrimaryImageAspectRatio", std::nullopt}));
         },
         "getEpisodesWithSeriesId",
         typeid(Page),
         {{"GET", {"/Shows/{seriesId}/Episodes"}}},
         {{"userId", QString("u1"), typeid(QString), ParamAnnotation::query("UserId"), std::nullopt},
          {"seriesId", QString("s9"), typeid(QString), ParamAnnotation::path("seriesId"), std::nullopt},
          {"params", EpisodeQuery{"x", "Overview,PrimaryImageAspectRatio", std::nullopt},
           typeid(EpisodeQuery), ParamAnnotation::custom("QueryMap", {}), std::nullopt}}},
        {"dictionary body and an optional result",
         [&](ISampleApi& api) { await(api.report("Progress", reportBody)); },
         "report",
         typeid(std::optional<std::string>),
         {{"POST", {"/Sessions/Playing/{state}"}},
          {"StaticHeader", {"Content-Type", "application/json"}},
          {"StaticHeader", {"reqformat", "json"}}},
         {{"state", QString("Progress"), typeid(QString), ParamAnnotation::path("state"), std::nullopt},
          {"body", reportBody, typeid(AnyValue::Map), ParamAnnotation::body(), std::nullopt}}},
        {"multipart with a part and a text field",
         [](ISampleApi& api) { await(api.uploadArtwork("i7", QByteArray("\x89PNG", 4), "cover")); },
         "uploadArtwork",
         typeid(Item),
         {{"POST", {"/Items/:itemId/Images"}}, {"Multipart", {}}},
         {{"itemId", QString("i7"), typeid(QString), ParamAnnotation::path("itemId"), std::nullopt},
          {"image", QByteArray("\x89PNG", 4), typeid(QByteArray), ParamAnnotation::part("image"),
           std::nullopt},
          {"caption", QString("cover"), typeid(QString), ParamAnnotation::body(), std::nullopt}}},
        {"form body and a header argument",
         [](ISampleApi& api) { await(api.rename("i7", "r-1", "New")); },
         "rename",
         typeid(Item),
         {{"PUT", {"/Items/$itemId"}}, {"FormUrlEncoded"}},
         {{"itemId", QString("i7"), typeid(QString), ParamAnnotation::path("itemId"), std::nullopt},
          {"requestId", QString("r-1"), typeid(QString), ParamAnnotation::header("X-Request-Id"),
           std::nullopt},
          {"name", QString("New"), typeid(QString), ParamAnnotation::body(), std::nullopt}}},
        // The declared default travels along but is never what is sent.
        {"defaults, unmarked and custom arguments",
         [](ISampleApi& api) { await(api.search("dune", 5, true, "h")); },
         "search",
         typeid(std::vector<Item>),
         {{"GET", {"/Search"}}},
         {{"term", QString("dune"), typeid(QString), ParamAnnotation::query("q"), std::nullopt},
          {"limit", 5, typeid(int), ParamAnnotation::query("limit"), AnyValue(20)},
          {"trace", true, typeid(bool), ParamAnnotation::none(), std::nullopt},
          {"hint", QString("h"), typeid(QString), ParamAnnotation::custom("Hint", {"x"}), std::nullopt}}},
        {"no arguments",
         [](ISampleApi& api) { await(api.ping()); },
         "ping",
         typeid(std::string),
         {{"GET", {"/System/Ping"}}},
         {}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A new executor for each row keeps the call count below at one and carries no answer over
        // from the row before.
        auto executor = std::make_shared<RecordingExecutor>();
        // An answer every result type of the table can read.
        executor->answer = row.returnType == typeid(Page)          ? R"({"Items":[],"TotalRecordCount":0})"
                           : row.returnType == typeid(Item)        ? R"({"Id":"i","Title":"t"})"
                           : row.returnType == typeid(Credentials) ? R"({"Name":"n","Secret":"s"})"
                           : row.returnType == typeid(std::vector<Item>) ? "[]"
                           : row.returnType == typeid(std::string)       ? R"("pong")"
                                                                         : "null";
        // The client shares ownership of the executor, and the test keeps its own pointer to set
        // the answer and read the calls.
        SampleApiClient client(executor);
        // An answer that does not decode throws out of await here, before any record is compared.
        row.invoke(client);

        // Asserted rather than expected, because front() on an empty vector is undefined.
        ASSERT_EQ(executor->calls.size(), 1u);
        const auto& call = executor->calls.front();
        EXPECT_EQ(call.context.methodName(), row.methodName);
        EXPECT_EQ(call.context.returnType(), row.returnType);
        EXPECT_EQ(call.context.metadata(), row.metadata);
        // Stops the test on a length mismatch, since the loop indexes both vectors with the same
        // i.
        ASSERT_EQ(call.parameters.size(), row.parameters.size());
        for (std::size_t i = 0; i < row.parameters.size(); ++i) {
            const ExpectedParameter& expected = row.parameters[i];
            const AnyApiParameter& actual = call.parameters[i];
            SCOPED_TRACE(expected.key.toStdString());
            EXPECT_EQ(actual.key(), expected.key);
            EXPECT_EQ(actual.value(), expected.value);
            EXPECT_EQ(actual.valueType(), expected.valueType);
            EXPECT_EQ(actual.annotation(), expected.annotation);
            // In the search row the value is 5 and the default is 20, so a default that replaced
            // the argument, or got lost, shows up in one of these checks.
            EXPECT_EQ(actual.defaultValue(), expected.defaultValue);
        }
    }
}

// The client yields the executor's answer as decoded and passes its failure on unchanged.
TEST(DeclaredCall, ClientYieldsTheAnswerAndPassesFailuresOn)
{
    // One executor serves the whole test. Its failure takes precedence over its answer and is not
    // cleared, so the successful calls have to come first.
    auto executor = std::make_shared<RecordingExecutor>();
    SampleApiClient client(executor);

    executor->answer = R"({"Items":[{"Id":"a","Title":"A"}],"TotalRecordCount":1})";
    EXPECT_EQ(await(client.getShelves("u")), (Page{{{"a", "A"}}, 1}));

    executor->answer = "null";
    // A JSON null decodes to an empty optional. The empty state and empty map show that the client
    // passes such arguments on without rejecting them.
    EXPECT_EQ(await(client.report("", {})), std::nullopt);

    executor->failure = std::make_exception_ptr(RestivaError(RestivaError::Code::InvalidUrl, "x y"));
    // Caught by hand because the code and the message are both examined, which EXPECT_THROW alone
    // would not allow.
    try {
        await(client.getShelves("u"));
        // Reached only if await returns normally. FAIL leaves the function without throwing, so
        // the catch below does not see it.
        FAIL() << "the failure was swallowed";
    } catch (const RestivaError& error) {
        EXPECT_EQ(error.code(), RestivaError::Code::InvalidUrl);
        EXPECT_EQ(error.localizedDescription(), "URL is not valid: x y");
    }

    // A type unrelated to RestivaError: if the client wrapped or converted foreign exceptions, the
    // EXPECT_THROW below would fail.
    struct Custom : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };
    executor->failure = std::make_exception_ptr(Custom("interceptor said no"));
    EXPECT_THROW(await(client.ping()), Custom);
}

// Pins how httpInfo() picks a verb: it skips other markers, takes the first verb in written order
// and matches letter case exactly. With GET /a before POST /b the result is GET /a; a lone DELETE
// gives an empty path; "get" and "Post" give no result.
TEST(DeclaredCall, HttpInfoReportsTheFirstVerbMarker)
{
    using Info = InvocationContext::HttpInfo;
    struct InfoRow
    {
        const char* label;
        std::vector<MethodMetadata> metadata;
        std::optional<Info> expected;
    };
    const InfoRow rows[] = {
        {"two verbs: the first", {{"GET", {"/a"}}, {"POST", {"/b"}}}, Info{"GET", "/a"}},
        {"PATCH counts", {{"StaticHeader", {"A", "1"}}, {"PATCH", {"/p"}}}, Info{"PATCH", "/p"}},
        {"verb without a path", {{"DELETE"}}, Info{"DELETE", ""}},
        {"letter case matters", {{"get", {"/a"}}, {"Post", {"/b"}}}, std::nullopt},
        {"no verb", {{"Multipart"}}, std::nullopt},
    };
    for (const InfoRow& row : rows) {
        SCOPED_TRACE(row.label);
        // The name and result type are only fillers here; the rows differ in their metadata alone.
        const InvocationContext context("op", typeid(int), row.metadata);
        EXPECT_EQ(context.httpInfo(), row.expected);
    }
}
