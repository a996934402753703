#pragma once

#include <QByteArrayView>

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace orvane {

// Reading and writing JSON text, for nlohmann::json and nlohmann::ordered_json. The library's
// parser and serializer are large templates: going through these compiles them once, in
// JsonText.cpp, rather than in every unit that reads or writes a document.

// Throws nlohmann::json::parse_error where the text is not one JSON value.
template <class Json>
Json parseJson(QByteArrayView text);

// A discarded value (is_discarded()) where the text is not one JSON value.
template <class Json>
Json parseJsonOrDiscarded(QByteArrayView text);

// Compact with the default indent of -1, else pretty-printed. Throws nlohmann::json::type_error
// where a string is not UTF-8.
template <class Json>
std::string dumpJson(const Json& json, int indent = -1);

} // namespace orvane
