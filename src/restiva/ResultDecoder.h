#pragma once

#include "core/registry/JsonErrorText.h"
#include "restiva/AnyValue.h"
#include "restiva/RestivaError.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <any>
#include <exception>
#include <optional>

namespace orvane {

// Result types a call can decode its answer into: anything nlohmann can read, and an
// optional of such a type.
template <typename T>
concept DecodableResult = std::is_copy_constructible_v<T> &&
    (JsonDecodable<T> || (anyvalue_detail::IsOptional<T>::value && JsonDecodable<typename T::value_type>));

// Reads the answer's JSON into T. An optional T reads JSON null, and an empty answer, as
// nothing. Throws RestivaError(DecodingFailed).
template <DecodableResult T>
T decodeJson(const QByteArray& bytes)
{
    using Json = nlohmann::ordered_json;
    if constexpr (anyvalue_detail::IsOptional<T>::value) {
        if (bytes.isEmpty())
            return std::nullopt;
    }
    try {
        const Json json = Json::parse(bytes.cbegin(), bytes.cend());
        if constexpr (anyvalue_detail::IsOptional<T>::value) {
            if (json.is_null())
                return std::nullopt;
            return T(json.get<typename T::value_type>());
        } else {
            return json.get<T>();
        }
    } catch (const RestivaError&) {
        throw;
    } catch (const std::exception& error) {
        // The parser quotes the bytes it stopped in: a sign-in answer cut inside its token
        // would put the token into the error, and from there into the sign-in's log line.
        throw RestivaError(RestivaError::Code::DecodingFailed, jsonErrorText(error));
    }
}

// How the bytes of an answer become the caller's result, with the result's type erased so
// that executors need not be templates.
class ResultDecoder
{
public:
    template <DecodableResult T>
    static ResultDecoder of()
    {
        return ResultDecoder(anyvalue_detail::IsOptional<T>::value,
                             [](const QByteArray& bytes) { return std::any(decodeJson<T>(bytes)); });
    }

    // An optional result reads an empty successful answer as nothing.
    bool acceptsEmpty() const { return acceptsEmpty_; }
    // Safe to call from any thread. Throws RestivaError(DecodingFailed).
    std::any decode(const QByteArray& bytes) const { return decode_(bytes); }

private:
    using Function = std::any (*)(const QByteArray&);

    ResultDecoder(bool acceptsEmpty, Function decode)
        : acceptsEmpty_(acceptsEmpty)
        , decode_(decode)
    {}

    bool acceptsEmpty_;
    Function decode_;
};

} // namespace orvane
