#pragma once

#include "core/registry/JsonBridge.h"
#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "core/storage/KVObject.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <typeindex>
#include <typeinfo>

namespace orvane {

// The type a caller asks a key-value store for: which type it is, and how a value of it is
// read from JSON.
class KVClass
{
public:
    template <class T>
    static KVClass of()
    {
        KVClass kind(typeid(T));
        kind.decodable_ = JsonDecodable<T>;
        kind.codable_ = JsonCodable<T>;
        kind.decode_ = &decodeAs<T>;
        kind.parse_ = &parseAs<T>;
        return kind;
    }

    std::type_index type() const { return type_; }

    template <class T>
    bool is() const
    {
        return type_ == std::type_index(typeid(T));
    }

    // Whether JSON can be read as this type; isCodableType() also asks that it writes JSON
    // (the JSON bridge's test).
    bool isDecodable() const { return decodable_; }
    bool isCodableType() const { return codable_; }

    // A value read from JSON bytes. Bytes that are not JSON or do not fit the type answer no
    // value and say why in `error`; the reason never quotes the bytes.
    KVObject decode(const QByteArray& json, QString* error = nullptr) const { return decode_(json, error); }
    // The JSON bridge's parse(), which logs its own failures.
    KVObject parse(const QByteArray& json) const { return parse_(json); }

private:
    explicit KVClass(const std::type_info& type)
        : type_(type)
    {}

    template <class T>
    static KVObject decodeAs(const QByteArray& json, QString* error)
    {
        if constexpr (JsonDecodable<T>) {
            try {
                return KVObject(parseJson<nlohmann::ordered_json>(json).template get<T>());
            } catch (const std::exception& failure) {
                if (error)
                    *error = jsonErrorText(failure);
                return {};
            }
        } else {
            if (error)
                *error = QStringLiteral("the type is not read from JSON");
            return {};
        }
    }

    template <class T>
    static KVObject parseAs(const QByteArray& json)
    {
        if constexpr (std::copy_constructible<T>) {
            std::optional<T> value = orvane::parse<T>(json);
            return value ? KVObject(std::move(*value)) : KVObject();
        } else {
            return {};
        }
    }

    std::type_index type_;
    bool decodable_ = false;
    bool codable_ = false;
    KVObject (*decode_)(const QByteArray&, QString*) = nullptr;
    KVObject (*parse_)(const QByteArray&) = nullptr;
};

} // namespace orvane
