#pragma once

#include <QDateTime>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <string_view>

// The JSON forms shared by the web page's records: identities as UUID texts, dates as
// seconds since 2001-01-01 00:00:00 UTC, every key required.
namespace orvane::webjson {

nlohmann::ordered_json uuid(const QUuid& id);
nlohmann::ordered_json date(const QDateTime& time);
QUuid readUuid(const nlohmann::ordered_json& object, const char* key);
QDateTime readDate(const nlohmann::ordered_json& object, const char* key);
QString readText(const nlohmann::ordered_json& object, const char* key);
bool readBool(const nlohmann::ordered_json& object, const char* key);
void expectObject(const nlohmann::ordered_json& value, std::string_view record);

} // namespace orvane::webjson
