/*
 * Checks that the JSON readers accept text nested exactly kMaxJsonNesting deep and refuse it one
 * level deeper, for arrays and for objects. Two helpers build text of a chosen depth, and a table
 * pairs each text with whether it should parse. Both readers get the same text, so the throwing
 * one and the discarding one must agree.
 */
#include "core/registry/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace orvane;

namespace {

std::string nestedArrays(int depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// A depth of 2 gives {"a":{"a":1}}: the innermost value is a number, so the number of braces is
// exactly the depth.
std::string nestedObjects(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"a":)";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

} // namespace

// A tree is copied and converted by recursion, so text nested past the limit is refused before
// it becomes one: a hostile answer gives a parse error, never an overflowed stack.
TEST(JsonNesting, TextNestedPastTheLimitIsRefusedAndBracketsInStringsDoNotCount)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool parses;
    };
    // The real nesting here is one array. The string starts with an escaped quote, so a scan that
    // took it for the end of the string would count the thousands of brackets behind it.
    const std::string bracketsInAString = R"(["\"[[[[)" + std::string(5000, '[') + R"("])";
    const Case cases[] = {
        {"arrays at the limit", nestedArrays(kMaxJsonNesting), true},
        {"arrays one past it", nestedArrays(kMaxJsonNesting + 1), false},
        {"objects at the limit", nestedObjects(kMaxJsonNesting), true},
        {"objects one past it", nestedObjects(kMaxJsonNesting + 1), false},
        {"a million opening brackets", std::string(1'000'000, '['), false},
        {"brackets inside a string after an escaped quote", bracketsInAString, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArrayView text(c.text.data(), qsizetype(c.text.size()));
        if (c.parses) {
            EXPECT_NO_THROW((void)parseJson<nlohmann::ordered_json>(text));
            EXPECT_FALSE(parseJsonOrDiscarded<nlohmann::json>(text).is_discarded());
        } else {
            // The exception must be the library's own parse_error, so callers that handle
            // malformed text handle this case too.
            EXPECT_THROW((void)parseJson<nlohmann::ordered_json>(text), nlohmann::ordered_json::parse_error);
            EXPECT_TRUE(parseJsonOrDiscarded<nlohmann::json>(text).is_discarded());
        }
    }
}
