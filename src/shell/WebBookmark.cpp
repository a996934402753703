/*
 * Turns a bookmark into a JSON object, keys in the order assigned, and back through the webjson
 * readers.
 */
#include "shell/WebBookmark.h"

#include "shell/WebJson.h"

namespace orvane {

void to_json(nlohmann::ordered_json& json, const WebBookmark& record)
{
    json = nlohmann::ordered_json::object();
    json["id"] = webjson::uuid(record.id);
    json["title"] = record.title.toStdString();
    json["url"] = record.url.toStdString();
    json["dateAdded"] = webjson::date(record.dateAdded);
}

void from_json(const nlohmann::ordered_json& json, WebBookmark& record)
{
    webjson::expectObject(json, "WebBookmark");
    // Fields gather in a local first, so a throw on a missing key leaves the caller's record
    // untouched.
    WebBookmark read;
    read.id = webjson::readUuid(json, "id");
    read.title = webjson::readText(json, "title");
    read.url = webjson::readText(json, "url");
    read.dateAdded = webjson::readDate(json, "dateAdded");
    record = std::move(read);
}

} // namespace orvane
