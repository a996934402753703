/*
 * Maps OneDrive's listing, upload and item replies to and from JSON. A listing page reads its
 * items through the item's own conversion, which in turn reads the folder facet. Members the
 * service may leave out are optional and are skipped when written; the others are required.
 */
#include "drives/OneDriveFileItem.h"

#include "model/ModelJson.h"

namespace orvane {

namespace {

// Shared by the listing item, where the address is optional, and by the single-item reply, where
// it is required.
const char* const downloadUrlKey = "@microsoft.graph.downloadUrl";

// Leaves the key out for an absent value instead of writing null. A present but empty text is
// still written, so the two cases stay apart.
void putText(nlohmann::ordered_json& json, const char* key, const std::optional<QString>& value)
{
    if (value)
        json[key] = modeljson::text(*value);
}

} // namespace

void to_json(nlohmann::ordered_json& json, const OneDriveFolderProp& folder)
{
    json = nlohmann::ordered_json::object();
    json["childCount"] = folder.childCount;
}

void from_json(const nlohmann::ordered_json& json, OneDriveFolderProp& folder)
{
    using namespace modeljson;
    expectObject(json, "folder");
    folder.childCount = requiredMember(json, "childCount", readInt64);
}

void to_json(nlohmann::ordered_json& json, const OneDriveFileItem& item)
{
    using modeljson::text;
    json = nlohmann::ordered_json::object();
    json["id"] = text(item.id);
    json["name"] = text(item.name);
    json["size"] = item.size;
    // The key itself marks a folder, so an empty folder still writes it, with a childCount of 0.
    if (item.folder)
        json["folder"] = *item.folder;
    putText(json, "webUrl", item.webUrl);
    putText(json, "eTag", item.eTag);
    putText(json, "cTag", item.cTag);
    putText(json, downloadUrlKey, item.downloadUrl);
}

void from_json(const nlohmann::ordered_json& json, OneDriveFileItem& item)
{
    using namespace modeljson;
    expectObject(json, "OneDriveFileItem");
    // Replaces the whole item, so `path`, which is not named here, ends up empty; a caller that
    // needs it has to set it after reading.
    item = OneDriveFileItem{
        .id = requiredMember(json, "id", readText),
        .name = requiredMember(json, "name", readText),
        .size = requiredMember(json, "size", readInt64),
        .folder = optionalMember(json, "folder", readRecord<OneDriveFolderProp>),
        .webUrl = optionalMember(json, "webUrl", readText),
        .eTag = optionalMember(json, "eTag", readText),
        .cTag = optionalMember(json, "cTag", readText),
        .downloadUrl = optionalMember(json, downloadUrlKey, readText),
    };
}

void to_json(nlohmann::ordered_json& json, const OneDriveListChildrenResponse& page)
{
    json = nlohmann::ordered_json::object();
    // A missing list and an empty one differ: the first writes no "value", the second does.
    if (page.value)
        json["value"] = modeljson::recordList(*page.value);
    putText(json, "@odata.nextLink", page.nextLink);
}

void from_json(const nlohmann::ordered_json& json, OneDriveListChildrenResponse& page)
{
    using namespace modeljson;
    expectObject(json, "OneDriveListChildrenResponse");
    // Assigning a whole new page also clears a `nextLink` left from an earlier one, so a page
    // object reused for the last page does not point onward again.
    page = OneDriveListChildrenResponse{
        .value = optionalMember(json, "value", readRecordList<OneDriveFileItem>),
        .nextLink = optionalMember(json, "@odata.nextLink", readText),
    };
}

void to_json(nlohmann::ordered_json& json, const OneDriveUploadResponse& reply)
{
    json = nlohmann::ordered_json::object();
    json["uploadUrl"] = modeljson::text(reply.uploadUrl);
}

void from_json(const nlohmann::ordered_json& json, OneDriveUploadResponse& reply)
{
    using namespace modeljson;
    expectObject(json, "OneDriveUploadResponse");
    reply.uploadUrl = requiredMember(json, "uploadUrl", readText);
}

void to_json(nlohmann::ordered_json& json, const OneDriveFileResponse& reply)
{
    json = nlohmann::ordered_json::object();
    json[downloadUrlKey] = modeljson::text(reply.downloadUrl);
}

void from_json(const nlohmann::ordered_json& json, OneDriveFileResponse& reply)
{
    using namespace modeljson;
    expectObject(json, "OneDriveFileResponse");
    // Without a download address the reply is of no use, so its absence is an error here.
    reply.downloadUrl = requiredMember(json, downloadUrlKey, readText);
}

} // namespace orvane
