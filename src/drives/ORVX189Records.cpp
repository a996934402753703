/*
 * Converts the 189 cloud's records to and from JSON and builds the form bodies its sign-in posts.
 * decode189Answer() drives the reading: parseAnswer() turns the body into a JSON tree, the
 * from_json overloads fill the records from it, nested ones through readRecord and readRecordList,
 * and an exception on the way becomes failure text through failureOf(). The sign-in answers pass
 * through the envelope helpers in cloud189json first, which split "msg" from "data". In the other
 * direction, to_json feeds describe189() for log lines, while the form builders produce ordered
 * field lists that formBody() encodes.
 */
#include "drives/ORVX189Records.h"

#include "core/registry/JsonText.h"
#include "model/ModelJson.h"
#include "restiva/QueryEncoder.h"

namespace orvane {

// The member order here is the order in the output, because ordered_json keeps insertion order.
void to_json(nlohmann::ordered_json& json, const ORVX180AppConfig& config)
{
    using modeljson::text;
    json = nlohmann::ordered_json::object();
    json["accountType"] = text(config.accountType);
    json["isOauth2"] = config.isOauth2;
    json["mailSuffix"] = text(config.mailSuffix);
    json["returnUrl"] = text(config.returnUrl);
    json["paramId"] = text(config.paramId);
    json["clientType"] = config.clientType;
}

// Read as the payload of a sign-in envelope, hence the label "data" instead of the type's name.
void from_json(const nlohmann::ordered_json& json, ORVX180AppConfig& config)
{
    using namespace modeljson;
    expectObject(json, "data");
    // The new value is built completely before it is assigned, so a read that throws leaves
    // `config` as it was.
    config = ORVX180AppConfig{
        .accountType = requiredMember(json, "accountType", readText),
        .isOauth2 = requiredMember(json, "isOauth2", readBool),
        .mailSuffix = requiredMember(json, "mailSuffix", readText),
        .returnUrl = requiredMember(json, "returnUrl", readText),
        .paramId = requiredMember(json, "paramId", readText),
        .clientType = requiredMember(json, "clientType", readInt64),
    };
}

void to_json(nlohmann::ordered_json& json, const ORVX180EncryptConfig& config)
{
    using modeljson::text;
    json = nlohmann::ordered_json::object();
    json["pre"] = text(config.pre);
    json["pubKey"] = text(config.pubKey);
}

// Both members are required: without `pre` or `pubKey` the credentials could not be put in the
// form the sign-in expects, so the answer fails here.
void from_json(const nlohmann::ordered_json& json, ORVX180EncryptConfig& config)
{
    using namespace modeljson;
    expectObject(json, "data");
    config = ORVX180EncryptConfig{
        .pre = requiredMember(json, "pre", readText),
        .pubKey = requiredMember(json, "pubKey", readText),
    };
}

void to_json(nlohmann::ordered_json& json, const ORVX189FileItem& item)
{
    // Starting from a fresh object keeps a "size" or "parentId" from an earlier value of `json`
    // out of an item that has none.
    json = nlohmann::ordered_json::object();
    json["id"] = item.id;
    json["name"] = modeljson::text(item.name);
    // Presence is tested, not the value: a size of 0 is written as 0, an unset one leaves no key.
    if (item.size)
        json["size"] = *item.size;
    if (item.parentId)
        json["parentId"] = *item.parentId;
}

// Files and folders share this reader. An absent "size" stays unset, which the file provider later
// lists as -1; a missing "id" or "name" throws and so costs the whole page, not just this item.
void from_json(const nlohmann::ordered_json& json, ORVX189FileItem& item)
{
    using namespace modeljson;
    expectObject(json, "ORVX189FileItem");
    item = ORVX189FileItem{
        .id = requiredMember(json, "id", readInt64),
        .name = requiredMember(json, "name", readText),
        .size = optionalMember(json, "size", readInt64),
        .parentId = optionalMember(json, "parentId", readInt64),
    };
}

void to_json(nlohmann::ordered_json& json, const ORVX189FileChildren& children)
{
    json = nlohmann::ordered_json::object();
    json["count"] = children.count;
    json["fileList"] = modeljson::recordList(children.fileList);
    json["folderList"] = modeljson::recordList(children.folderList);
}

// `count` is taken as the service states it and is not compared with the lengths of the two lists,
// so it may be larger than what they hold.
void from_json(const nlohmann::ordered_json& json, ORVX189FileChildren& children)
{
    using namespace modeljson;
    expectObject(json, "fileListAO");
    children = ORVX189FileChildren{
        .count = requiredMember(json, "count", readInt64),
        .fileList = requiredMember(json, "fileList", readRecordList<ORVX189FileItem>),
        .folderList = requiredMember(json, "folderList", readRecordList<ORVX189FileItem>),
    };
}

void to_json(nlohmann::ordered_json& json, const ORVX189ListChildrenResponse& listing)
{
    json = nlohmann::ordered_json::object();
    json["res_code"] = listing.res_code;
    json["fileListAO"] = listing.fileListAO;
}

// `res_code` must be present but its value is not judged here: a non-zero code still decodes when
// "fileListAO" is readable.
void from_json(const nlohmann::ordered_json& json, ORVX189ListChildrenResponse& listing)
{
    using namespace modeljson;
    expectObject(json, "ORVX189ListChildrenResponse");
    listing = ORVX189ListChildrenResponse{
        .res_code = requiredMember(json, "res_code", readInt64),
        .fileListAO = requiredMember(json, "fileListAO", readRecord<ORVX189FileChildren>),
    };
}

void to_json(nlohmann::ordered_json& json, const ORVX189VideoQuality& quality)
{
    json = nlohmann::ordered_json::object();
    json["url"] = modeljson::text(quality.url);
}

// The address is kept as received, so "//host/v" stays without a scheme until
// ORVX189DriveApi::withScheme() is applied.
void from_json(const nlohmann::ordered_json& json, ORVX189VideoQuality& quality)
{
    using namespace modeljson;
    expectObject(json, "normal");
    quality.url = requiredMember(json, "url", readText);
}

void to_json(nlohmann::ordered_json& json, const ORVX189VideoPlayInfo& info)
{
    json = nlohmann::ordered_json::object();
    json["normal"] = info.normal;
}

void from_json(const nlohmann::ordered_json& json, ORVX189VideoPlayInfo& info)
{
    using namespace modeljson;
    expectObject(json, "ORVX189VideoPlayInfo");
    info.normal = requiredMember(json, "normal", readRecord<ORVX189VideoQuality>);
}

void to_json(nlohmann::ordered_json& json, const ORVX189FileInfo& info)
{
    using modeljson::text;
    json = nlohmann::ordered_json::object();
    json["downloadUrl"] = text(info.downloadUrl);
    if (info.videoUrl)
        json["videoUrl"] = text(*info.videoUrl);
    json["fileName"] = text(info.fileName);
    json["fileType"] = text(info.fileType);
}

// A missing "videoUrl" is accepted, but "downloadUrl" is required even when a video address is
// there to be preferred.
void from_json(const nlohmann::ordered_json& json, ORVX189FileInfo& info)
{
    using namespace modeljson;
    expectObject(json, "ORVX189FileInfo");
    info = ORVX189FileInfo{
        .downloadUrl = requiredMember(json, "downloadUrl", readText),
        .videoUrl = optionalMember(json, "videoUrl", readText),
        .fileName = requiredMember(json, "fileName", readText),
        .fileType = requiredMember(json, "fileType", readText),
    };
}

namespace cloud189json {

// Adds to the object that already holds "data", so it must not reset `json`.
void writeEnvelope(nlohmann::ordered_json& json, const std::optional<QString>& msg)
{
    if (msg)
        json["msg"] = modeljson::text(*msg);
}

// Also the envelope's shape check, which is why from_json calls it before dataOf(): find() on an
// array just reports nothing found, so without the check "[]" would pass as an empty response.
std::optional<QString> readMsg(const nlohmann::ordered_json& json)
{
    modeljson::expectObject(json, "ORVX189Response");
    return modeljson::optionalMember(json, "msg", modeljson::readText);
}

// The pointer refers into `json` and is valid only as long as that tree lives unchanged.
// {"data":null} gives nullptr, {"data":""} a pointer to an empty string.
const nlohmann::ordered_json* dataOf(const nlohmann::ordered_json& json)
{
    const auto it = json.find("data");
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

// Being a non-template, this overload wins over the generic readPayload() for QString, so text
// goes through modeljson instead of get<QString>().
void readPayload(const nlohmann::ordered_json& json, QString& text)
{
    text = modeljson::readText(json, "data");
}

void writePayload(nlohmann::ordered_json& json, const QString& text)
{
    json = modeljson::text(text);
}

nlohmann::ordered_json parseAnswer(const QByteArray& body)
{
    return parseJson<nlohmann::ordered_json>(body);
}

// The cast also matches errors thrown while parsing ordered_json, since both JSON types share one
// parse_error class.
QString failureOf(const std::exception& error)
{
    // A parse error's text quotes the bytes it stopped at; only where is told.
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&error))
        return QStringLiteral("the answer is not JSON (byte %1)").arg(parse->byte);
    return QString::fromUtf8(error.what());
}

QString describe(const nlohmann::ordered_json& json)
{
    return QString::fromStdString(dumpJson(json));
}

} // namespace cloud189json

// The same identifier travels as "appKey" here and in signInForm(), but as "appId" in
// encryptConfigForm(). The version texts differ too: "2.0" here, "v2.0" at sign-in.
ORVX189Form appConfigForm(const QString& appId)
{
    return {
        {QStringLiteral("version"), QStringLiteral("2.0")},
        {QStringLiteral("appKey"), appId},
    };
}

ORVX189Form encryptConfigForm(const QString& appId)
{
    return {{QStringLiteral("appId"), appId}};
}

// All six members of `config` are handed back to the service, the flag as "1" or "0" and the
// client type in decimal. Fields without a value are still listed, with empty text.
ORVX189Form signInForm(const QString& appId, const ORVX180AppConfig& config, const QString& userName,
                       const QString& password)
{
    return {
        {QStringLiteral("version"), QStringLiteral("v2.0")},
        {QStringLiteral("apToken"), QString()},
        {QStringLiteral("appKey"), appId},
        {QStringLiteral("accountType"), config.accountType},
        {QStringLiteral("userName"), userName},
        {QStringLiteral("epd"), password},
        {QStringLiteral("captchaType"), QString()},
        {QStringLiteral("validateCode"), QString()},
        {QStringLiteral("smsValidateCode"), QString()},
        {QStringLiteral("captchaToken"), QString()},
        {QStringLiteral("returnUrl"), config.returnUrl},
        {QStringLiteral("mailSuffix"), config.mailSuffix},
        {QStringLiteral("dynamicCheck"), QStringLiteral("FALSE")},
        {QStringLiteral("clientType"), QString::number(config.clientType)},
        {QStringLiteral("cb_SaveName"), QStringLiteral("3")},
        {QStringLiteral("isOauth2"), config.isOauth2 ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("state"), QString()},
        {QStringLiteral("paramId"), config.paramId},
    };
}

// Going through a map drops the form's own order and keeps one value per name: for a=1 followed by
// a=2, a=2 is sent.
QByteArray formBody(const ORVX189Form& form)
{
    AnyValue::Map fields;
    for (const auto& [name, value] : form)
        fields.insert_or_assign(name, AnyValue(value));
    // Latin-1 loses nothing here because percent-encoded text is plain ASCII; unencoded characters
    // beyond Latin-1 would not survive the conversion.
    return QueryEncoder::encode(fields).toLatin1();
}

} // namespace orvane
