/*
 * Collects the distinct string values found at any depth of a JSON value, and serializes such
 * values to text.
 */
#include "JsonTexts.h"

#include <vector>

namespace orvane::fuzz {

QSet<QString> textsIn(const nlohmann::ordered_json& json)
{
    QSet<QString> texts;
    std::vector<const nlohmann::ordered_json*> pending{&json};
    while (!pending.empty()) {
        const nlohmann::ordered_json* value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            texts.insert(QString::fromStdString(value->get_ref<const std::string&>()));
        } else if (value->is_structured()) {
            // Iterating an object yields its member values, so keys are not collected.
            for (const auto& element : *value)
                pending.push_back(&element);
        }
    }
    return texts;
}

QString dumped(const nlohmann::ordered_json& json)
{
    // Invalid UTF-8 in a string becomes U+FFFD; the default handler would throw.
    return QString::fromStdString(
        json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace orvane::fuzz
