#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace orvane {

// The folder facet of a drive item.
struct OneDriveFolderProp
{
    qint64 childCount = 0;

    bool operator==(const OneDriveFolderProp&) const = default;
};

// One item (file or folder) of a folder listing.
struct OneDriveFileItem
{
    QString id;
    QString name;
    qint64 size = 0;
    // Present exactly when the item is a folder.
    std::optional<OneDriveFolderProp> folder;
    // Read when present: the service leaves "cTag" out for folders, and nothing uses the three.
    std::optional<QString> webUrl;
    std::optional<QString> eTag;
    std::optional<QString> cTag;
    // "@microsoft.graph.downloadUrl": fetched without an Authorization header.
    std::optional<QString> downloadUrl;
    // Not a JSON member: never read or written.
    std::optional<QString> path;

    bool operator==(const OneDriveFileItem&) const = default;
};

// One page of a folder listing.
struct OneDriveListChildrenResponse
{
    std::optional<QList<OneDriveFileItem>> value;
    // "@odata.nextLink": the next page of the same listing.
    std::optional<QString> nextLink;

    bool operator==(const OneDriveListChildrenResponse&) const = default;
};

// The reply that opens an upload session.
struct OneDriveUploadResponse
{
    QString uploadUrl;

    bool operator==(const OneDriveUploadResponse&) const = default;
};

// The reply that describes one item, read for its download address.
struct OneDriveFileResponse
{
    QString downloadUrl;

    bool operator==(const OneDriveFileResponse&) const = default;
};

void to_json(nlohmann::ordered_json& json, const OneDriveFolderProp& folder);
void from_json(const nlohmann::ordered_json& json, OneDriveFolderProp& folder);
void to_json(nlohmann::ordered_json& json, const OneDriveFileItem& item);
void from_json(const nlohmann::ordered_json& json, OneDriveFileItem& item);
void to_json(nlohmann::ordered_json& json, const OneDriveListChildrenResponse& page);
void from_json(const nlohmann::ordered_json& json, OneDriveListChildrenResponse& page);
void to_json(nlohmann::ordered_json& json, const OneDriveUploadResponse& reply);
void from_json(const nlohmann::ordered_json& json, OneDriveUploadResponse& reply);
void to_json(nlohmann::ordered_json& json, const OneDriveFileResponse& reply);
void from_json(const nlohmann::ordered_json& json, OneDriveFileResponse& reply);

} // namespace orvane
