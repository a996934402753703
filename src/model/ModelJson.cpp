/*
 * Converts single JSON values to Qt and number types and back, and throws the JSON library's own
 * exceptions for whatever does not fit. The readers test the stored kind first and hand a mismatch
 * to typeMismatch, which never returns, so the code after a check can rely on the type. The list
 * and map readers pass an element reader to the header's templates together with the container's
 * key, so a wrong text or number inside is reported under that key. Floats are written through the
 * double overload of number, which chooses between integer and floating form.
 */
#include "model/ModelJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orvane::modeljson {

namespace {

// 2^63 and 2^64 as doubles: the first values that no longer fit the integer types.
constexpr double kInt64Limit = 9223372036854775808.0;
constexpr double kUInt64Limit = 18446744073709551616.0;

// The finite test is needed because truncating infinity gives infinity again, which would pass as
// whole.
bool isWhole(double value)
{
    return std::isfinite(value) && std::trunc(value) == value;
}

std::string quoted(std::string_view key)
{
    return '"' + std::string(key) + '"';
}

} // namespace

void typeMismatch(std::string_view key, std::string_view expected, const Json& found)
{
    throw Json::type_error::create(
        302, quoted(key) + " must be " + std::string(expected) + ", found " + found.type_name(), &found);
}

void missingKey(std::string_view key)
{
    throw Json::out_of_range::create(403, "key " + quoted(key) + " not found", nullptr);
}

void expectObject(const Json& value, std::string_view record)
{
    if (!value.is_object())
        typeMismatch(record, "an object", value);
}

QString readText(const Json& value, std::string_view key)
{
    if (!value.is_string())
        typeMismatch(key, "a string", value);
    return QString::fromStdString(value.get_ref<const std::string&>());
}

bool readBool(const Json& value, std::string_view key)
{
    if (!value.is_boolean())
        typeMismatch(key, "a Boolean", value);
    return value.get<bool>();
}

qint64 readInt64(const Json& value, std::string_view key)
{
    // This test has to come first: is_number_integer is also true for unsigned values, and reading
    // 2^63 as signed would turn it into a negative number.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            typeMismatch(key, "a whole number in the 64-bit range", value);
        return static_cast<qint64>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The upper bound is exclusive because the largest qint64, 2^63 - 1, has no exact double,
        // and casting 2^63 itself would be undefined. So 8.0 gives 8, while 8.5 falls through to
        // the mismatch.
        if (isWhole(number) && number >= -kInt64Limit && number < kInt64Limit)
            return static_cast<qint64>(number);
    }
    typeMismatch(key, "a whole number", value);
}

quint64 readUInt64(const Json& value, std::string_view key)
{
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    // Signed storage does not mean negative: number() below stores a whole 5.0 as a signed 5,
    // which is accepted here. A -1 reaches the mismatch at the end.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 0)
            return static_cast<quint64>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (isWhole(number) && number >= 0 && number < kUInt64Limit)
            return static_cast<quint64>(number);
    }
    typeMismatch(key, "a non-negative whole number", value);
}

double readDouble(const Json& value, std::string_view key)
{
    if (!value.is_number())
        typeMismatch(key, "a number", value);
    return value.get<double>();
}

float readFloat(const Json& value, std::string_view key)
{
    const double number = readDouble(value, key);
    // Narrowing a larger number would give infinity, which could then never be written back.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        typeMismatch(key, "a number in the single-precision range", value);
    return static_cast<float>(number);
}

QStringList readTextList(const Json& value, std::string_view key)
{
    return readList<QString>(value, key, readText);
}

QMap<QString, QString> readTextMap(const Json& value, std::string_view key)
{
    return readMap<QString>(value, key, readText);
}

QMap<QString, float> readFloatMap(const Json& value, std::string_view key)
{
    return readMap<float>(value, key, readFloat);
}

Json text(const QString& value)
{
    return value.toStdString();
}

Json textList(const QStringList& value)
{
    Json array = Json::array();
    for (const QString& element : value)
        array.push_back(element.toStdString());
    return array;
}

Json textMap(const QMap<QString, QString>& value)
{
    Json object = Json::object();
    // QMap iterates in key order and the ordered JSON object keeps insertion order, so equal maps
    // give the same text.
    for (auto it = value.begin(); it != value.end(); ++it)
        object[it.key().toStdString()] = it.value().toStdString();
    return object;
}

Json number(double value, std::string_view key)
{
    if (!std::isfinite(value)) {
        throw Json::type_error::create(
            318, quoted(key) + " holds a non-finite number, which JSON cannot carry", nullptr);
    }
    // 7.0 becomes the integer 7 and 0.5 stays a double. 1e19 is whole but above 2^63, so it stays
    // a double too. The range test must precede the cast, which is undefined outside it.
    if (isWhole(value) && value >= -kInt64Limit && value < kInt64Limit)
        return static_cast<std::int64_t>(value);
    return value;
}

Json number(float value, std::string_view key)
{
    // Delegated only for the throw; to_chars would otherwise write a non-finite value as letters.
    if (!std::isfinite(value))
        return number(static_cast<double>(value), key);
    // The shortest decimal that reads back as this float, turned into the double closest to
    // that decimal: the writer's shortest form of that double is the same decimal.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    double widened = 0;
    // to_chars adds no terminating zero, so its end pointer bounds the parse. 8.0f becomes the
    // digit 8, then the double 8.0, and is finally written as an integer.
    std::from_chars(digits, written.ptr, widened);
    return number(widened, key);
}

Json floatMap(const QMap<QString, float>& value, std::string_view key)
{
    Json object = Json::object();
    // A non-finite entry throws with the key of the whole map, not that of the entry.
    for (auto it = value.begin(); it != value.end(); ++it)
        object[it.key().toStdString()] = number(it.value(), key);
    return object;
}

} // namespace orvane::modeljson
