/*
 * Turns text and raw bytes into the JSON strings that a typed disk cache stores, and back.
 * Encoders return nothing when a value has no JSON form, while decoders also fill in the error
 * text. Both decoders go through readString, so a parse failure and a non-string entry are
 * reported alike.
 */
#include "core/storage/TypedDiskCache.h"

#include "core/registry/JsonText.h"

namespace orvane::diskcodec {

namespace {

std::optional<std::string> readString(const QByteArray& json, QString* error)
{
    try {
        const nlohmann::json value = parseJson<nlohmann::json>(json);
        if (value.is_string())
            return value.get<std::string>();
        *error = QStringLiteral("the entry is not a JSON string");
    } catch (const std::exception& failure) {
        *error = jsonErrorText(failure);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> encodeText(const QString& text)
{
    // Text with a lone surrogate has no UTF-8 form; toUtf8() would quietly replace it.
    const std::optional<QByteArray> utf8 = jsonbridge::strictUtf8Bytes(text);
    if (!utf8)
        return std::nullopt;
    try {
        return QByteArray::fromStdString(dumpJson(nlohmann::json(utf8->toStdString())));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> decodeText(const QByteArray& json, QString* error)
{
    const std::optional<std::string> text = readString(json, error);
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

std::optional<QByteArray> encodeBytes(const QByteArray& bytes)
{
    // Base64 is plain ASCII, so the UTF-8 check of encodeText is not needed here: the bytes abc
    // become the JSON string "YWJj".
    return QByteArray::fromStdString(dumpJson(nlohmann::json(bytes.toBase64().toStdString())));
}

std::optional<QByteArray> decodeBytes(const QByteArray& json, QString* error)
{
    const std::optional<std::string> text = readString(json, error);
    if (!text)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(*text),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Decoding is strict: a stray character fails instead of being skipped. Empty text gives an
    // empty array, not a failure.
    if (!decoded) {
        *error = QStringLiteral("the entry is not Base64");
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

} // namespace orvane::diskcodec
