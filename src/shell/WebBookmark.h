#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// A record of the web page data, identified by `id`. JSON: "id", "title", "url", "dateAdded", all
// required.
struct WebBookmark
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString url;
    QDateTime dateAdded;
};

void to_json(nlohmann::ordered_json& json, const WebBookmark& record);
void from_json(const nlohmann::ordered_json& json, WebBookmark& record);

} // namespace orvane
