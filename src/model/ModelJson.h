#pragma once

// Strict readers and exact writers shared by the records of this library. The JSON forms
// are stored (cache rows, site records, backups) and read back by a second program, so
// reading refuses anything of the wrong type instead of guessing, and writing never
// produces null or a non-finite number.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace orvane {

using OrderedJson = nlohmann::ordered_json;

namespace modeljson {

using Json = nlohmann::ordered_json;

// Both throw the JSON library's own exceptions, so a reader catches one exception type
// whatever made a record unreadable.
[[noreturn]] void typeMismatch(std::string_view key, std::string_view expected, const Json& found);
[[noreturn]] void missingKey(std::string_view key);

void expectObject(const Json& value, std::string_view record);

QString readText(const Json& value, std::string_view key);
bool readBool(const Json& value, std::string_view key);
// A whole-valued number written with a fraction part (8.0) counts as a whole number.
qint64 readInt64(const Json& value, std::string_view key);
quint64 readUInt64(const Json& value, std::string_view key);
double readDouble(const Json& value, std::string_view key);
float readFloat(const Json& value, std::string_view key);

template <typename T>
T readRecord(const Json& value, std::string_view /*key*/)
{
    T record;
    from_json(value, record);
    return record;
}

template <typename T, typename ReadElement>
QList<T> readList(const Json& value, std::string_view key, ReadElement readElement)
{
    if (!value.is_array())
        typeMismatch(key, "an array", value);
    QList<T> list;
    list.reserve(static_cast<qsizetype>(value.size()));
    for (const Json& element : value)
        list.append(readElement(element, key));
    return list;
}

template <typename T, typename ReadValue>
QMap<QString, T> readMap(const Json& value, std::string_view key, ReadValue readValue)
{
    if (!value.is_object())
        typeMismatch(key, "an object", value);
    QMap<QString, T> map;
    for (auto it = value.begin(); it != value.end(); ++it)
        map.insert(QString::fromStdString(it.key()), readValue(it.value(), key));
    return map;
}

QStringList readTextList(const Json& value, std::string_view key);
QMap<QString, QString> readTextMap(const Json& value, std::string_view key);
QMap<QString, float> readFloatMap(const Json& value, std::string_view key);

template <typename T>
QList<T> readRecordList(const Json& value, std::string_view key)
{
    return readList<T>(value, key, readRecord<T>);
}

// An absent key and null both give nothing.
template <typename Read>
auto optionalMember(const Json& object, const char* key, Read read)
    -> std::optional<decltype(read(object, key))>
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    return read(*it, key);
}

template <typename Read>
auto requiredMember(const Json& object, const char* key, Read read) -> decltype(read(object, key))
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        missingKey(key);
    return read(*it, key);
}

Json text(const QString& value);
Json textList(const QStringList& value);
Json textMap(const QMap<QString, QString>& value);
// Numbers are written in their shortest form: a whole value as an integer ("communityRating":0),
// a single-precision value with the digits it was given (7.3, not 7.300000190734863). A
// non-finite value cannot be written and throws.
Json number(double value, std::string_view key);
Json number(float value, std::string_view key);
Json floatMap(const QMap<QString, float>& value, std::string_view key);

template <typename T>
Json recordList(const QList<T>& list)
{
    Json array = Json::array();
    for (const T& element : list) {
        Json item;
        to_json(item, element);
        array.push_back(std::move(item));
    }
    return array;
}

template <typename T>
Json record(const T& value)
{
    Json object;
    to_json(object, value);
    return object;
}

// Every record's to_json writes through this. The object is built in a local and moved into
// `json` only once complete: a value that cannot be written (a NaN) then throws before `json`
// holds anything, so a record encoded straight into a new value (`Json j = record;`) leaves
// no half-built object behind for a constructor that never finishes.
template <typename Fill>
void writeObject(Json& json, Fill&& fill)
{
    Json object = Json::object();
    fill(object);
    json = std::move(object);
}

// Writes the key only when the value is present; a field holding nothing is left out.
template <typename T, typename Write>
void writeIfSet(Json& object, const char* key, const std::optional<T>& value, Write write)
{
    if (value)
        object[key] = write(*value);
}

inline void writeIfSet(Json& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object[key] = text(*value);
}

} // namespace modeljson
} // namespace orvane
