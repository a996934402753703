#pragma once

#include "core/registry/JsonBridge.h"
#include "core/registry/JsonText.h"

#include <QByteArray>

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace orvane {

// A value handed to a key-value store or answered by one: nothing, or one value of any
// copyable type. Stores decide what to do by its kind (bytes, a media list, a JSON record,
// anything else). Copies share the value, so a long list is not copied on its way through.
class KVObject
{
public:
    KVObject() = default;
    KVObject(std::nullptr_t) {}

    template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, KVObject> &&
             !std::same_as<std::remove_cvref_t<T>, std::nullptr_t> &&
             !std::is_array_v<std::remove_cvref_t<T>> && !std::is_pointer_v<std::remove_cvref_t<T>> &&
             std::copy_constructible<std::remove_cvref_t<T>>) KVObject(T&& value)
        : holder_(std::make_shared<HolderOf<std::remove_cvref_t<T>>>(std::forward<T>(value)))
    {}

    // Shares a value the caller already holds.
    template <class T>
    static KVObject shared(std::shared_ptr<const T> value)
    {
        KVObject object;
        if (value)
            object.holder_ = std::make_shared<SharedHolderOf<T>>(std::move(value));
        return object;
    }

    bool isNull() const { return !holder_; }

    template <class T>
    bool is() const
    {
        return holder_ && holder_->type() == typeid(T);
    }

    // The value when it is a T; nothing for another type or no value.
    template <class T>
    std::shared_ptr<const T> share() const
    {
        if (!is<T>())
            return {};
        return std::shared_ptr<const T>(holder_, static_cast<const T*>(holder_->address()));
    }

    template <class T>
    std::optional<T> value() const
    {
        const std::shared_ptr<const T> shared = share<T>();
        return shared ? std::optional<T>(*shared) : std::nullopt;
    }

    // Whether the value's type writes and reads JSON as a record (false with no value).
    bool isCodableType() const { return holder_ && holder_->isCodableType(); }
    // Compact JSON from the type's own writer; nothing when the type has none or writing
    // fails (a non-finite number, text that is not UTF-8).
    std::optional<QByteArray> encode() const { return holder_ ? holder_->encode() : std::nullopt; }

    // The JSON bridge's view of the value: isCodable() and jsonData() (see JsonBridge.h).
    bool isBridgeCodable() const { return holder_ && holder_->isBridgeCodable(); }
    std::optional<QByteArray> bridgeJsonData() const
    {
        return holder_ ? holder_->bridgeJsonData() : std::nullopt;
    }

private:
    struct Holder
    {
        virtual ~Holder() = default;
        virtual const std::type_info& type() const = 0;
        virtual const void* address() const = 0;
        virtual bool isCodableType() const = 0;
        virtual std::optional<QByteArray> encode() const = 0;
        virtual bool isBridgeCodable() const = 0;
        virtual std::optional<QByteArray> bridgeJsonData() const = 0;
    };

    template <class T>
    struct HolderBase : Holder
    {
        virtual const T& get() const = 0;

        const std::type_info& type() const override { return typeid(T); }
        const void* address() const override { return &get(); }
        bool isCodableType() const override { return JsonCodable<T>; }
        std::optional<QByteArray> encode() const override
        {
            if constexpr (JsonEncodable<T>) {
                try {
                    const nlohmann::ordered_json json = get();
                    return QByteArray::fromStdString(dumpJson(json));
                } catch (const std::exception&) {
                    return std::nullopt;
                }
            } else {
                return std::nullopt;
            }
        }
        bool isBridgeCodable() const override { return isCodable(get()); }
        std::optional<QByteArray> bridgeJsonData() const override { return jsonData(get()); }
    };

    template <class T>
    struct HolderOf final : HolderBase<T>
    {
        template <class U>
        explicit HolderOf(U&& value)
            : stored(std::forward<U>(value))
        {}
        const T& get() const override { return stored; }
        T stored;
    };

    template <class T>
    struct SharedHolderOf final : HolderBase<T>
    {
        explicit SharedHolderOf(std::shared_ptr<const T> value)
            : stored(std::move(value))
        {}
        const T& get() const override { return *stored; }
        std::shared_ptr<const T> stored;
    };

    std::shared_ptr<const Holder> holder_;
};

} // namespace orvane
