#pragma once

#include <QByteArrayView>

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace orvane {

// Reading and writing JSON text, for nlohmann::json and nlohmann::ordered_json. The library's
// parser and serializer are large templates: going through these compiles them once, in
// JsonText.cpp, rather than in every unit that reads or writes a document.

// How deeply arrays and objects may nest in text the app parses: deeper than any answer, record
// or file it reads, and shallow enough for the tree's recursive copies on any thread's stack.
inline constexpr int kMaxJsonNesting = 512;

// Throws nlohmann::json::parse_error where the text is not one JSON value or nests deeper than
// kMaxJsonNesting.
template <class Json>
Json parseJson(QByteArrayView text);

// A discarded value (is_discarded()) where the text is not one JSON value or nests too deeply.
template <class Json>
Json parseJsonOrDiscarded(QByteArrayView text);

// Compact with the default indent of -1, else pretty-printed. Throws nlohmann::json::type_error
// where a string is not UTF-8.
template <class Json>
std::string dumpJson(const Json& json, int indent = -1);

} // namespace orvane
