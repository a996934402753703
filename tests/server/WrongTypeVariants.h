#pragma once

// Answers with one value of another type: every value of a recorded answer, by its path,
// replaced in turn, for the readers that must refuse or accept each exactly as the tree does.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace orvane::test {

namespace wrongtype_detail {

using Json = nlohmann::ordered_json;

inline void forEachValue(Json& value, const std::function<void(Json&)>& visit)
{
    visit(value);
    if (value.is_structured()) {
        for (auto& element : value)
            forEachValue(element, visit);
    }
}

inline Json wrongType(const Json& value)
{
    if (value.is_string())
        return 7;
    if (value.is_number())
        return "7";
    if (value.is_boolean())
        return Json::array();
    if (value.is_array())
        return Json::object();
    if (value.is_object())
        return true;
    return Json::object();
}

} // namespace wrongtype_detail

// Calls `visit` with the text of `original` once per value in it, that value replaced by one of
// another type.
inline void forEachWrongTypeVariant(const nlohmann::ordered_json& original,
                                    const std::function<void(const std::string&)>& visit)
{
    using namespace wrongtype_detail;
    Json counter = original;
    std::size_t count = 0;
    forEachValue(counter, [&](Json&) { ++count; });
    for (std::size_t target = 0; target < count; ++target) {
        Json changed = original;
        std::size_t index = 0;
        forEachValue(changed, [&](Json& value) {
            if (index++ == target)
                value = wrongType(value);
        });
        visit(changed.dump());
    }
}

} // namespace orvane::test
