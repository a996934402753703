/*
 * Maps Alist's JSON answers to and from their structs. The payload converters handle what sits
 * under "data"; the alistjson helpers handle the envelope around it, and the response templates in
 * the header call both. decodeAlistAnswer() turns an exception thrown on the way into an empty
 * result.
 */
#include "drives/ORVXAlistResponse.h"

#include "model/ModelJson.h"

namespace orvane {

void to_json(nlohmann::ordered_json& json, const ORVXAlistAuthData& data)
{
    json = nlohmann::ordered_json::object();
    json["token"] = modeljson::text(data.token);
}

void from_json(const nlohmann::ordered_json& json, ORVXAlistAuthData& data)
{
    using namespace modeljson;
    expectObject(json, "data");
    data.token = requiredMember(json, "token", readText);
}

void to_json(nlohmann::ordered_json& json, const ORVXAlistFile& file)
{
    using modeljson::text;
    json = nlohmann::ordered_json::object();
    json["name"] = text(file.name);
    json["size"] = file.size;
    json["sign"] = text(file.sign);
    json["thumb"] = text(file.thumb);
    json["is_dir"] = file.isDir;
}

void from_json(const nlohmann::ordered_json& json, ORVXAlistFile& file)
{
    using namespace modeljson;
    expectObject(json, "content");
    file = ORVXAlistFile{
        .name = requiredMember(json, "name", readText),
        .size = requiredMember(json, "size", readInt64),
        .sign = optionalMember(json, "sign", readText).value_or(QString()),
        .thumb = optionalMember(json, "thumb", readText).value_or(QString()),
        .isDir = requiredMember(json, "is_dir", readBool),
    };
}

void to_json(nlohmann::ordered_json& json, const ORVXAlistListChildrenData& data)
{
    json = nlohmann::ordered_json::object();
    json["content"] = modeljson::recordList(data.content);
    json["total"] = data.total;
}

void from_json(const nlohmann::ordered_json& json, ORVXAlistListChildrenData& data)
{
    using namespace modeljson;
    expectObject(json, "data");
    data.content = requiredMember(json, "content", readRecordList<ORVXAlistFile>);
    data.total = requiredMember(json, "total", readInt64);
}

namespace alistjson {

// Adds to the object it is given and does not reset it, because the calling template has already
// put "data" there. An absent message is left out; the code is written in every case.
void writeEnvelope(nlohmann::ordered_json& json, const std::optional<QString>& msg, qint64 code)
{
    if (msg)
        json["msg"] = modeljson::text(*msg);
    json["code"] = code;
}

// Also checks that the envelope is an object, so from_json() calls it ahead of readCode() and
// hasData().
std::optional<QString> readMsg(const nlohmann::ordered_json& json)
{
    modeljson::expectObject(json, "ORVXAlistResponse");
    return modeljson::optionalMember(json, "msg", modeljson::readText);
}

qint64 readCode(const nlohmann::ordered_json& json)
{
    return modeljson::requiredMember(json, "code", modeljson::readInt64);
}

// Treats null like an absent member, so the payload reader is not run on it. An answer such as
// {"code":401,"data":null} still decodes, and its code remains available to tell why there is no
// payload.
bool hasData(const nlohmann::ordered_json& json)
{
    const auto it = json.find("data");
    return it != json.end() && !it->is_null();
}

} // namespace alistjson

} // namespace orvane
