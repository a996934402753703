#pragma once

#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

namespace orvane::fuzz {

// Every string value anywhere in the document (keys are not values). Walks without
// recursion: an input may nest deeper than the stack allows.
QSet<QString> textsIn(const nlohmann::ordered_json& json);

// Compact JSON for a failure message; bytes that are not UTF-8 are replaced.
QString dumped(const nlohmann::ordered_json& json);

} // namespace orvane::fuzz
