// Declared calls over real HTTP against a local fixture server that records every request
// as it arrived on the socket.

#include "Await.h"
#include "Printers.h"
#include "SampleApi.h"
#include "support/EndlessServer.h"
#include "support/FixtureHttpServer.h"
#include "support/Gzipped.h"
#include "support/PeakMemory.h"

#include "restiva/MultipartFormData.h"
#include "restiva/RestivaError.h"
#include "restiva/TransportExecutor.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QThread>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

using namespace orvane;
using namespace orvane::test;
using Json = nlohmann::ordered_json;

namespace {

// The value keeps its static type V inside ApiParameter before it is wrapped. The tests rely on
// that: a QByteArray part becomes a file field, while a text part is dropped.
template <typename V>
AnyApiParameter param(const QString& key, const V& value, ParamAnnotation annotation)
{
    return ApiParameter<V>(key, value, std::move(annotation));
}

// A string literal fits both overloads equally well, and then the non-template one is chosen.
// Without it V would be deduced as a char array. The text is read as UTF-8, which the row with
// non-ASCII keys and values needs.
AnyApiParameter param(const QString& key, const char* value, ParamAnnotation annotation)
{
    return ApiParameter<QString>(key, QString::fromUtf8(value), std::move(annotation));
}

// A type with no JSON form at all.
struct Handle
{
    int fd = 0;
};

// Opens once and stays open; a handler waiting on it returns when it opens.
class Gate
{
public:
    // Opening here releases handlers that still wait when a test ends early, for example at a
    // failed ASSERT before its own open().
    ~Gate() { open(); }
    void open()
    {
        // A second set_value() on a promise throws, and a test that opens the gate itself is
        // followed by the destructor opening it again. The once flag makes the later call do
        // nothing.
        std::call_once(opened_, [this] { promise_.set_value(); });
    }
    // Several handlers may wait at the same time. A shared future allows that and also returns at
    // once for a handler that arrives after the opening.
    void wait() const { future_.wait(); }

private:
    std::promise<void> promise_;
    // Built from promise_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::shared_future<void> future_ = promise_.get_future().share();
    std::once_flag opened_;
};

class WireCall : public ::testing::Test
{
protected:
    using Response = FixtureHttpServer::Response;

    // The manager is created anew for each test, on the thread that runs the test. As a QObject it
    // belongs to that thread, which the test that calls from another thread depends on.
    void SetUp() override { session = std::make_shared<QNetworkAccessManager>(); }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }

    std::shared_ptr<TransportExecutor> executor(const QString& suffix = {})
    {
        return std::make_shared<TransportExecutor>(base() + suffix, session);
    }

    // Useful where the request is what is checked: no path has to be registered, so a request with
    // a wrong target is still answered and then shows up in the comparison. The handler copies
    // body and status because it runs after this function has returned.
    void answerAnyPath(int status, const QByteArray& body)
    {
        server.setFallback([=](const FixtureHttpServer::Request&) { return Response::json(body, status); });
    }

    // The answer comes only once `gate` opens.
    void answerWhenOpen(const QByteArray& path, const QByteArray& body)
    {
        // The body is copied, but the gate is reached through the fixture, so the handler must not
        // outlive it. It blocks inside gate.wait(), which holds the request unanswered for as long
        // as the test wants.
        server.on("GET", path, [this, body](const FixtureHttpServer::Request&) {
            gate.wait();
            return Response::json(body);
        });
    }

    // T is used twice, as the type to decode and as the type named in the context, so the two
    // cannot differ. The call is awaited before returning, hence a target on the caller's stack is
    // enough, and whatever the call throws comes out here.
    template <typename T = Json>
    T run(TransportExecutor& target, std::vector<MethodMetadata> metadata,
          std::vector<AnyApiParameter> parameters, std::stop_token stop = {})
    {
        return await(target.execute<T>(InvocationContext("op", typeid(T), std::move(metadata)),
                                       std::move(parameters), std::move(stop)));
    }

    // Returns the error so that a test can look at its code, text and network error. Only
    // RestivaError is caught; another exception type passes through, which is why tests with their
    // own exception types use run() and EXPECT_THROW.
    template <typename T = Json>
    RestivaError failure(TransportExecutor& target, std::vector<MethodMetadata> metadata,
                         std::vector<AnyApiParameter> parameters, std::stop_token stop = {})
    {
        try {
            run<T>(target, std::move(metadata), std::move(parameters), std::move(stop));
        } catch (const RestivaError& error) {
            return error;
        }
        ADD_FAILURE() << "the call did not fail";
        return RestivaError(RestivaError::Code::EncodingFailed, "none");
    }

    FixtureHttpServer server;
    // Declared after the server, so it opens before the server waits for its connections.
    Gate gate;
    // Declared last and so released first, before the gate opens and the server goes away.
    // Executors hold their own reference to it.
    std::shared_ptr<QNetworkAccessManager> session;
};

} // namespace

// What reaches the socket for each arrangement of markers and parameters.
TEST_F(WireCall, RequestsOnTheWire)
{
    // One call and the request it must produce. The suffix goes behind the server's base URL, and
    // target is the path with its query exactly as sent, percent-encoding included.
    struct Row
    {
        const char* label;
        QString baseSuffix;
        std::vector<MethodMetadata> metadata;
        std::vector<AnyApiParameter> parameters;
        QByteArray method;
        QByteArray target;
        std::optional<QByteArray> body;        // nothing: no body at all
        std::optional<QByteArray> contentType; // nothing: no Content-Type header
    };
    // The third field is absent, so as a query map this gives only Fields=F and SeasonId=x.
    const EpisodeQuery partial{"x", "F", std::nullopt};
    // Query and form keys come out sorted while list elements keep their order: ids {3, 1} gives
    // ids%5B%5D=3&ids%5B%5D=1, behind filter and flag. Booleans become 1 and 0 there but stay true
    // in JSON. The parameter name "body" is special with the body marker: its value is sent alone,
    // so "more" is dropped, and a Content-Type is present only if a fixed header sets it. Under
    // another name, such as "payload", a map is merged with its neighbours, giving IsPaused, Name,
    // PositionTicks and then extra.
    const Row rows[] = {
        // Base URL and path are joined as they are.
        {"slash on both sides", "/api/", {{"GET", {"/a"}}}, {}, "GET", "/api//a", std::nullopt, std::nullopt},
        {"slash on neither side",
         "/api",
         {{"GET", {"items"}}},
         {},
         "GET",
         "/apiitems",
         std::nullopt,
         std::nullopt},
        {"every placeholder form of one key",
         "",
         {{"GET", {"/:id/{id}/$id"}}},
         {param("id", "7", ParamAnnotation::path("id"))},
         "GET",
         "/7/7/7",
         std::nullopt,
         std::nullopt},
        {"a key only fills its whole name",
         "",
         {{"GET", {"/:id/:idx/$id_2/{id}"}}},
         {param("id", "7", ParamAnnotation::path("id"))},
         "GET",
         "/7/:idx/$id_2/7",
         std::nullopt,
         std::nullopt},
        {"a path value stays one segment",
         "",
         {{"GET", {"/Items/{id}/Images"}}},
         {param("id", "a/b?c#d e..", ParamAnnotation::path("id"))},
         "GET",
         "/Items/a%2Fb%3Fc%23d%20e../Images",
         std::nullopt,
         std::nullopt},
        {"ordinary ids are unchanged",
         "",
         {{"GET", {"/Users/{userId}/Items/{itemId}"}}},
         {param("userId", "3f2a-9B_c.d~e", ParamAnnotation::path("userId")),
          param("itemId", 1234, ParamAnnotation::path("itemId"))},
         "GET",
         "/Users/3f2a-9B_c.d~e/Items/1234",
         std::nullopt,
         std::nullopt},
        {"an empty path value leaves an empty segment",
         "",
         {{"POST", {"/Sessions/Playing/{state}"}}},
         {param("state", "", ParamAnnotation::path("state"))},
         "POST",
         "/Sessions/Playing/",
         "{}",
         "application/json"},
        {"the last verb marker wins; PATCH is ignored",
         "",
         {{"GET", {"/first"}}, {"POST", {"/second"}}, {"PATCH", {"/third"}}},
         {},
         "POST",
         "/second",
         "{}",
         "application/json"},
        {"GET merges query and body parameters, the body winning",
         "",
         {{"GET", {"/q"}}},
         {param("a", 1, ParamAnnotation::query("a")), param("z", "last", ParamAnnotation::query("z")),
          param("a", 2, ParamAnnotation::body()), param("m", "mid", ParamAnnotation::body())},
         "GET",
         "/q?a=2&m=mid&z=last",
         std::nullopt,
         std::nullopt},
        {"GET appends to the URL's own query",
         "/base?k=v",
         {{"GET", {""}}},
         {param("b", "1", ParamAnnotation::query("b"))},
         "GET",
         "/base?k=v&b=1",
         std::nullopt,
         std::nullopt},
        {"lists, nested maps, Booleans and escaping",
         "",
         {{"GET", {"/enc"}}},
         {param("ids", std::vector<int>{3, 1}, ParamAnnotation::query("ids")),
          param("filter", AnyValue::Map{{"name", "x y"}, {"on", true}, {"tags", QStringList{"a", "b"}}},
                ParamAnnotation::query("filter")),
          param("flag", false, ParamAnnotation::query("flag")),
          param("odd", ":#[]@!$&'()*+,;=\"", ParamAnnotation::query("odd")),
          param("keep", "-._~/?", ParamAnnotation::query("keep")),
          param("ratio", 2.5, ParamAnnotation::query("ratio")),
          param("\u00e9", "\u00fc\u2603", ParamAnnotation::query("\u00e9"))},
         "GET",
         "/enc?filter%5Bname%5D=x%20y&filter%5Bon%5D=1&filter%5Btags%5D%5B%5D=a&filter%5Btags%5D%5B%5D=b"
         "&flag=0&ids%5B%5D=3&ids%5B%5D=1&keep=-._~/?"
         "&odd=%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%22&ratio=2.5&%C3%A9=%C3%BC%E2%98%83",
         std::nullopt,
         std::nullopt},
        {"a query map record leaves out absent fields; one with no JSON form adds nothing",
         "",
         {{"GET", {"/Shows/{seriesId}/Episodes"}}},
         {param("userId", "u1", ParamAnnotation::query("UserId")),
          param("seriesId", "s9", ParamAnnotation::path("seriesId")),
          param("params", partial, ParamAnnotation::queryMap()),
          param("handle", Handle{}, ParamAnnotation::queryMap()),
          param("other", AnyValue::Map{{"Skip", 1}}, ParamAnnotation::custom("Other"))},
         "GET",
         "/Shows/s9/Episodes?Fields=F&SeasonId=x&UserId=u1",
         std::nullopt,
         std::nullopt},
        {"POST without body parameters sends an empty JSON object",
         "",
         {{"POST", {"/p"}}},
         {param("ignored", "x", ParamAnnotation::none())},
         "POST",
         "/p",
         "{}",
         "application/json"},
        {"PUT and DELETE too",
         "",
         {{"PUT", {"/p"}}, {"DELETE", {"/d"}}},
         {},
         "DELETE",
         "/d",
         "{}",
         "application/json"},
        {"form flag without parameters: empty body, form type",
         "",
         {{"PUT", {"/f"}}, {"FormUrlEncoded"}},
         {},
         "PUT",
         "/f",
         "",
         "application/x-www-form-urlencoded; charset=utf-8"},
        {"form body uses the query encoding",
         "",
         {{"POST", {"/f"}}, {"FormUrlEncoded"}},
         {param("b", "x&y=z", ParamAnnotation::body()),
          param("a", QStringList{"1", "2"}, ParamAnnotation::body()),
          param("on", true, ParamAnnotation::body())},
         "POST",
         "/f",
         "a%5B%5D=1&a%5B%5D=2&b=x%26y%3Dz&on=1",
         "application/x-www-form-urlencoded; charset=utf-8"},
        {"a dictionary body contributes its entries whatever its name",
         "",
         {{"POST", {"/j"}}},
         {param("payload",
                AnyValue::Map{{"PositionTicks", 420000000}, {"IsPaused", true}, {"Name", "\u00e9/\""}},
                ParamAnnotation::body()),
          param("extra", 1.5, ParamAnnotation::body())},
         "POST",
         "/j",
         R"({"IsPaused":true,"Name":"é/\"","PositionTicks":420000000,"extra":1.5})",
         "application/json"},
        {"parts without the Multipart marker are dropped, text parts always",
         "",
         {{"POST", {"/j"}}},
         {param("image", QByteArray("\x01\x02"), ParamAnnotation::part("image")),
          param("label", "text", ParamAnnotation::part("label"))},
         "POST",
         "/j",
         "{}",
         "application/json"},
        {"a fixed Content-Type survives the JSON body",
         "",
         {{"POST", {"/j"}}, {"StaticHeader", {"Content-Type", "application/json; charset=UTF-8"}}},
         {param("a", 1, ParamAnnotation::body())},
         "POST",
         "/j",
         R"({"a":1})",
         "application/json; charset=UTF-8"},
        {"a Content-Type argument survives the form body",
         "",
         {{"POST", {"/f"}}, {"FormUrlEncoded"}},
         {param("type", "text/plain", ParamAnnotation::header("content-type")),
          param("a", 1, ParamAnnotation::body())},
         "POST",
         "/f",
         "a=1",
         "text/plain"},
        {"DELETE: query on the URL, body parameters as JSON",
         "",
         {{"DELETE", {"/Items/{id}"}}},
         {param("id", "9", ParamAnnotation::path("id")),
          param("force", true, ParamAnnotation::query("force"))},
         "DELETE",
         "/Items/9?force=1",
         "{}",
         "application/json"},
        {"POST raw body record: its JSON alone, no Content-Type of ours",
         "",
         {{"POST", {"/Users/login"}}},
         {param("body", Credentials{"ann", "pw"}, ParamAnnotation::body()),
          param("more", 1, ParamAnnotation::body())},
         "POST",
         "/Users/login",
         R"({"Name":"ann","Secret":"pw"})",
         std::nullopt},
        {"POST raw body text with its declared type",
         "",
         {{"POST", {"/Items/{id}/PlaybackInfo"}}, {"StaticHeader", {"Content-Type", "application/json"}}},
         {param("id", "5", ParamAnnotation::path("id")),
          param("params", AnyValue::Map{{"UserId", "u"}, {"Reqformat", "json"}}, ParamAnnotation::queryMap()),
          param("body", R"({"DeviceProfile":{}})", ParamAnnotation::body())},
         "POST",
         "/Items/5/PlaybackInfo?Reqformat=json&UserId=u",
         R"({"DeviceProfile":{}})",
         "application/json"},
        // A raw body is honoured for every verb that has a body, not only POST.
        {"PUT raw body record without query parameters",
         "",
         {{"PUT", {"/r"}}},
         {param("body", Item{"i", "t"}, ParamAnnotation::body())},
         "PUT",
         "/r",
         R"({"Id":"i","Title":"t"})",
         std::nullopt},
        {"PUT raw body record with a query parameter",
         "",
         {{"PUT", {"/r"}}},
         {param("body", Item{"i", "t"}, ParamAnnotation::body()), param("v", 2, ParamAnnotation::query("v"))},
         "PUT",
         "/r?v=2",
         R"({"Id":"i","Title":"t"})",
         std::nullopt},
        {"PUT raw body text",
         "",
         {{"PUT", {"/r"}}},
         {param("body", "plain words", ParamAnnotation::body())},
         "PUT",
         "/r",
         "plain words",
         std::nullopt},
        {"DELETE raw body list",
         "",
         {{"DELETE", {"/r"}}},
         {param("body", std::vector<int>{1, 2}, ParamAnnotation::body())},
         "DELETE",
         "/r",
         "[1,2]",
         std::nullopt},
        {"a raw body that has no JSON form leaves no body",
         "",
         {{"POST", {"/r"}}},
         {param("body", Handle{}, ParamAnnotation::body())},
         "POST",
         "/r",
         std::nullopt,
         std::nullopt},
    };

    // The same answer serves all rows, since verb and path are compared from the recorded request
    // and not by routing.
    answerAnyPath(200, R"({"ok":true})");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Without this the count and front() below would still refer to the first row's request.
        server.clearRequests();
        const auto target = executor(row.baseSuffix);
        // Decoding the answer shows that the call also completed, not just that its request went
        // out. The row is const, so run() works on copies of its metadata and parameters.
        EXPECT_EQ(run(*target, row.metadata, row.parameters), Json({{"ok", true}}));
        // Must be fatal, because front() on an empty list is undefined. The exact count also rules
        // out a request sent twice.
        ASSERT_EQ(server.requestCount(), 1);
        const FixtureHttpServer::Request request = server.requests().front();
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.target, row.target);
        // An empty body and no body are different cases. The form without parameters expects ""
        // and therefore Content-Length 0, while a GET expects nullopt and takes the other branch.
        if (row.body) {
            EXPECT_EQ(request.body, *row.body);
            EXPECT_EQ(request.header("Content-Length"), QByteArray::number(row.body->size()));
        } else {
            EXPECT_TRUE(request.body.isEmpty());
            // Leaving the header out and sending it as 0 are both accepted for a request without a
            // body; another length is not.
            EXPECT_FALSE(request.hasHeader("Content-Length") && request.header("Content-Length") != "0");
        }
        // A row without a type demands that the header is absent, so a default type added on the
        // way, for instance to a raw body, would fail here.
        if (row.contentType)
            EXPECT_EQ(request.header("Content-Type"), *row.contentType);
        else
            EXPECT_FALSE(request.hasHeader("Content-Type")) << request.header("Content-Type").toStdString();
    }
}

// Header arguments replace fixed headers of the same name in any letter case, in place;
// request interceptors run in the order added, each seeing what the one before did.
TEST_F(WireCall, HeadersAndRequestInterceptors)
{
    server.on("GET", "/h", Response::json("[]"));
    const auto target = executor();
    QStringList seen;
    // The lambdas hold seen by reference. That works because run() finishes the call before this
    // test function returns.
    target->addRequestInterceptor(
        [&](orvane::HttpRequest& request, const InvocationContext& context) -> QCoro::Task<> {
            seen << QStringLiteral("first %1 %2").arg(context.methodName(), request.url.path());
            request.headers.add("X-Chain", "one");
            // set() is used for a header that must have one value, add() for one that collects
            // several, as X-Chain does here.
            request.headers.set("Authorization", "Bearer t");
            co_return;
        });
    target->addRequestInterceptor(
        [&](orvane::HttpRequest& request, const InvocationContext&) -> QCoro::Task<> {
            seen << QStringLiteral("second %1").arg(request.headers.value("X-Chain").value_or("none"));
            // Added in another letter case on purpose: both values must arrive in one line under
            // the first spelling, as "X-Chain: one,two".
            request.headers.add("x-chain", "two");
            co_return;
        });

    // X-Short has a name but no value and is expected to send nothing. X-Last has one item too
    // many, and only "3" is used. The argument x-trace meets the fixed X-Trace, whereas X-N meets
    // no fixed header.
    run(*target,
        {{"GET", {"/h"}},
         {"StaticHeader", {"X-First", "1"}},
         {"StaticHeader", {"X-Trace", "fixed"}},
         {"StaticHeader", {"X-Short"}},
         {"StaticHeader", {"X-Last", "3", "ignored"}}},
        {param("trace", "argument", ParamAnnotation::header("x-trace")),
         param("n", 42, ParamAnnotation::header("X-N"))});

    EXPECT_EQ(seen, (QStringList{"first op /h", "second one"}));
    const FixtureHttpServer::Request request = server.requests().at(0);
    // Only the headers set by this test are kept, since the network stack adds others of its own.
    // The list keeps the order of arrival, which is part of what is compared.
    QList<QByteArray> ours;
    for (const auto& [name, value] : request.headers) {
        if (name.startsWith("X-") || name.startsWith("x-") || name == "Authorization")
            ours << name + ": " + value;
    }
    // x-trace stands in the second place, where X-Trace was, but with the argument's spelling and
    // value. X-N had nothing to replace and follows the fixed headers; the interceptors' headers
    // come last.
    EXPECT_EQ(ours, (QList<QByteArray>{"X-First: 1", "x-trace: argument", "X-Last: 3", "X-N: 42",
                                       "X-Chain: one,two", "Authorization: Bearer t"}));
}

// Status codes are the response interceptors' business: a 500 with a JSON body decodes
// like any other answer, and the interceptors chain their bytes in order.
TEST_F(WireCall, ResponseInterceptorsAndErrorStatuses)
{
    server.on("GET", "/broken", Response::json(R"({"Id":"err","Title":"Internal"})", 500));
    const auto target = executor();
    std::vector<int> statuses;
    // The bytes arrive by value and the returned ones go on to the next interceptor, so the title
    // changes from "Internal" to "First" here and from "First" to "Second" in the next one.
    target->addResponseInterceptor([&](QByteArray bytes, const orvane::HttpResponse& response,
                                       const InvocationContext&) -> QCoro::Task<QByteArray> {
        statuses.push_back(response.statusCode);
        // The lower-case name checks that response headers are looked up without regard to letter
        // case.
        EXPECT_EQ(response.headers.value("content-type"), "application/json");
        bytes.replace("Internal", "First");
        co_return bytes;
    });
    target->addResponseInterceptor([&](QByteArray bytes, const orvane::HttpResponse& response,
                                       const InvocationContext&) -> QCoro::Task<QByteArray> {
        statuses.push_back(response.statusCode);
        // Fails if the interceptors ran in the reverse order or if both were given the original
        // bytes.
        EXPECT_TRUE(bytes.contains("First"));
        co_return bytes.replace("First", "Second");
    });

    EXPECT_EQ(run<Item>(*target, {{"GET", {"/broken"}}}, {}), (Item{"err", "Second"}));
    // Checked before the next call on this executor, because that one runs both interceptors again
    // and adds two more entries.
    EXPECT_EQ(statuses, (std::vector<int>{500, 500}));

    // A body that does not fit the result type fails in the decoder.
    EXPECT_EQ(failure<Page>(*target, {{"GET", {"/broken"}}}, {}).code(), RestivaError::Code::DecodingFailed);

    // A failing interceptor ends the call with its own error; the ones after it do not run.
    struct Refused : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };
    // The two interceptors above would otherwise run first and add to statuses; from here on only
    // the refusing and the counting one are registered.
    target->clearResponseInterceptors();
    int laterRuns = 0;
    // The co_return makes this lambda a coroutine, so the exception is kept in its task and thrown
    // again where the executor awaits it.
    target->addResponseInterceptor([](QByteArray, const orvane::HttpResponse& response,
                                      const InvocationContext&) -> QCoro::Task<QByteArray> {
        if (response.statusCode >= 400)
            throw Refused("status " + std::to_string(response.statusCode));
        co_return QByteArray();
    });
    target->addResponseInterceptor([&](QByteArray bytes, const orvane::HttpResponse&,
                                       const InvocationContext&) -> QCoro::Task<QByteArray> {
        ++laterRuns;
        co_return bytes;
    });
    // The exact type matters: Refused must not come out wrapped in a RestivaError.
    EXPECT_THROW(run<Item>(*target, {{"GET", {"/broken"}}}, {}), Refused);
    EXPECT_EQ(laterRuns, 0);
}

// Empty answers: a failure unless the call is successful and its result optional.
TEST_F(WireCall, EmptyAnswers)
{
    server.on("POST", "/Sessions/Playing/Progress", Response::make(204));
    server.on("GET", "/missing", Response::make(404));
    server.on("POST", "/Sessions/Playing/Stopped", Response::json(R"("noted")"));
    const auto target = executor();
    int interceptorRuns = 0;
    // Counts the runs to tell apart an empty answer that is rejected before the interceptors from
    // one that passes through them.
    target->addResponseInterceptor([&](QByteArray bytes, const orvane::HttpResponse&,
                                       const InvocationContext&) -> QCoro::Task<QByteArray> {
        ++interceptorRuns;
        co_return bytes;
    });
    const std::vector<MethodMetadata> progress{{"POST", {"/Sessions/Playing/Progress"}}};

    // Item is not optional, so the empty 204 is already a failure and the counter stays at 0.
    const RestivaError error = failure<Item>(*target, progress, {});
    EXPECT_EQ(error.code(), RestivaError::Code::ResponseSerializationFailed);
    EXPECT_EQ(error.localizedDescription(),
              "Response could not be serialized, input data was nil or zero length.");
    EXPECT_EQ(interceptorRuns, 0);

    // The same empty 204 is now accepted as nullopt, and the interceptor has run once, with no
    // bytes to work on.
    EXPECT_EQ(run<std::optional<std::string>>(*target, progress, {}), std::nullopt);
    EXPECT_EQ(interceptorRuns, 1);
    // An optional result still decodes a body when there is one: the JSON string "noted" comes
    // back as text.
    EXPECT_EQ(run<std::optional<std::string>>(*target, {{"POST", {"/Sessions/Playing/Stopped"}}}, {}),
              "noted");

    // An optional result does not excuse an empty 404.
    EXPECT_EQ(failure<std::optional<std::string>>(*target, {{"GET", {"/missing"}}}, {}).code(),
              RestivaError::Code::ResponseSerializationFailed);
}

// Failures before anything is sent, and transport failures passed up as themselves.
TEST_F(WireCall, FailuresKeepTheirCause)
{
    // Anything sent by mistake would be answered with success, so a missing check would show both
    // as a call that did not fail and as a request count above 0.
    answerAnyPath(200, "{}");
    const auto target = executor();

    // An empty description means that only the code is compared.
    struct Row
    {
        const char* label;
        QString base;
        std::vector<MethodMetadata> metadata;
        std::vector<AnyApiParameter> parameters;
        RestivaError::Code code;
        QString description;
    };
    // Several rows differ little from calls that succeed. An Item named "record" cannot be merged
    // into a JSON object, though under the name "body" it is sent as the whole body. The path
    // value ".." is refused because it would be a parent step, though "e.." at the end of a longer
    // value is accepted. An unfilled {userId} leaves braces in the URL, which is invalid, whereas
    // an unfilled :idx is sent as it stands.
    const Row rows[] = {
        {"URL text with a space",
         base() + "/a b",
         {{"GET", {"/x"}}},
         {},
         RestivaError::Code::InvalidUrl,
         "URL is not valid: " + base() + "/a b/x"},
        {"an unfilled brace placeholder",
         base(),
         {{"GET", {"/Users/{userId}"}}},
         {},
         RestivaError::Code::InvalidUrl,
         "URL is not valid: " + base() + "/Users/{userId}"},
        {"no URL at all", "", {{"GET", {""}}}, {}, RestivaError::Code::InvalidUrl, "URL is not valid: "},
        {"multipart with a bad URL",
         "http://127.0.0.1:1/%zz",
         {{"POST", {"/u"}}, {"Multipart"}},
         {},
         RestivaError::Code::InvalidUrl,
         "URL is not valid: http://127.0.0.1:1/%zz/u"},
        {"a body value JSON cannot carry",
         base(),
         {{"POST", {"/j"}}},
         {param("record", Item{"i", "t"}, ParamAnnotation::body())},
         RestivaError::Code::ParameterEncodingFailed,
         {}},
        {"bytes in a JSON body",
         base(),
         {{"PUT", {"/j"}}},
         {param("data", QByteArray("x"), ParamAnnotation::body())},
         RestivaError::Code::ParameterEncodingFailed,
         {}},
        {"a dot-dot path value",
         base(),
         {{"GET", {"/Users/{id}/Views"}}},
         {param("id", "..", ParamAnnotation::path("id"))},
         RestivaError::Code::ParameterEncodingFailed,
         {}},
        {"a header value with a line break",
         base(),
         {{"GET", {"/h"}}},
         {param("h", "a\r\nX-Injected: 1", ParamAnnotation::header("X-Name"))},
         RestivaError::Code::ParameterEncodingFailed,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        server.clearRequests();
        // The bases differ from row to row and some are not valid URLs, so the executor is built
        // directly and not through executor().
        TransportExecutor other(row.base, session);
        const RestivaError error = failure(other, row.metadata, row.parameters);
        EXPECT_EQ(error.code(), row.code);
        if (!row.description.isEmpty()) {
            EXPECT_EQ(error.localizedDescription(), row.description);
        }
        // The error must come before the request leaves, not from an answer to it.
        EXPECT_EQ(server.requestCount(), 0);
    }

    // A request interceptor's failure is the call's, and nothing goes out.
    struct NoToken : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };
    server.clearRequests();
    // The co_return behind the throw is not reached, but without it the lambda would not be a
    // coroutine and would lack the Task it has to return.
    target->addRequestInterceptor([](orvane::HttpRequest&, const InvocationContext&) -> QCoro::Task<> {
        throw NoToken("no token");
        co_return;
    });
    EXPECT_THROW(run(*target, {{"GET", {"/x"}}}, {}), NoToken);
    EXPECT_EQ(server.requestCount(), 0);
}

// Four ways in which the network layer fails. They share one RestivaError code, and networkError()
// keeps the cause that tells them apart.
TEST_F(WireCall, TransportFailuresArePassedUpAsThemselves)
{
    {
        SCOPED_TRACE("refused");
        QString closedBase;
        {
            // The server lives only long enough to be given a free port. Once the block ends
            // nothing listens there, so connecting is refused.
            FixtureHttpServer gone;
            closedBase = QStringLiteral("http://127.0.0.1:%1").arg(gone.port());
        }
        TransportExecutor closed(closedBase, session);
        const RestivaError error = failure(closed, {{"GET", {"/x"}}}, {});
        EXPECT_EQ(error.code(), RestivaError::Code::TransportFailed);
        EXPECT_EQ(error.networkError(), QNetworkReply::ConnectionRefusedError);
    }
    {
        SCOPED_TRACE("time-out");
        server.on("GET", "/stall", Response::stalled());
        // A manager of its own, so that the 300 ms limit does not apply to the shared session. The
        // stalled route does not answer, so the limit is what ends the call.
        auto impatient = std::make_shared<QNetworkAccessManager>();
        impatient->setTransferTimeout(300);
        TransportExecutor slow(base(), impatient);
        const RestivaError error = failure(slow, {{"GET", {"/stall"}}}, {});
        EXPECT_EQ(error.code(), RestivaError::Code::TransportFailed);
        EXPECT_EQ(error.networkError(), QNetworkReply::TimeoutError);
    }
    {
        SCOPED_TRACE("connection dropped");
        server.on("GET", "/drop", Response::dropped());
        const RestivaError error = failure(*executor(), {{"GET", {"/drop"}}}, {});
        EXPECT_EQ(error.code(), RestivaError::Code::TransportFailed);
        // The precise cause is left open here; it only has to be a real network error.
        EXPECT_NE(error.networkError(), QNetworkReply::NoError);
    }
    {
        SCOPED_TRACE("not an HTTP URL");
        // QNetworkAccessManager can open file URLs by itself, so the refusal has to come from the
        // executor. The path would be /etc/hostname.
        TransportExecutor local("file:///etc", session);
        const RestivaError error = failure(local, {{"GET", {"/hostname"}}}, {});
        EXPECT_EQ(error.code(), RestivaError::Code::TransportFailed);
        EXPECT_EQ(error.networkError(), QNetworkReply::ProtocolUnknownError);
    }
}

namespace {

// Returns what follows the marker: "multipart/form-data; boundary=abc" gives "abc". Another type
// gives an empty array, which the layout test treats as a fatal failure. Quotes around the
// boundary would be kept as part of it.
QByteArray boundaryOf(const QByteArray& contentType)
{
    const QByteArray marker = "multipart/form-data; boundary=";
    return contentType.startsWith(marker) ? contentType.mid(marker.size()) : QByteArray();
}

} // namespace

// Body parameters become text fields, then the byte parts file fields, all sorted by name;
// query parameters go on the URL for every verb; request interceptors run here too, so the
// upload carries the same authentication as every other call.
TEST_F(WireCall, MultipartLayout)
{
    answerAnyPath(200, R"({"Id":"i7","Title":"cover"})");
    const auto target = executor();
    target->addRequestInterceptor(
        [](orvane::HttpRequest& request, const InvocationContext&) -> QCoro::Task<> {
            request.headers.add("X-Token", "secret");
            co_return;
        });

    // The length is given because the data contains a zero byte; read as a C string it would end
    // after eight of its ten bytes.
    const QByteArray image("\x89PNG\r\n\x1a\n\x00\xff", 10);
    // The arguments are given out of order and mixed so that sorting and selection both show:
    // thumb comes before image, label is text marked as a part and must vanish, and v belongs on
    // the URL. "body" is here an ordinary text field and not a raw body. The verb stays GET
    // although the request has a body.
    EXPECT_EQ(run<Item>(*target, {{"GET", {"/Items/:itemId/Images"}}, {"Multipart"}},
                        {param("itemId", "i7", ParamAnnotation::path("itemId")),
                         param("thumb", QByteArray("t"), ParamAnnotation::part("thumb")),
                         param("image", image, ParamAnnotation::part("image")),
                         param("label", "text is no file", ParamAnnotation::part("label")),
                         param("v", 1, ParamAnnotation::query("v")),
                         param("caption", "cover", ParamAnnotation::body()),
                         param("count", 3, ParamAnnotation::body()),
                         param("body", "just text", ParamAnnotation::body())}),
              (Item{"i7", "cover"}));

    const FixtureHttpServer::Request request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/Items/i7/Images?v=1");
    EXPECT_EQ(request.header("X-Token"), "secret");
    const QByteArray boundary = boundaryOf(request.header("Content-Type"));
    // The boundary is not known beforehand and the expected body is built around it, so there is
    // nothing to compare without one.
    ASSERT_FALSE(boundary.isEmpty()) << request.header("Content-Type").toStdString();
    const QByteArray dash = "--" + boundary;
    // Text fields carry only a disposition; file fields also carry a fixed file name and type. The
    // text fields body, caption and count come before the files image and thumb. The last boundary
    // has two more dashes and a line end. The comparison is byte for byte, so a missing line break
    // fails too.
    const QByteArray expected =
        dash + "\r\nContent-Disposition: form-data; name=\"body\"\r\n\r\njust text\r\n" + dash +
        "\r\nContent-Disposition: form-data; name=\"caption\"\r\n\r\ncover\r\n" + dash +
        "\r\nContent-Disposition: form-data; name=\"count\"\r\n\r\n3\r\n" + dash +
        "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"file.jpg\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        image + "\r\n" + dash +
        "\r\nContent-Disposition: form-data; name=\"thumb\"; filename=\"file.jpg\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\nt\r\n" +
        dash + "--\r\n";
    EXPECT_EQ(request.body, expected);
}

// Forms up to 10,000,000 bytes are built in memory; one byte more and the form is written to
// a temporary file and streamed from it. The server receives the same bytes either way.
TEST_F(WireCall, LargeFormsAreStreamedFromAFile)
{
    answerAnyPath(200, R"({"Id":"big","Title":"ok"})");
    MultipartFormData empty;
    // The field name, file name and type must equal those the executor writes for the part sent
    // below. Then this form's length is exactly what surrounds the payload, and formSize -
    // overhead yields a form of the wanted size.
    empty.appendFile("file", "file.jpg", "application/octet-stream", {});
    const qint64 overhead = empty.contentLength();

    struct Row
    {
        qint64 formSize;
        bool inMemory;
    };
    // The two sizes lie on both sides of the limit, which itself still counts as in memory.
    for (const Row row : {Row{MultipartFormData::encodingMemoryThreshold, true},
                          Row{MultipartFormData::encodingMemoryThreshold + 1, false}}) {
        SCOPED_TRACE(row.formSize);
        server.clearRequests();
        QByteArray payload(row.formSize - overhead, 'a');
        // Puts a changing letter at the start of each 4096-byte block, so that lost, repeated or
        // swapped blocks are noticed: position 0 holds A, 4096 holds B, and after 26 blocks it is
        // A again. With only 'a' the length alone could reveal a fault.
        for (qsizetype i = 0; i < payload.size(); i += 4096)
            payload[i] = char('A' + (i / 4096) % 26);

        const auto target = executor();
        bool heldInMemory = false;
        bool streamed = false;
        // By the time a request interceptor runs, the form has been built, so the request shows
        // which of the two ways was chosen: a body or a body stream.
        target->addRequestInterceptor(
            [&](orvane::HttpRequest& request, const InvocationContext&) -> QCoro::Task<> {
                heldInMemory = request.body.has_value();
                streamed = request.bodyStream != nullptr;
                co_return;
            });
        run<Item>(*target, {{"POST", {"/upload"}}, {"Multipart"}},
                  {param("file", payload, ParamAnnotation::part("file"))});

        EXPECT_EQ(heldInMemory, row.inMemory);
        EXPECT_EQ(streamed, !row.inMemory);
        const FixtureHttpServer::Request request = server.requests().at(0);
        // Confirms the overhead computed above as well as the transfer; if the size were off, the
        // row would not be testing the limit. It is fatal to avoid searching megabytes for
        // nothing.
        ASSERT_EQ(request.body.size(), row.formSize);
        EXPECT_TRUE(request.body.contains(payload));
        EXPECT_TRUE(request.body.endsWith("--" + boundaryOf(request.header("Content-Type")) + "--\r\n"));
    }
}

// Several calls run at once on one executor and each gets its own answer.
TEST_F(WireCall, ConcurrentCallsOnOneExecutor)
{
    // Qt runs up to six HTTP requests to one host in parallel and queues the rest. With more calls
    // than that, the queued ones would not reach the server while the gate is shut, and the wait
    // below would fail.
    constexpr int count = 5;
    for (int i = 0; i < count; ++i)
        answerWhenOpen("/Items/" + QByteArray::number(i),
                       QStringLiteral(R"({"Id":"%1","Title":"t%1"})").arg(i).toUtf8());
    const auto target = executor();
    // A QCoro task starts running when it is created, so collecting the tasks is enough to start
    // the calls; awaiting them only fetches the results.
    std::vector<QCoro::Task<Item>> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(
            target->execute<Item>(InvocationContext("op", typeid(Item), {{"GET", {"/Items/{id}"}}}),
                                  {param("id", i, ParamAnnotation::path("id"))}));

    // Every request is at the server while none has been answered.
    ASSERT_TRUE(server.waitForRequests(count));
    gate.open();
    // Awaited in reverse order, so that an answer handed out by order of arrival or of waiting
    // would reach the wrong task. The index is signed because the loop ends at -1.
    for (int i = count - 1; i >= 0; --i) {
        const Item item = await(std::move(tasks[std::size_t(i)]));
        EXPECT_EQ(item, (Item{std::to_string(i), "t" + std::to_string(i)}));
    }
}

// Stopping a call aborts its request; other calls on the executor go on.
TEST_F(WireCall, CancellingAbortsTheRequest)
{
    server.on("GET", "/stall", Response::stalled());
    server.on("GET", "/ok", Response::json(R"({"Id":"ok","Title":"fine"})"));
    const auto target = executor();

    std::stop_source source;
    // Only this call gets the token; the next one is made without it, so the stop must not touch
    // it.
    auto stalled = target->execute<Json>(InvocationContext("op", typeid(Json), {{"GET", {"/stall"}}}), {},
                                         source.get_token());
    auto other = target->execute<Item>(InvocationContext("op", typeid(Item), {{"GET", {"/ok"}}}), {});
    // Both requests must have arrived first. Otherwise the stop could come before sending, which
    // is the separate case at the end of this test.
    ASSERT_TRUE(server.waitForRequests(2));

    // The stop may come from any thread.
    std::unique_ptr<QThread> stopper(QThread::create([&] { source.request_stop(); }));
    stopper->start();
    // This thread runs no event loop while it waits here, so request_stop() has to return without
    // needing it. Callbacks on a stop token run on the thread that requests the stop, here the
    // stopper.
    stopper->wait();
    try {
        // The time limit turns a stop that has no effect into a test failure instead of a long
        // wait on the stalled route.
        await(std::move(stalled), std::chrono::seconds(5));
        FAIL() << "the stalled call finished";
    } catch (const RestivaError& error) {
        EXPECT_EQ(error.code(), RestivaError::Code::Cancelled);
    }
    EXPECT_EQ(await(std::move(other)), (Item{"ok", "fine"}));

    // Stopped before it was sent: nothing goes out.
    server.clearRequests();
    std::stop_source early;
    early.request_stop();
    // The route would answer successfully, so only the token can cause this failure.
    EXPECT_EQ(failure(*target, {{"GET", {"/ok"}}}, {}, early.get_token()).code(),
              RestivaError::Code::Cancelled);
    EXPECT_EQ(server.requestCount(), 0);
}

// A server that answers without end: a body with no length that never stops, or headers that
// never do. Each call fails with its own clear error and the memory stays far below what the
// answer would have brought; the body's connection is closed (Qt's thread keeps reading
// endless headers until the server stops: see EndlessServer). The default bound is the one
// the server clients run with; the deadline is shortened so that nothing waits for minutes.
TEST_F(WireCall, AnswersWithoutEndAreAbandoned)
{
    constexpr qint64 MiB = 1024 * 1024;
    // closed tells whether the client is expected to drop the connection after giving up.
    // networkError separates the two ways of giving up: the size bound is not a network error, the
    // deadline is reported as a time-out.
    struct Row
    {
        const char* what;
        EndlessServer::Mode mode;
        net::ReplyLimits limits;
        RestivaError::Code code;
        QNetworkReply::NetworkError networkError;
        QString description;
        bool closed;
    };
    // The first row has a deadline long enough for the 32 MiB bound to be reached before it. The
    // second uses the same bound but only 1.5 seconds, and there the deadline ends the call.
    const Row rows[] = {
        {"a body without end, under the default bound",
         EndlessServer::Mode::bodyWithoutLength,
         {.maxBytes = TransportExecutor::defaultAnswerLimits.maxBytes, .deadline = std::chrono::seconds(60)},
         RestivaError::Code::AnswerTooLarge,
         QNetworkReply::NoError,
         QStringLiteral("The server's answer is too large"),
         true},
        {"headers without end",
         EndlessServer::Mode::endlessHeaders,
         {.maxBytes = TransportExecutor::defaultAnswerLimits.maxBytes,
          .deadline = std::chrono::milliseconds(1500)},
         RestivaError::Code::TransportFailed,
         QNetworkReply::TimeoutError,
         QStringLiteral("The request failed: The server did not finish in time"),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EndlessServer endless(row.mode);
        const auto target = std::make_shared<TransportExecutor>(
            QStringLiteral("http://127.0.0.1:%1").arg(endless.port()), session);
        // Has to come before the call, which runs to its end inside failure().
        target->setAnswerLimits(row.limits);
        // Created just before the call, so that setting up the server and the executor does not
        // count towards the growth.
        const PeakGrowth peak;
        const RestivaError error = failure(*target, {{"GET", {"/Users/u/Items"}}}, {});
        EXPECT_EQ(error.code(), row.code);
        EXPECT_EQ(error.networkError(), row.networkError);
        EXPECT_EQ(error.localizedDescription(), row.description);
        // The server notices the closing a little later than the client's error appears, so this
        // is polled and not checked once.
        if (row.closed)
            EXPECT_TRUE(waitUntil([&] { return endless.allClosedByClient(); }));
        // The bound and a piece of the reply's buffer, where the answer had no end.
        EXPECT_LT(peak.bytes(), answerPeakAllowed(TransportExecutor::defaultAnswerLimits.maxBytes));
    }
    // What the server clients run with.
    EXPECT_EQ(TransportExecutor::defaultAnswerLimits.maxBytes, 32 * MiB);
    // Both rows replace the deadline with a shorter one, so its default is checked only here.
    EXPECT_EQ(TransportExecutor::defaultAnswerLimits.deadline, std::chrono::seconds(120));
}

namespace {

// Notes the thread that decodes it.
struct ThreadProbe
{
    // Static because the decoder makes the probe itself and the test cannot hand it a place to
    // write to. Atomic because it is written on the decoding thread and read by the test. It keeps
    // the last decoding only, so it is read right after each call.
    static inline std::atomic<QThread*> decodedOn{nullptr};
    std::size_t size = 0;
};

// Called by the JSON library on whichever thread converts the answer, which is what makes the
// thread visible. A missing "Data" key makes at() throw.
void from_json(const nlohmann::ordered_json& json, ThreadProbe& probe)
{
    ThreadProbe::decodedOn = QThread::currentThread();
    probe.size = json.at("Data").get<std::string>().size();
}

} // namespace

TEST_F(WireCall, LargeAnswersAreDecodedOffTheGuiThread)
{
    // The text alone is as long as the threshold, and the 11 bytes of {"Data":""} around it put
    // the whole body just past it.
    const std::size_t large = std::size_t(TransportExecutor::backgroundDecodingThreshold);
    server.on("GET", "/small", Response::json(R"({"Data":"abc"})"));
    server.on("GET", "/large",
              Response::json(QByteArray(R"({"Data":")") + QByteArray(qsizetype(large), 'x') + R"("})"));
    const auto target = executor();

    EXPECT_EQ(run<ThreadProbe>(*target, {{"GET", {"/small"}}}, {}).size, 3u);
    // A short answer is decoded on the thread that made the call.
    EXPECT_EQ(ThreadProbe::decodedOn.load(), QThread::currentThread());

    // The complete size also shows that the result came back intact from the other thread.
    EXPECT_EQ(run<ThreadProbe>(*target, {{"GET", {"/large"}}}, {}).size, large);
    EXPECT_NE(ThreadProbe::decodedOn.load(), QThread::currentThread());
    // A null pointer would also differ from this thread, so the line above does not prove by
    // itself that a decoding thread was noted.
    EXPECT_NE(ThreadProbe::decodedOn.load(), nullptr);
}

// A server that compresses its answers: one that inflates past Qt's own 10 MiB check at a high
// ratio is read whole within the executor's bound and refused as too large past it.
TEST_F(WireCall, ACompressedAnswerIsReadWholeWithinTheBound)
{
    constexpr qint64 MiB = 1024 * 1024;
    // The header must go with the gzip data, or the client would hand compressed bytes to the JSON
    // parser. size counts the text before compression.
    const auto compressed = [](qint64 size) {
        Response answer =
            Response::json(gzipped(QByteArray(R"({"Data":")") + QByteArray(size, 'x') + R"("})"));
        answer.headers.emplaceBack("Content-Encoding", "gzip");
        return answer;
    };
    server.on("GET", "/within", compressed(11 * MiB));
    server.on("GET", "/past", compressed(13 * MiB));
    const auto target = executor();
    // The bound lies between the two answers: 11 MiB passes Qt's check but stays below 12, and 13
    // is above. A run of one letter compresses to a small fraction of that, so the refusal shows
    // that the inflated bytes are counted and not those on the wire.
    target->setAnswerLimits({.maxBytes = 12 * MiB, .deadline = std::chrono::seconds(60)});

    EXPECT_EQ(run<ThreadProbe>(*target, {{"GET", {"/within"}}}, {}).size, std::size_t(11 * MiB));
    EXPECT_EQ(failure<ThreadProbe>(*target, {{"GET", {"/past"}}}, {}).code(),
              RestivaError::Code::AnswerTooLarge);
}

// The session was created on the test's thread, and QNetworkAccessManager may only be used from
// the thread it belongs to. The executor has to report that as an error of the call.
TEST_F(WireCall, ACallStartedOffTheSessionsThreadFailsWithoutBeingSent)
{
    server.on("GET", "/x", Response::json("{}"));
    const auto target = executor();
    // Filled in by the other thread and read after join(), so it needs no lock.
    std::optional<RestivaError> failed;
    std::thread other([&] { failed = failure(*target, {{"GET", {"/x"}}}, {}); });
    // This thread processes no events while it joins, so the failure must come about without its
    // help; a call that was passed over to this thread would hang here.
    other.join();
    // Fatal, because the optional is read through next.
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code(), RestivaError::Code::TransportFailed);
    EXPECT_TRUE(server.requests().isEmpty());

    // The session's own thread still calls as before.
    EXPECT_EQ(run(*target, {{"GET", {"/x"}}}, {}), Json::object());
}

// A parse error from the JSON library quotes the text it read last, and here that is the
// unfinished token string. The library's message therefore cannot be passed on whole.
TEST_F(WireCall, ACutAnswerNeverQuotesItsTokenInTheDecodingError)
{
    // A sign-in answer cut inside its token, as a dropped connection leaves it.
    server.on("GET", "/cut", Response::json(R"({"User":{"Id":"u"},"AccessToken":"0123456789abcdefSECRET)"));
    const auto target = executor();
    const RestivaError error = failure(*target, {{"GET", {"/cut"}}}, {});
    EXPECT_EQ(error.code(), RestivaError::Code::DecodingFailed);
    const QString text = error.localizedDescription();
    // The beginning and the end of the token are looked for separately, so a message that quotes
    // only part of it fails as well.
    EXPECT_FALSE(text.contains("0123456789")) << text.toStdString();
    EXPECT_FALSE(text.contains("SECRET")) << text.toStdString();
    // The kind of error must remain in the text, so dropping the whole message would not be
    // enough.
    EXPECT_TRUE(text.contains("parse error")) << text.toStdString();
}
