/*
 * Does the parts of the JSON conversion that need no template: shortening type names for messages,
 * judging and converting QVariants, strict UTF-8 conversion and logging. variantToPlain() and the
 * header's toPlain() call each other to walk nested values. Failures come back as false or
 * nothing, and the header's templates decide what to log.
 */
#include "core/registry/JsonBridge.h"

#include "core/platform/Log.h"
#include "core/registry/JsonErrorText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace orvane::jsonbridge {

QString unqualifiedTypeName(std::string_view signature)
{
    // GCC spells "... [with T = ns::Name; ...]", Clang "... [T = ns::Name]".
    const std::size_t open = signature.find('[');
    // Searching from the bracket skips any "T = " in the signature before it. Without a match the
    // whole signature is returned, so a message still has some name.
    const std::size_t start = signature.find("T = ", open == std::string_view::npos ? 0 : open);
    if (start == std::string_view::npos)
        return QString::fromUtf8(signature.data(), qsizetype(signature.size()));
    std::size_t end = start + 4;
    // Counts open brackets so that only a ';' or ']' outside the type's own brackets ends the
    // name. "[with T = a::List<b::Item>; X = int]" yields "a::List<b::Item>", and the qualifier
    // removal below leaves "List<Item>".
    int depth = 0;
    for (; end < signature.size(); ++end) {
        const char c = signature[end];
        if (c == '<' || c == '(' || c == '[')
            ++depth;
        else if ((c == '>' || c == ')') && depth > 0)
            --depth;
        else if (c == ']' && depth == 0)
            break;
        else if (c == ']')
            --depth;
        else if (c == ';' && depth == 0)
            break;
    }
    QString name = QString::fromUtf8(signature.data() + start + 4, qsizetype(end - start - 4));
    static const QRegularExpression qualifier(
        QStringLiteral(R"((?:[A-Za-z_][A-Za-z_0-9]*|\{anonymous\}|\(anonymous namespace\))::)"));
    return name.remove(qualifier);
}

namespace {

bool isArrayType(int type)
{
    return type == QMetaType::QVariantList || type == QMetaType::QStringList;
}

bool isScalarType(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
        return true;
    // An invalid or null variant also lands here, although variantToPlain() can write it as null.
    default:
        return false;
    }
}

} // namespace

bool variantHoldsArray(const QVariant& value)
{
    return isArrayType(value.typeId());
}

bool isCodableVariant(const QVariant& value)
{
    // Containers go back to isCodable() and follow its rules, so an empty list answers false but
    // an empty map true.
    const int type = value.typeId();
    if (type == QMetaType::QVariantList)
        return isCodable(value.toList());
    if (type == QMetaType::QStringList)
        return isCodable(value.toStringList());
    if (type == QMetaType::QVariantMap)
        return isCodable(value.toMap());
    if (type == QMetaType::QVariantHash)
        return isCodable(value.toHash());
    return isScalarType(type);
}

// On failure only the type is set here; each enclosing toPlain() call prepends its own step as the
// recursion unwinds. An unsupported value at index 1 of the list under key "a" first gets "/1",
// then "/a/1".
bool variantToPlain(const QVariant& value, nlohmann::ordered_json& out, PlainError& error)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out = nullptr;
        return true;
    case QMetaType::Bool:
        out = value.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
        out = value.toLongLong();
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Kept unsigned, since values above the signed 64-bit maximum would not fit the case
        // above.
        out = value.toULongLong();
        return true;
    case QMetaType::Float:
    case QMetaType::Double:
        // Goes through toPlain() for its check against NaN and infinity.
        return toPlain(value.toDouble(), out, error);
    case QMetaType::QString:
        out = value.toString().toStdString();
        return true;
    case QMetaType::QStringList:
        return toPlain(value.toStringList(), out, error);
    case QMetaType::QVariantList:
        return toPlain(value.toList(), out, error);
    case QMetaType::QVariantMap:
        return toPlain(value.toMap(), out, error);
    // ordered_json keeps insertion order, so these members appear in the hash's unspecified
    // iteration order, while a QVariantMap comes out sorted by key.
    case QMetaType::QVariantHash:
        return toPlain(value.toHash(), out, error);
    default:
        error.type = QString::fromLatin1(value.typeName());
        return false;
    }
}

std::optional<QString> strictUtf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() means something only after
    // it. Being stateless, the decoder reports a sequence cut off at the end as an error instead
    // of waiting for more bytes.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> strictUtf8Bytes(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder(text);
    // An unpaired surrogate has no UTF-8 form and ends up here.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

void logSerializeFailure(const QString& description)
{
    ORV_LOG(QStringLiteral("jsonData()"), QStringLiteral("failed to serialize ") + description);
}

// parse() calls this for a type that fails JsonDecodable, before looking at the data.
void logCastFailure(const QString& typeName)
{
    ORV_LOG(QStringLiteral("parse(_:data:)"),
            QStringLiteral("Failed to cast %1 to Decodable.Type").arg(typeName));
}

void logDecodeFailure(const std::exception& error)
{
    // The parser quotes the text it read last; that may be a piece of a stored session.
    ORV_LOG(QStringLiteral("parse(_:data:)"),
            QStringLiteral("Failed to decode JSON: ") + jsonErrorText(error));
}

} // namespace orvane::jsonbridge
