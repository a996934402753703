#include "core/registry/JsonText.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace orvane {

namespace {

// Where the first array or object opens past the nesting a tree may have, if one does. Copying,
// comparing and converting a tree recurse once per level, so an answer nested a million deep
// would overflow the stack of whichever thread reads it.
std::optional<qsizetype> jsonNestingOverrun(QByteArrayView text)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

template <class Json>
Json parseJson(QByteArrayView text)
{
    if (const auto overrun = jsonNestingOverrun(text)) {
        throw Json::parse_error::create(
            101, std::size_t(*overrun + 1),
            "syntax error: nested deeper than " + std::to_string(kMaxJsonNesting) + " levels", nullptr);
    }
    return Json::parse(text.begin(), text.end());
}

template <class Json>
Json parseJsonOrDiscarded(QByteArrayView text)
{
    if (jsonNestingOverrun(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

template <class Json>
std::string dumpJson(const Json& json, int indent)
{
    return json.dump(indent);
}

template nlohmann::json parseJson(QByteArrayView);
template nlohmann::ordered_json parseJson(QByteArrayView);
template nlohmann::json parseJsonOrDiscarded(QByteArrayView);
template nlohmann::ordered_json parseJsonOrDiscarded(QByteArrayView);
template std::string dumpJson(const nlohmann::json&, int);
template std::string dumpJson(const nlohmann::ordered_json&, int);

} // namespace orvane
