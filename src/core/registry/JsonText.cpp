#include "core/registry/JsonText.h"

#include <nlohmann/json.hpp>

namespace orvane {

template <class Json>
Json parseJson(QByteArrayView text)
{
    return Json::parse(text.begin(), text.end());
}

template <class Json>
Json parseJsonOrDiscarded(QByteArrayView text)
{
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
