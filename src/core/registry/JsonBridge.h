#pragma once

#include "core/registry/JsonText.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

// Writes values as compact JSON and makes records from JSON text or bytes, without the
// caller spelling out the conversion. A record takes part by giving itself
//
//     void to_json(nlohmann::ordered_json&, const Record&);
//     void from_json(const nlohmann::ordered_json&, Record&);
//
// next to it (found by argument-dependent lookup). Records write their fields in
// declaration order and leave out a field that holds nothing; reading, a missing or null
// optional field gives nothing, while a missing required field or a value of the wrong type
// makes the whole record unreadable. No operation throws: failures answer false or
// nothing, some after a log line.
//
// Arrays (std::vector, QList) and dictionaries (std::map, std::unordered_map, QMap, QHash)
// are written as plain JSON only: strings, numbers, Booleans, null, and arrays and
// dictionaries of those. A record inside one is not a plain value, so such a container is
// not written even though isCodable() may answer true for it.

namespace orvane {

template <class T>
concept JsonEncodable = requires(const T& value)
{
    nlohmann::ordered_json(value);
};

template <class T>
concept JsonDecodable = requires(const nlohmann::ordered_json& json)
{
    json.template get<T>();
};

template <class T>
concept JsonCodable = JsonEncodable<T> && JsonDecodable<T>;

namespace jsonbridge {

template <class T>
struct IsArray : std::false_type
{};
template <class E, class A>
struct IsArray<std::vector<E, A>> : std::true_type
{};
template <class E>
struct IsArray<QList<E>> : std::true_type
{};

template <class T>
struct IsDictionary : std::false_type
{};
template <class K, class V, class C, class A>
struct IsDictionary<std::map<K, V, C, A>> : std::true_type
{};
template <class K, class V, class H, class E, class A>
struct IsDictionary<std::unordered_map<K, V, H, E, A>> : std::true_type
{};
template <class K, class V>
struct IsDictionary<QMap<K, V>> : std::true_type
{};
template <class K, class V>
struct IsDictionary<QHash<K, V>> : std::true_type
{};

template <class T>
inline constexpr bool isArray = IsArray<std::remove_cvref_t<T>>::value;
template <class T>
inline constexpr bool isDictionary = IsDictionary<std::remove_cvref_t<T>>::value;
template <class T>
inline constexpr bool isVariant = std::is_same_v<std::remove_cvref_t<T>, QVariant>;

// The name of a type without namespaces, from the compiler's spelling of a function
// signature that names it.
QString unqualifiedTypeName(std::string_view signature);

template <class T>
QString typeName()
{
    return unqualifiedTypeName(std::source_location::current().function_name());
}

// Where a value that plain JSON cannot hold sits, and what it is.
struct PlainError
{
    QString path;
    QString type;
};

bool isCodableVariant(const QVariant& value);
bool variantHoldsArray(const QVariant& value);
bool variantToPlain(const QVariant& value, nlohmann::ordered_json& out, PlainError& error);

std::optional<QString> strictUtf8Text(const QByteArray& bytes);
std::optional<QByteArray> strictUtf8Bytes(const QString& text);

void logSerializeFailure(const QString& description);
void logCastFailure(const QString& typeName);
void logDecodeFailure(const std::exception& error);

template <class It>
decltype(auto) keyOf(const It& it)
{
    if constexpr (requires { it.key(); })
        return it.key();
    else
        return (it->first);
}

template <class It>
decltype(auto) valueOf(const It& it)
{
    if constexpr (requires { it.value(); })
        return it.value();
    else
        return (it->second);
}

template <class T>
bool toPlain(const T& value, nlohmann::ordered_json& out, PlainError& error)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        out = value;
    } else if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_same_v<V, std::monostate>) {
        out = nullptr;
    } else if constexpr (std::is_floating_point_v<V>) {
        // JSON has no NaN or infinity.
        if (!std::isfinite(value)) {
            error.type = QStringLiteral("non-finite number");
            return false;
        }
        out = value;
    } else if constexpr (std::is_arithmetic_v<V>) {
        out = value;
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
        out = std::string(value);
    } else if constexpr (std::is_same_v<V, QString>) {
        out = value.toStdString();
    } else if constexpr (isVariant<V>) {
        return variantToPlain(value, out, error);
    } else if constexpr (isArray<V>) {
        out = nlohmann::ordered_json::array();
        qsizetype index = 0;
        for (const auto& element : value) {
            nlohmann::ordered_json item;
            if (!toPlain(element, item, error)) {
                error.path.prepend(QLatin1Char('/') + QString::number(index));
                return false;
            }
            out.push_back(std::move(item));
            ++index;
        }
    } else if constexpr (isDictionary<V>) {
        out = nlohmann::ordered_json::object();
        for (auto it = value.cbegin(); it != value.cend(); ++it) {
            using K = std::remove_cvref_t<decltype(keyOf(it))>;
            std::string key;
            if constexpr (std::is_same_v<K, QString>) {
                key = keyOf(it).toStdString();
            } else if constexpr (std::is_same_v<K, std::string>) {
                key = keyOf(it);
            } else {
                error.type = QStringLiteral("key of type ") + typeName<K>();
                return false;
            }
            nlohmann::ordered_json item;
            if (!toPlain(valueOf(it), item, error)) {
                error.path.prepend(QLatin1Char('/') + QString::fromStdString(key));
                return false;
            }
            out[key] = std::move(item);
        }
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        if (!value.has_value())
            out = nullptr;
        else
            return toPlain(*value, out, error);
    } else {
        error.type = typeName<V>();
        return false;
    }
    return true;
}

} // namespace jsonbridge

// Whether the value can be written as JSON, decided by its kind:
// - an array: false when empty; otherwise only its first element decides (a record or a
//   plain value: true; an array, dictionary or QVariant: what isCodable answers for it;
//   anything else: false);
// - a dictionary: false as soon as one of its array values answers false; other values are
//   not looked at, so an empty dictionary answers true;
// - a QVariant: a list or map by the rules above, a string, number or Boolean true;
// - anything else: whether it is a codable record.
template <class T>
bool isCodable(const T& value)
{
    if constexpr (jsonbridge::isArray<T>) {
        if (value.empty())
            return false;
        using E = std::remove_cvref_t<decltype(*value.begin())>;
        if constexpr (jsonbridge::isArray<E> || jsonbridge::isDictionary<E> || jsonbridge::isVariant<E>)
            return isCodable(*value.begin());
        else
            return JsonCodable<E> || std::is_same_v<E, QString>;
    } else if constexpr (jsonbridge::isDictionary<T>) {
        for (auto it = value.cbegin(); it != value.cend(); ++it) {
            const auto& item = jsonbridge::valueOf(it);
            using V = std::remove_cvref_t<decltype(item)>;
            if constexpr (jsonbridge::isArray<V>) {
                if (!isCodable(item))
                    return false;
            } else if constexpr (jsonbridge::isVariant<V>) {
                if (jsonbridge::variantHoldsArray(item) && !isCodable(item))
                    return false;
            }
        }
        return true;
    } else if constexpr (jsonbridge::isVariant<T>) {
        return jsonbridge::isCodableVariant(value);
    } else {
        return JsonCodable<T>;
    }
}

// Compact JSON bytes. Arrays and dictionaries that hold anything but plain JSON values log
// "failed to serialize " with a description of the receiver and answer nothing. A record
// that is not codable both ways, or whose writing fails, answers nothing without a log.
template <class T>
std::optional<QByteArray> jsonData(const T& value)
{
    if constexpr (jsonbridge::isArray<T> || jsonbridge::isDictionary<T>) {
        const auto describe = [&](const QString& problem) {
            return QStringLiteral("%1 of %2: %3")
                .arg(jsonbridge::typeName<std::remove_cvref_t<T>>())
                .arg(qsizetype(value.size()))
                .arg(problem);
        };
        nlohmann::ordered_json json;
        jsonbridge::PlainError error;
        if (!jsonbridge::toPlain(value, json, error)) {
            const QString where = error.path.isEmpty() ? QString() : QStringLiteral(" at ") + error.path;
            jsonbridge::logSerializeFailure(describe(error.type + where));
            return std::nullopt;
        }
        try {
            return QByteArray::fromStdString(dumpJson(json));
        } catch (const nlohmann::json::exception&) {
            jsonbridge::logSerializeFailure(describe(QStringLiteral("text that is not UTF-8")));
            return std::nullopt;
        }
    } else if constexpr (JsonCodable<T>) {
        try {
            const nlohmann::ordered_json json = value;
            return QByteArray::fromStdString(dumpJson(json));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
}

// jsonData() as text; nothing when there are no bytes or they are not UTF-8.
template <class T>
std::optional<QString> jsonString(const T& value)
{
    const std::optional<QByteArray> bytes = jsonData(value);
    return bytes ? jsonbridge::strictUtf8Text(*bytes) : std::nullopt;
}

template <class T>
constexpr bool isCodableType()
{
    return JsonCodable<T>;
}

// One T from JSON bytes; only the reading half is needed. A type that cannot be read logs
// "Failed to cast <name> to Decodable.Type"; bytes that are not JSON or do not fit T log
// "Failed to decode JSON: " with the error.
template <class T>
std::optional<T> parse(const QByteArray& data)
{
    if constexpr (!JsonDecodable<T>) {
        jsonbridge::logCastFailure(jsonbridge::typeName<T>());
        return std::nullopt;
    } else {
        try {
            return parseJson<nlohmann::ordered_json>(data).template get<T>();
        } catch (const std::exception& error) {
            jsonbridge::logDecodeFailure(error);
            return std::nullopt;
        }
    }
}

// No bytes answer nothing quietly.
template <class T>
std::optional<T> parse(const std::optional<QByteArray>& data)
{
    return data ? parse<T>(*data) : std::nullopt;
}

// parse() of the text's UTF-8 bytes; text that has no exact UTF-8 form answers nothing.
template <class T>
std::optional<T> parse(const QString& json)
{
    const std::optional<QByteArray> bytes = jsonbridge::strictUtf8Bytes(json);
    return bytes ? parse<T>(*bytes) : std::nullopt;
}

// No text answers nothing quietly.
template <class T>
std::optional<T> parse(const std::optional<QString>& json)
{
    return json ? parse<T>(*json) : std::nullopt;
}

} // namespace orvane
