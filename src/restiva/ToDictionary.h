#pragma once

#include "restiva/AnyValue.h"

#include <optional>

namespace orvane {

// The value's JSON coding read back as a string-keyed dictionary (nested objects as
// dictionaries, arrays as lists): a record yields its fields; a value whose coding is an
// array, text, a number or null yields nothing. Throws RestivaError(EncodingFailed) when
// the value cannot be encoded.
template <typename T>
std::optional<AnyValue::Map> toDictionary(const T& value)
{
    const auto json = AnyValue(value).encoded();
    if (!json.is_object())
        return std::nullopt;
    return *AnyValue::fromJson(json).map();
}

} // namespace orvane
