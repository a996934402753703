#pragma once

#include <QList>
#include <QString>

#include "core/registry/JsonText.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The sign-in answer's payload.
struct ORVXAlistAuthData
{
    QString token;

    bool operator==(const ORVXAlistAuthData&) const = default;
};

// One folder entry.
struct ORVXAlistFile
{
    QString name;
    qint64 size = 0;
    // Read as "" when absent: entries without them are common, and one must not empty a folder.
    QString sign;
    QString thumb;
    bool isDir = false;

    bool operator==(const ORVXAlistFile&) const = default;
};

// The listing answer's payload.
struct ORVXAlistListChildrenData
{
    QList<ORVXAlistFile> content;
    qint64 total = 0;

    bool operator==(const ORVXAlistListChildrenData&) const = default;
};

// The envelope of every answer. "code" is required; "data" and "msg" may be absent or null.
template <typename Payload>
struct ORVXAlistResponse
{
    std::optional<Payload> data;
    std::optional<QString> msg;
    qint64 code = 0;

    bool operator==(const ORVXAlistResponse&) const = default;
};

void to_json(nlohmann::ordered_json& json, const ORVXAlistAuthData& data);
void from_json(const nlohmann::ordered_json& json, ORVXAlistAuthData& data);
void to_json(nlohmann::ordered_json& json, const ORVXAlistFile& file);
void from_json(const nlohmann::ordered_json& json, ORVXAlistFile& file);
void to_json(nlohmann::ordered_json& json, const ORVXAlistListChildrenData& data);
void from_json(const nlohmann::ordered_json& json, ORVXAlistListChildrenData& data);

namespace alistjson {
void writeEnvelope(nlohmann::ordered_json& json, const std::optional<QString>& msg, qint64 code);
std::optional<QString> readMsg(const nlohmann::ordered_json& json);
qint64 readCode(const nlohmann::ordered_json& json);
bool hasData(const nlohmann::ordered_json& json);
} // namespace alistjson

template <typename Payload>
void to_json(nlohmann::ordered_json& json, const ORVXAlistResponse<Payload>& response)
{
    json = nlohmann::ordered_json::object();
    if (response.data)
        json["data"] = *response.data;
    alistjson::writeEnvelope(json, response.msg, response.code);
}

template <typename Payload>
void from_json(const nlohmann::ordered_json& json, ORVXAlistResponse<Payload>& response)
{
    response.msg = alistjson::readMsg(json);
    response.code = alistjson::readCode(json);
    response.data =
        alistjson::hasData(json) ? std::optional<Payload>(json.at("data").get<Payload>()) : std::nullopt;
}

// An answer's body read as the envelope of `Payload`; nothing when it does not read.
template <typename Payload>
std::optional<ORVXAlistResponse<Payload>> decodeAlistAnswer(const QByteArray& body)
{
    try {
        return parseJson<nlohmann::ordered_json>(body).template get<ORVXAlistResponse<Payload>>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace orvane
