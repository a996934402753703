/*
 * Writes a visited page as a JSON object and reads it back, leaving id and date forms to webjson.
 */
#include "shell/WebHistoryItem.h"

#include "shell/WebJson.h"

namespace orvane {

void to_json(nlohmann::ordered_json& json, const WebHistoryItem& record)
{
    json = nlohmann::ordered_json::object();
    json["id"] = webjson::uuid(record.id);
    json["title"] = record.title.toStdString();
    json["url"] = record.url.toStdString();
    json["visitDate"] = webjson::date(record.visitDate);
}

void from_json(const nlohmann::ordered_json& json, WebHistoryItem& record)
{
    webjson::expectObject(json, "WebHistoryItem");
    WebHistoryItem read;
    read.id = webjson::readUuid(json, "id");
    read.title = webjson::readText(json, "title");
    read.url = webjson::readText(json, "url");
    read.visitDate = webjson::readDate(json, "visitDate");
    // Reached only once all four reads succeed; a throw before this keeps the old record whole.
    record = std::move(read);
}

} // namespace orvane
