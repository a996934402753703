/*
 * Stores a map of typed values in one JSON file by wrapping each value in a one-member object
 * whose key is a type tag. The recursive functions encode and decode mirror each other, so a new
 * type needs a branch in both. Saving encodes the whole map before it touches the disk, then
 * replaces the file through QSaveFile; loading parses and decodes, and moves a file it cannot
 * decode out of the way. One value that fails in either direction fails the whole map.
 */
#include "core/storage/TypedValueFile.h"

#include "core/platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <atomic>
#include <cmath>

namespace orvane {

namespace {

// One flag for the whole process, so it affects the saves of every instance; being atomic, it can
// be set on one thread while another saves.
std::atomic_bool interruptBeforeRename{false};

// Tags: b bool, i integer (as text, to keep 64 bits), d double, s text, x bytes (Base64),
// t date (ISO 8601 with milliseconds), a array, m dictionary.
std::optional<QJsonValue> encode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJsonObject{{"b", value.toBool()}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return QJsonObject{{"i", QString::number(value.toLongLong())}};
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
        // Values above the signed 64-bit limit need the unsigned conversion to keep their number.
        return QJsonObject{{"i", QString::number(value.toULongLong())}};
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no NaN or infinity: Qt would write null and the whole file would
        // fail to read back at the next start.
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return QJsonObject{{"d", value.toDouble()}};
    case QMetaType::QString:
        return QJsonObject{{"s", value.toString()}};
    case QMetaType::QByteArray:
        return QJsonObject{{"x", QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        // Written in UTC, so 14:00 at +02:00 is stored as 12:00:00.000Z after its date.
        return QJsonObject{{"t", value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList()) {
            auto encoded = encode(element);
            // Leaving out one element would shift those after it, so a single unstorable element
            // refuses the whole list.
            if (!encoded)
                return std::nullopt;
            array.append(*encoded);
        }
        return QJsonObject{{"a", array}};
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto encoded = encode(it.value());
            if (!encoded)
                return std::nullopt;
            object.insert(it.key(), *encoded);
        }
        return QJsonObject{{"m", object}};
    }
    default:
        // An invalid QVariant ends here too, so isStorable answers false for it and a map that
        // contains one is not saved.
        return std::nullopt;
    }
}

std::optional<QVariant> decode(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    // For JSON of another kind toObject gives an empty object, so this also rejects a bare number
    // or string.
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue value = object.begin().value();
    if (tag == "b" && value.isBool())
        return QVariant(value.toBool());
    if (tag == "i" && value.isString()) {
        bool ok = false;
        const qlonglong number = value.toString().toLongLong(&ok);
        if (ok)
            return QVariant(number);
        // 18446744073709551615 overflows the signed parse and is read here as unsigned; text such
        // as 12x fails both.
        const qulonglong unsignedNumber = value.toString().toULongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(unsignedNumber)) : std::nullopt;
    }
    if (tag == "d" && value.isDouble())
        return QVariant(value.toDouble());
    if (tag == "s" && value.isString())
        return QVariant(value.toString());
    if (tag == "x" && value.isString())
        return QVariant(QByteArray::fromBase64(value.toString().toLatin1()));
    if (tag == "t" && value.isString())
        return QVariant(QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
    if (tag == "a" && value.isArray()) {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) {
            auto decoded = decode(element);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (tag == "m" && value.isObject()) {
        QVariantMap map;
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            auto decoded = decode(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    // Reached for an unknown tag and for a known one whose payload has the wrong JSON type, such
    // as "b" with a string.
    return std::nullopt;
}

} // namespace

TypedValueFile::TypedValueFile(QString path)
    : path_(std::move(path))
{}

bool TypedValueFile::isStorable(const QVariant& value)
{
    return encode(value).has_value();
}

void TypedValueFile::setInterruptBeforeRenameForTesting(bool interrupt)
{
    interruptBeforeRename = interrupt;
}

QVariantMap TypedValueFile::load() const
{
    QFile file(path_);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        ORV_LOG("load()", QStringLiteral("cannot read %1: %2").arg(path_, file.errorString()));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before the rename further down, since some platforms refuse to rename an open file.
    file.close();
    std::optional<QVariant> decoded;
    // The file holds the top-level map without its tag, so the "m" is put back for decode. An
    // empty object is a valid empty map, while a zero-length file is a parse error and is moved
    // aside.
    if (error.error == QJsonParseError::NoError && document.isObject())
        decoded = decode(QJsonObject{{"m", document.object()}});
    if (!decoded) {
        // Each unreadable file keeps its own copy: a second one must not destroy the first.
        QString aside = path_ + QStringLiteral(".corrupt");
        // With .corrupt and .corrupt.1 both present, the loop stops at .corrupt.2.
        for (int n = 1; QFile::exists(aside); ++n)
            aside = path_ + QStringLiteral(".corrupt.%1").arg(n);
        QFile::rename(path_, aside);
        ORV_LOG("load()", QStringLiteral("unreadable file %1 moved to %2").arg(path_, aside));
        return {};
    }
    return decoded->toMap();
}

bool TypedValueFile::save(const QVariantMap& values) const
{
    const auto encoded = encode(QVariant(values));
    if (!encoded) {
        ORV_LOG("save()", QStringLiteral("a value of %1 has no stored form").arg(path_));
        return false;
    }
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    // The mode goes on the temporary file before the first byte, so no content is ever
    // readable by others.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        ORV_LOG("save()", QStringLiteral("cannot write %1: %2").arg(path_, file.errorString()));
        return false;
    }
    // The outer tag is dropped: a volume of 5 is stored as {"volume":{"i":"5"}}. The result of
    // write needs no test here, because QSaveFile remembers a write error and commit then returns
    // false.
    file.write(QJsonDocument(encoded->toObject().value("m").toObject()).toJson(QJsonDocument::Compact));
    if (interruptBeforeRename) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        ORV_LOG("save()", QStringLiteral("cannot write %1: %2").arg(path_, file.errorString()));
        return false;
    }
    return true;
}

} // namespace orvane
