/*
 * Gives a variant-held value its text, JSON and equality. Each operation switches on the kind, and
 * lists and maps recurse into their items, so one unsuitable item deep inside decides the answer
 * for the whole value. encoded() is the central path: description() and the comparison of records
 * go through it and catch its exceptions, while plainJson() uses it only for simple kinds that
 * cannot fail. fromJson() goes the other way and builds values from parsed JSON.
 */
#include "restiva/AnyValue.h"

#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "restiva/RestivaError.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

namespace orvane {

namespace anyvalue_detail {

// The demangler allocates its result with malloc, so it is released with free, after the text has
// been copied. On failure the raw type name is used, and freeing null does nothing.
QString typeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace anyvalue_detail

namespace {

// to_chars writes the shortest digits that read back as the same double, independent of locale:
// 0.1 gives "0.1" and 2.0 gives "2". Non-finite values are named by hand, and encoded() puts that
// name in its error message.
QString decimal(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan") : (value > 0 ? QStringLiteral("inf") : "-inf");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// The variant holds a shared pointer, so there are two steps: find it, then unwrap it. The result
// stays valid only while some AnyValue still shares the list.
const AnyValue::List* AnyValue::list() const
{
    const auto* list = std::get_if<std::shared_ptr<const List>>(&data_);
    return list ? list->get() : nullptr;
}

const AnyValue::Map* AnyValue::map() const
{
    const auto* map = std::get_if<std::shared_ptr<const Map>>(&data_);
    return map ? map->get() : nullptr;
}

QString AnyValue::description() const
{
    switch (kind()) {
    case Kind::Null:
        // A null on its own is empty text, but inside a list or map it goes through encoded() and
        // becomes a JSON null.
        return {};
    case Kind::Bool:
        return *boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Integer:
        return QString::number(*integer());
    case Kind::Double:
        return decimal(*real());
    case Kind::String:
        return *string();
    case Kind::Bytes:
        return QStringLiteral("%1 bytes").arg(bytes()->size());
    case Kind::List:
    case Kind::Map:
    case Kind::Record:
        // One item that cannot be encoded, such as a NaN in a list, fails the whole encoding. A
        // list or map then describes itself as empty text, a record as its type name.
        try {
            return QString::fromStdString(dumpJson(encoded()));
        } catch (const std::exception&) {
            if (kind() == Kind::Record)
                return std::get<std::shared_ptr<const Record>>(data_)->typeName;
            return {};
        }
    case Kind::Opaque:
        return std::get<Opaque>(data_).typeName;
    }
    return {};
}

// Answers without building any JSON. A record counts as encodable without its encoder being run,
// so encoded() can still throw for it. Empty lists and maps are encodable.
bool AnyValue::isEncodable() const
{
    switch (kind()) {
    case Kind::Opaque:
        return false;
    case Kind::Double:
        return std::isfinite(*real());
    case Kind::List:
        for (const AnyValue& item : *list()) {
            if (!item.isEncodable())
                return false;
        }
        return true;
    case Kind::Map:
        for (const auto& [key, item] : *map()) {
            if (!item.isEncodable())
                return false;
        }
        return true;
    default:
        return true;
    }
}

// Collections are walked again rather than left to isEncodable(), because a record inside may be
// writable but not readable. The record's flag was fixed when the value was built.
bool AnyValue::isCodable() const
{
    switch (kind()) {
    case Kind::Record:
        return std::get<std::shared_ptr<const Record>>(data_)->decodable;
    case Kind::List:
        for (const AnyValue& item : *list()) {
            if (!item.isCodable())
                return false;
        }
        return true;
    case Kind::Map:
        for (const auto& [key, item] : *map()) {
            if (!item.isCodable())
                return false;
        }
        return true;
    default:
        return isEncodable();
    }
}

nlohmann::ordered_json AnyValue::encoded() const
{
    using Json = nlohmann::ordered_json;
    switch (kind()) {
    case Kind::Null:
        return nullptr;
    case Kind::Bool:
        return *boolean();
    case Kind::Integer:
        return *integer();
    case Kind::Double:
        if (!std::isfinite(*real()))
            throw RestivaError(RestivaError::Code::EncodingFailed,
                               QStringLiteral("%1 is not a valid JSON number").arg(decimal(*real())));
        return *real();
    case Kind::String:
        return utf8(*string());
    case Kind::Bytes:
        return bytes()->toBase64().toStdString();
    case Kind::List: {
        Json array = Json::array();
        for (const AnyValue& item : *list())
            array.push_back(item.encoded());
        return array;
    }
    case Kind::Map: {
        // Keys are written in the sorted order of Map, not in the order of the source: an object
        // read as b, a is written back as a, b.
        Json object = Json::object();
        for (const auto& [key, item] : *map())
            object[utf8(key)] = item.encoded();
        return object;
    }
    case Kind::Record: {
        const auto& record = std::get<std::shared_ptr<const Record>>(data_);
        try {
            return record->encode();
        } catch (const RestivaError&) {
            // Passed on unchanged so that the error keeps its own code and message; any other
            // standard exception is wrapped with the record's type name in front.
            throw;
        } catch (const std::exception& error) {
            throw RestivaError(RestivaError::Code::EncodingFailed,
                               QStringLiteral("%1: %2").arg(record->typeName, jsonErrorText(error)));
        }
    }
    case Kind::Opaque:
        throw RestivaError(RestivaError::Code::EncodingFailed,
                           QStringLiteral("%1 has no JSON form").arg(std::get<Opaque>(data_).typeName));
    }
    return nullptr;
}

// Differs from encoded() by refusing instead of converting: bytes would become Base64 text and a
// record its JSON, and neither could be told from plain data afterwards. A refusal anywhere inside
// ends the walk and drops what was built so far.
std::optional<nlohmann::ordered_json> AnyValue::plainJson() const
{
    using Json = nlohmann::ordered_json;
    switch (kind()) {
    case Kind::Null:
    case Kind::Bool:
    case Kind::Integer:
    case Kind::String:
        return encoded();
    case Kind::Double:
        if (!std::isfinite(*real()))
            return std::nullopt;
        return encoded();
    case Kind::List: {
        Json array = Json::array();
        for (const AnyValue& item : *list()) {
            auto json = item.plainJson();
            if (!json)
                return std::nullopt;
            array.push_back(std::move(*json));
        }
        return array;
    }
    case Kind::Map: {
        Json object = Json::object();
        for (const auto& [key, item] : *map()) {
            auto json = item.plainJson();
            if (!json)
                return std::nullopt;
            object[utf8(key)] = std::move(*json);
        }
        return object;
    }
    case Kind::Bytes:
    case Kind::Record:
    case Kind::Opaque:
        return std::nullopt;
    }
    return std::nullopt;
}

AnyValue AnyValue::fromJson(const nlohmann::ordered_json& json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        return {};
    case nlohmann::json::value_t::boolean:
        return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return json.get<qint64>();
    case nlohmann::json::value_t::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        // The JSON parser stores non-negative integers as unsigned, so a plain 5 arrives here and
        // becomes an Integer, just as -5 does. Above 9223372036854775807 a qint64 cannot hold the
        // value, so 9223372036854775808 becomes a Double and larger numbers may lose digits.
        if (value > std::uint64_t(std::numeric_limits<qint64>::max()))
            return double(value);
        return qint64(value);
    }
    case nlohmann::json::value_t::number_float:
        return json.get<double>();
    case nlohmann::json::value_t::string:
        return QString::fromStdString(json.get_ref<const std::string&>());
    case nlohmann::json::value_t::binary:
        return QByteArray(reinterpret_cast<const char*>(json.get_binary().data()),
                          qsizetype(json.get_binary().size()));
    case nlohmann::json::value_t::array: {
        List list;
        list.reserve(json.size());
        for (const auto& item : json)
            list.push_back(fromJson(item));
        return list;
    }
    case nlohmann::json::value_t::object: {
        Map map;
        for (const auto& [key, item] : json.items())
            map.insert_or_assign(QString::fromStdString(key), fromJson(item));
        return map;
    }
    }
    return {};
}

bool operator==(const AnyValue& a, const AnyValue& b)
{
    // Kinds are not converted for the comparison, so Integer 1 and Double 1.0 are unequal.
    if (a.kind() != b.kind())
        return false;
    // Lists, maps and records are held by shared pointer, and comparing the variants would compare
    // addresses. They are compared by content here; the default branch serves the kinds stored
    // directly.
    switch (a.kind()) {
    case AnyValue::Kind::List:
        return *a.list() == *b.list();
    case AnyValue::Kind::Map:
        return *a.map() == *b.map();
    case AnyValue::Kind::Record:
        // The type name plays no part, so records of different types with the same JSON are equal.
        // A record whose encoding throws equals nothing, not even its own copy.
        try {
            return a.encoded() == b.encoded();
        } catch (const std::exception&) {
            return false;
        }
    case AnyValue::Kind::Opaque:
        return std::get<AnyValue::Opaque>(a.data_).typeName == std::get<AnyValue::Opaque>(b.data_).typeName;
    default:
        return a.data_ == b.data_;
    }
}

} // namespace orvane
