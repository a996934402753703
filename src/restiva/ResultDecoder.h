#pragma once

#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "restiva/AnyValue.h"
#include "restiva/RestivaError.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <any>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace orvane {

// Result types a call can decode its answer into: anything nlohmann can read, and an
// optional of such a type.
template <typename T>
concept DecodableResult = std::is_copy_constructible_v<T> &&
    (JsonDecodable<T> || (anyvalue_detail::IsOptional<T>::value && JsonDecodable<typename T::value_type>));

// A result type may bring a fast reader of its own, declared beside it:
// `readAnswer(bytes, std::type_identity<T>{})` answers the record, or nothing when it cannot
// be sure of it; the general reader then decides, so results and errors stay the same.
template <typename T>
concept HasAnswerReader = requires(const QByteArray& bytes)
{
    {
        readAnswer(bytes, std::type_identity<T>{})
        } -> std::same_as<std::optional<T>>;
};

// How far past its end an answer's buffer is allocated when the network layer reads it, so
// that a fast reader needing room past the end can read it in place.
inline constexpr qsizetype kAnswerPadding = 64;

// decodeJson without the fast reader: for an answer a fast reader of the caller's own has
// left to the tree reader, which decides on the record or the error.
template <DecodableResult T>
T decodeJsonTree(const QByteArray& bytes)
{
    using Json = nlohmann::ordered_json;
    try {
        const Json json = parseJson<Json>(bytes);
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
        // The parser's message quotes the bytes it read last: a token, in a cut sign-in answer.
        throw RestivaError(RestivaError::Code::DecodingFailed, jsonErrorText(error));
    }
}

// Reads the answer's JSON into T. An optional T reads JSON null, and an empty answer, as
// nothing. Throws RestivaError(DecodingFailed).
template <DecodableResult T>
T decodeJson(const QByteArray& bytes)
{
    if constexpr (anyvalue_detail::IsOptional<T>::value) {
        if (bytes.isEmpty())
            return std::nullopt;
        if constexpr (HasAnswerReader<typename T::value_type>) {
            if (auto record = readAnswer(bytes, std::type_identity<typename T::value_type>{}))
                return T(std::move(*record));
        }
    } else if constexpr (HasAnswerReader<T>) {
        if (auto record = readAnswer(bytes, std::type_identity<T>{}))
            return std::move(*record);
    }
    return decodeJsonTree<T>(bytes);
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

    // A result that takes more than the answer's bytes to make (a page's items converted with
    // their server's picture addresses as they are read): `decode` makes it, on whichever thread
    // decodes the answer, and throws RestivaError(DecodingFailed) as decodeJson does.
    template <typename T>
    static ResultDecoder from(std::function<T(const QByteArray&)> decode)
    {
        return ResultDecoder(
            false, [decode = std::move(decode)](const QByteArray& bytes) { return std::any(decode(bytes)); });
    }

    // An optional result reads an empty successful answer as nothing.
    bool acceptsEmpty() const { return acceptsEmpty_; }
    // Safe to call from any thread. Throws RestivaError(DecodingFailed).
    std::any decode(const QByteArray& bytes) const { return decode_(bytes); }

private:
    using Function = std::function<std::any(const QByteArray&)>;

    ResultDecoder(bool acceptsEmpty, Function decode)
        : acceptsEmpty_(acceptsEmpty)
        , decode_(std::move(decode))
    {}

    bool acceptsEmpty_;
    Function decode_;
};

} // namespace orvane
