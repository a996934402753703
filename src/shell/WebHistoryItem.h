#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// A record of the web page data, identified by `id`. JSON: "id", "title", "url", "visitDate", all
// required.
struct WebHistoryItem
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString url;
    QDateTime visitDate;
};

void to_json(nlohmann::ordered_json& json, const WebHistoryItem& record);
void from_json(const nlohmann::ordered_json& json, WebHistoryItem& record);

} // namespace orvane
