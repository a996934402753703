/*
 * Maps entry kinds to their raw text and back. rawValue() holds the only spelling; reading
 * searches the kinds for one whose raw text matches, and the JSON functions go through both.
 */
#include "drives/ORVXFileType.h"

#include "model/ModelJson.h"

namespace orvane {

QString rawValue(ORVXFileType type)
{
    switch (type) {
    case ORVXFileType::Directory:
        return QStringLiteral("directory");
    case ORVXFileType::File:
        return QStringLiteral("file");
    case ORVXFileType::Link:
        return QStringLiteral("link");
    case ORVXFileType::Unknown:
        return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<ORVXFileType> fileTypeFromRawValue(const QString& text)
{
    // A kind missing from this list could be written but not read back.
    for (ORVXFileType type :
         {ORVXFileType::Directory, ORVXFileType::File, ORVXFileType::Link, ORVXFileType::Unknown}) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

void to_json(nlohmann::ordered_json& json, ORVXFileType type)
{
    json = rawValue(type).toStdString();
}

void from_json(const nlohmann::ordered_json& json, ORVXFileType& type)
{
    const std::optional<ORVXFileType> read = fileTypeFromRawValue(modeljson::readText(json, "type"));
    if (!read)
        modeljson::typeMismatch("type", "one of directory, file, link, unknown", json);
    type = *read;
}

} // namespace orvane
