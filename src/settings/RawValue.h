#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace orvane {

// Enumerations that are stored and exchanged as texts ("raw values") specialise this with
// a `cases` table: every case with its text, in declaration order.
template <typename E>
struct RawValues;

template <typename E>
concept RawValueEnum = std::is_enum_v<E> && requires
{
    RawValues<E>::cases;
};

template <RawValueEnum E>
QString rawValue(E value)
{
    for (const auto& [entry, text] : RawValues<E>::cases) {
        if (entry == value)
            return QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    return {};
}

// Exact, case-sensitive match of a raw value; any other text gives nothing.
template <RawValueEnum E>
std::optional<E> fromRawValue(QStringView text)
{
    for (const auto& [entry, raw] : RawValues<E>::cases) {
        if (text == QLatin1StringView(raw.data(), qsizetype(raw.size())))
            return entry;
    }
    return std::nullopt;
}

template <RawValueEnum E>
QList<E> allCases()
{
    QList<E> cases;
    for (const auto& entry : RawValues<E>::cases)
        cases.append(entry.first);
    return cases;
}

} // namespace orvane

// JSON coding as one string; decoding a text that is no raw value fails. Only the forward
// declarations are included: this header reaches most units, and only the few that convert
// to JSON need the whole library, which they include themselves.
template <orvane::RawValueEnum E>
struct nlohmann::adl_serializer<E, void>
{
    template <typename BasicJson>
    static void to_json(BasicJson& json, E value)
    {
        json = orvane::rawValue(value).toStdString();
    }

    template <typename BasicJson>
    static void from_json(const BasicJson& json, E& value)
    {
        if (!json.is_string())
            throw BasicJson::type_error::create(302, "raw value must be a string", &json);
        const auto& text = json.template get_ref<const typename BasicJson::string_t&>();
        const auto decoded = orvane::fromRawValue<E>(QString::fromStdString(text));
        if (!decoded)
            throw BasicJson::other_error::create(501, "unknown raw value \"" + text + "\"", &json);
        value = *decoded;
    }
};
