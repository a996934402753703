#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The kind of a drive entry, compared, hashed and written as its raw text.
enum class ORVXFileType
{
    Directory,
    File,
    // A navigation entry: the ".." of a listing.
    Link,
    Unknown,
};

QString rawValue(ORVXFileType type);
// Nothing for any text but the four raw values (compared exactly).
std::optional<ORVXFileType> fileTypeFromRawValue(const QString& text);

void to_json(nlohmann::ordered_json& json, ORVXFileType type);
void from_json(const nlohmann::ordered_json& json, ORVXFileType& type);

} // namespace orvane
