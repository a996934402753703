#pragma once

#include "core/registry/JsonBridge.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace orvane {

class AnyValue;

namespace anyvalue_detail {

template <typename T>
struct IsOptional : std::false_type
{};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{};

template <typename T>
concept Textual = std::is_same_v<T, QString> || std::is_same_v<T, QStringView> ||
    std::is_same_v<T, QLatin1String> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <typename T>
concept TextKey = std::is_same_v<T, QString> || std::is_same_v<T, std::string>;

template <typename T>
concept PairEntries = requires(const T& m)
{
    typename T::key_type;
    m.begin()->first;
    m.begin()->second;
};

template <typename T>
concept KeyValueEntries = requires(const T& m)
{
    typename T::key_type;
    m.cbegin().key();
    m.cbegin().value();
};

template <typename T>
concept Iterable = requires(const T& s)
{
    typename T::value_type;
    s.begin();
    s.end();
};

template <typename T>
concept StdMap = PairEntries<T> && TextKey<typename T::key_type>;

template <typename T>
concept QtMap = KeyValueEntries<T> && TextKey<typename T::key_type>;

template <typename T>
concept Sequence =
    Iterable<T> && !Textual<T> && !std::is_same_v<T, QByteArray> && !PairEntries<T> && !KeyValueEntries<T>;

QString typeName(const std::type_info& type);
QString toQString(const std::string& text);

} // namespace anyvalue_detail

// A value of any type, as an argument of a declared call reaches the executor. It can tell
// whether it is text, bytes, a string-keyed dictionary, a list or an encodable record, and
// describe itself as text. Lists and dictionaries are shared and never change once built.
class AnyValue
{
public:
    using List = std::vector<AnyValue>;
    using Map = std::map<QString, AnyValue>;

    enum class Kind
    {
        Null,
        Bool,
        Integer,
        Double,
        String,
        Bytes,
        List,
        Map,
        Record,
        Opaque
    };

    AnyValue() = default;

    template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, AnyValue>)
        AnyValue(const T& value) // implicit: any argument converts, as it would to Any
    {
        assign(value);
    }
    // A string literal is text.
    template <std::size_t N>
    AnyValue(const char (&text)[N])
        : data_(QString::fromUtf8(text))
    {}

    Kind kind() const { return Kind(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isString() const { return kind() == Kind::String; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isMap() const { return kind() == Kind::Map; }
    bool isList() const { return kind() == Kind::List; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // Payloads; each answers nothing when the value is of another kind.
    const bool* boolean() const { return std::get_if<bool>(&data_); }
    const qint64* integer() const { return std::get_if<qint64>(&data_); }
    const double* real() const { return std::get_if<double>(&data_); }
    const QString* string() const { return std::get_if<QString>(&data_); }
    const QByteArray* bytes() const { return std::get_if<QByteArray>(&data_); }
    const List* list() const;
    const Map* map() const;

    // The text put into paths, headers and multipart text fields: text unchanged, numbers
    // in decimal, Booleans as true or false, records and collections as compact JSON.
    QString description() const;

    // Whether the value can be written as JSON through its own coding (records through
    // their to_json, bytes as Base64).
    bool isEncodable() const;
    // Encodable, and of a type that can also be read back from JSON.
    bool isCodable() const;
    // The JSON coding of the value; throws RestivaError(EncodingFailed).
    nlohmann::ordered_json encoded() const;
    // The value as plain JSON data when it is nothing but nulls, Booleans, finite numbers,
    // text, lists and dictionaries; a record or bytes anywhere inside give nothing.
    std::optional<nlohmann::ordered_json> plainJson() const;

    // JSON data as a value: objects become dictionaries, arrays lists.
    static AnyValue fromJson(const nlohmann::ordered_json& json);

    // Equal kinds and payloads; records compare by their JSON coding.
    friend bool operator==(const AnyValue& a, const AnyValue& b);

private:
    struct Record
    {
        std::function<nlohmann::ordered_json()> encode;
        bool decodable = false;
        QString typeName;
    };
    struct Opaque
    {
        QString typeName;
        bool operator==(const Opaque&) const = default;
    };

    using Data =
        std::variant<std::monostate, bool, qint64, double, QString, QByteArray, std::shared_ptr<const List>,
                     std::shared_ptr<const Map>, std::shared_ptr<const Record>, Opaque>;

    template <typename T>
    void assign(const T& value);

    Data data_;
};

template <typename T>
void AnyValue::assign(const T& value)
{
    using namespace anyvalue_detail;
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t> || std::is_same_v<U, std::nullopt_t> ||
                  std::is_same_v<U, std::monostate>) {
        data_ = std::monostate{};
    } else if constexpr (std::is_same_v<U, bool>) {
        data_ = value;
    } else if constexpr (std::is_integral_v<U>) {
        data_ = qint64(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        data_ = double(value);
    } else if constexpr (std::is_same_v<U, QString>) {
        data_ = value;
    } else if constexpr (std::is_same_v<U, QStringView> || std::is_same_v<U, QLatin1String>) {
        data_ = value.toString();
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        data_ = QString::fromUtf8(value.data(), qsizetype(value.size()));
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        data_ = QString::fromUtf8(value);
    } else if constexpr (std::is_same_v<U, QByteArray>) {
        data_ = value;
    } else if constexpr (IsOptional<U>::value) {
        if (value)
            assign(*value);
        else
            data_ = std::monostate{};
    } else if constexpr (StdMap<U>) {
        auto map = std::make_shared<Map>();
        for (const auto& [key, item] : value) {
            if constexpr (std::is_same_v<typename U::key_type, QString>)
                map->insert_or_assign(key, AnyValue(item));
            else
                map->insert_or_assign(toQString(key), AnyValue(item));
        }
        data_ = std::shared_ptr<const Map>(std::move(map));
    } else if constexpr (QtMap<U>) {
        auto map = std::make_shared<Map>();
        for (auto it = value.cbegin(); it != value.cend(); ++it) {
            if constexpr (std::is_same_v<typename U::key_type, QString>)
                map->insert_or_assign(it.key(), AnyValue(it.value()));
            else
                map->insert_or_assign(toQString(it.key()), AnyValue(it.value()));
        }
        data_ = std::shared_ptr<const Map>(std::move(map));
    } else if constexpr (Sequence<U>) {
        auto list = std::make_shared<List>();
        for (const auto& item : value)
            list->push_back(AnyValue(item));
        data_ = std::shared_ptr<const List>(std::move(list));
    } else if constexpr (JsonEncodable<U>) {
        auto record = std::make_shared<Record>();
        record->encode = [copy = value]() { return nlohmann::ordered_json(copy); };
        record->decodable = JsonDecodable<U>;
        record->typeName = typeName(typeid(U));
        data_ = std::shared_ptr<const Record>(std::move(record));
    } else {
        data_ = Opaque{typeName(typeid(U))};
    }
}

} // namespace orvane
