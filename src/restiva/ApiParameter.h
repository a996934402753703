#pragma once

#include "restiva/AnyValue.h"
#include "restiva/ParamAnnotation.h"

#include <QString>

#include <optional>
#include <typeindex>

namespace orvane {

// One argument of a call as the executor reads it: the argument's name in the declaration
// (not its wire name, which sits in the annotation), its value without its type, the
// identity of its declared type, its role and its declared default. The default travels
// along for the record only; the value sent is always `value`.
class AnyApiParameter
{
public:
    const QString& key() const { return key_; }
    const AnyValue& value() const { return value_; }
    std::type_index valueType() const { return valueType_; }
    const ParamAnnotation& annotation() const { return annotation_; }
    const std::optional<AnyValue>& defaultValue() const { return defaultValue_; }

protected:
    AnyApiParameter(QString key, AnyValue value, std::type_index valueType, ParamAnnotation annotation,
                    std::optional<AnyValue> defaultValue)
        : key_(std::move(key))
        , value_(std::move(value))
        , valueType_(valueType)
        , annotation_(std::move(annotation))
        , defaultValue_(std::move(defaultValue))
    {}

private:
    QString key_;
    AnyValue value_;
    std::type_index valueType_;
    ParamAnnotation annotation_;
    std::optional<AnyValue> defaultValue_;
};

// Builds the type-erased parameter from a value of the argument's declared type T, which it
// records as `valueType`. It adds no state, so a list of AnyApiParameter holds it whole.
template <typename T>
class ApiParameter : public AnyApiParameter
{
public:
    ApiParameter(QString key, const T& value, ParamAnnotation annotation,
                 std::optional<AnyValue> defaultValue = std::nullopt)
        : AnyApiParameter(std::move(key), AnyValue(value), typeid(T), std::move(annotation),
                          std::move(defaultValue))
    {}
};

} // namespace orvane
