// What the JSON library's messages may show of the text it read: nothing, whatever kind of
// error it raised.
#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

using namespace orvane;
using Json = nlohmann::ordered_json;

namespace {

// The message of what `work` throws.
QString errorOf(const std::function<void()>& work)
{
    // A thrown object that is not a std::exception passes through this function and fails the test
    // in the runner instead.
    try {
        work();
    } catch (const std::exception& error) {
        return jsonErrorText(error);
    }
    // The empty text returned here also fails the row's second check, since no row has an empty
    // `kept`.
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

Json parsed(const char* text)
{
    return orvane::parseJson<Json>(text);
}

} // namespace

// Two checks are needed for a row to mean something: an empty message would pass the first, and an
// unfiltered one would pass the second.
TEST(JsonErrorText, LeavesOutWhatTheParserReadAndKeepsTheRest)
{
    struct Row
    {
        const char* name;
        std::function<void()> work;
        // Must not appear.
        const char* secret;
        // Must appear.
        const char* kept;
    };
    // The first row's text stops before its closing quote, so the parser reaches the end of input
    // inside the string. The row with the faked part puts `'; expected ` into the value itself: a
    // filter that takes the first such mark for the end of the quoted input would let LEAK
    // through. The last three rows parse or build a value without trouble and fail later, in a
    // conversion, a lookup and a dump, so the filter has to cope with more than parse errors.
    const Row rows[] = {
        {"an answer cut inside its token", [] { parsed(R"({"AccessToken":"0123456789abcdefSECRET)"); },
         "0123456789", "missing closing quote"},
        {"a stray literal", [] { parsed(R"({"token":SECRETVALUE})"); }, "SECRETVALUE", "invalid literal"},
        {"a bad escape", [] { parsed(R"({"token":"SECRET\q"})"); }, "SECRET", "parse error"},
        {"a control character", [] { parsed("{\"token\":\"SECRET\x01\"}"); }, "SECRET", "control character"},
        {"trailing bytes", [] { parsed(R"({} "SECRET")"); }, "SECRET", "expected end of input"},
        {"a quote that fakes the expected part", [] { parsed(R"({"t":"SECRET'; expected LEAK)"); }, "LEAK",
         "parse error"},
        {"a value of another type", [] { (void)parsed(R"({"token":"SECRET"})").at("token").get<int>(); },
         "SECRET", "type must be number"},
        {"a missing key", [] { (void)parsed(R"({"token":"SECRET"})").at("user"); }, "SECRET", "user"},
        {"bytes that are not UTF-8", [] { (void)Json(std::string("SECRET\xff")).dump(); }, "SECRET",
         "invalid UTF-8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = errorOf(row.work);
        EXPECT_FALSE(text.contains(QLatin1String(row.secret))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(row.kept))) << text.toStdString();
    }
}
