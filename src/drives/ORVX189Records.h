#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// The wire records of the 189 cloud web service and the forms its sign-in posts. Answers
// read with the JSON keys named as the members; unknown keys are ignored, a required member
// that is missing, null or of another type fails the whole answer.

// The application configuration the login host hands out for the login page's "appId".
struct ORVX180AppConfig
{
    QString accountType;
    bool isOauth2 = false;
    QString mailSuffix;
    QString returnUrl;
    QString paramId;
    qint64 clientType = 0;

    bool operator==(const ORVX180AppConfig&) const = default;
};

// How credentials are encrypted: `pre` goes in front of each encrypted credential; `pubKey`
// is the RSA public key as Base64 of its DER bytes.
struct ORVX180EncryptConfig
{
    QString pre;
    QString pubKey;

    bool operator==(const ORVX180EncryptConfig&) const = default;
};

// The envelope of the three sign-in answers. Both members may be absent or null.
template <typename Payload>
struct ORVX189Response
{
    std::optional<Payload> data;
    std::optional<QString> msg;

    bool operator==(const ORVX189Response&) const = default;
};

// One file or folder; `id` addresses it in every later request.
struct ORVX189FileItem
{
    qint64 id = 0;
    QString name;
    std::optional<qint64> size;
    std::optional<qint64> parentId;

    bool operator==(const ORVX189FileItem&) const = default;
};

// One page of a folder.
struct ORVX189FileChildren
{
    qint64 count = 0;
    QList<ORVX189FileItem> fileList;
    QList<ORVX189FileItem> folderList;

    bool operator==(const ORVX189FileChildren&) const = default;
};

struct ORVX189ListChildrenResponse
{
    qint64 res_code = 0;
    ORVX189FileChildren fileListAO;

    bool operator==(const ORVX189ListChildrenResponse&) const = default;
};

// One playable rendition: its address, with or without a scheme.
struct ORVX189VideoQuality
{
    QString url;

    bool operator==(const ORVX189VideoQuality&) const = default;
};

struct ORVX189VideoPlayInfo
{
    ORVX189VideoQuality normal;

    bool operator==(const ORVX189VideoPlayInfo&) const = default;
};

struct ORVX189FileInfo
{
    QString downloadUrl;
    // Preferred over the download address when present.
    std::optional<QString> videoUrl;
    QString fileName;
    QString fileType;

    bool operator==(const ORVX189FileInfo&) const = default;
};

void to_json(nlohmann::ordered_json& json, const ORVX180AppConfig& config);
void from_json(const nlohmann::ordered_json& json, ORVX180AppConfig& config);
void to_json(nlohmann::ordered_json& json, const ORVX180EncryptConfig& config);
void from_json(const nlohmann::ordered_json& json, ORVX180EncryptConfig& config);
void to_json(nlohmann::ordered_json& json, const ORVX189FileItem& item);
void from_json(const nlohmann::ordered_json& json, ORVX189FileItem& item);
void to_json(nlohmann::ordered_json& json, const ORVX189FileChildren& children);
void from_json(const nlohmann::ordered_json& json, ORVX189FileChildren& children);
void to_json(nlohmann::ordered_json& json, const ORVX189ListChildrenResponse& listing);
void from_json(const nlohmann::ordered_json& json, ORVX189ListChildrenResponse& listing);
void to_json(nlohmann::ordered_json& json, const ORVX189VideoQuality& quality);
void from_json(const nlohmann::ordered_json& json, ORVX189VideoQuality& quality);
void to_json(nlohmann::ordered_json& json, const ORVX189VideoPlayInfo& info);
void from_json(const nlohmann::ordered_json& json, ORVX189VideoPlayInfo& info);
void to_json(nlohmann::ordered_json& json, const ORVX189FileInfo& info);
void from_json(const nlohmann::ordered_json& json, ORVX189FileInfo& info);

namespace cloud189json {
void writeEnvelope(nlohmann::ordered_json& json, const std::optional<QString>& msg);
std::optional<QString> readMsg(const nlohmann::ordered_json& json);
// The "data" member, when present and not null.
const nlohmann::ordered_json* dataOf(const nlohmann::ordered_json& json);
void readPayload(const nlohmann::ordered_json& json, QString& text);
void writePayload(nlohmann::ordered_json& json, const QString& text);

template <typename Record>
void readPayload(const nlohmann::ordered_json& json, Record& record)
{
    record = json.get<Record>();
}

template <typename Record>
void writePayload(nlohmann::ordered_json& json, const Record& record)
{
    json = record;
}
} // namespace cloud189json

template <typename Payload>
void to_json(nlohmann::ordered_json& json, const ORVX189Response<Payload>& response)
{
    json = nlohmann::ordered_json::object();
    if (response.data)
        cloud189json::writePayload(json["data"], *response.data);
    cloud189json::writeEnvelope(json, response.msg);
}

template <typename Payload>
void from_json(const nlohmann::ordered_json& json, ORVX189Response<Payload>& response)
{
    response.msg = cloud189json::readMsg(json);
    response.data.reset();
    if (const auto* data = cloud189json::dataOf(json))
        cloud189json::readPayload(*data, response.data.emplace());
}

// An answer's body read as a record, or why it did not read. The reason never quotes the
// body: listings and play answers carry addresses that grant access.
template <typename Record>
struct ORVX189Reading
{
    std::optional<Record> record;
    QString failure;
};

namespace cloud189json {
nlohmann::ordered_json parseAnswer(const QByteArray& body);
QString failureOf(const std::exception& error);
QString describe(const nlohmann::ordered_json& json);
} // namespace cloud189json

template <typename Record>
ORVX189Reading<Record> decode189Answer(const QByteArray& body)
{
    ORVX189Reading<Record> reading;
    try {
        reading.record = cloud189json::parseAnswer(body).template get<Record>();
    } catch (const std::exception& error) {
        reading.failure = cloud189json::failureOf(error);
    }
    return reading;
}

// A record as a log line shows it: its JSON, compact.
template <typename Record>
QString describe189(const Record& record)
{
    nlohmann::ordered_json json;
    to_json(json, record);
    return cloud189json::describe(json);
}

// A form as it is built: field names and values in the order they are made.
using ORVX189Form = QList<QPair<QString, QString>>;

// The application-configuration form: "version" "2.0" and "appKey".
ORVX189Form appConfigForm(const QString& appId);
// The encryption-configuration form: "appId".
ORVX189Form encryptConfigForm(const QString& appId);
// The sign-in form's 18 fields. `userName` and `password` are already encrypted, each with
// the encryption's prefix in front.
ORVX189Form signInForm(const QString& appId, const ORVX180AppConfig& config, const QString& userName,
                       const QString& password);
// The URL-encoded body of a form: names and values percent-encoded, pairs in the encoder's
// order.
QByteArray formBody(const ORVX189Form& form);

} // namespace orvane
