/*
 * Stores strings and JSON records, with the container file as the second place for records that
 * are too long. setObject() turns a value into JSON, drops the blocked keys and lets the size of
 * the result pick the place, while setString() goes to the store whatever the length.
 * getObjectOfClass() asks the store first and the file second, so a copy left in the store hides
 * the file. The file helpers ask for the container path on each call and keep no path of their
 * own.
 */
#include "core/storage/ORVXICloudKVStorage.h"

#include "core/platform/Log.h"
#include "core/registry/JsonErrorText.h"
#include "core/registry/JsonText.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

const QString yes = QStringLiteral("yes");
const QString no = QStringLiteral("no");

// The value as indented JSON without the blocked top-level keys; nothing (after a log line)
// when it is not a JSON object.
std::optional<QByteArray> indentedObject(const QByteArray& json, const QStringList& blockList)
{
    // Both parsing and dumping can throw, and either ends as "nothing". Blocked keys that are
    // absent are skipped by erase(), and keys deeper in the object stay: {"a":1,"b":{"a":2}} with
    // "a" blocked becomes {"b":{"a":2}}. The ordered type keeps the remaining keys in their order.
    try {
        nlohmann::ordered_json object = parseJson<nlohmann::ordered_json>(json);
        if (!object.is_object()) {
            ORVX_LOG(QStringLiteral("setObject:forKey:blockList:"),
                     QStringLiteral("the value is not a JSON object"));
            return std::nullopt;
        }
        for (const QString& blocked : blockList)
            object.erase(blocked.toStdString());
        return QByteArray::fromStdString(dumpJson(object, 2));
    } catch (const std::exception& error) {
        ORVX_LOG(QStringLiteral("setObject:forKey:blockList:"), jsonErrorText(error));
        return std::nullopt;
    }
}

} // namespace

ORVXICloudKVStorage::ORVXICloudKVStorage(CloudKeyValueStore* client)
    : client_(client)
{}

ORVXICloudKVStorage& ORVXICloudKVStorage::sharedInstance()
{
    static ORVXICloudKVStorage instance;
    return instance;
}

CloudKeyValueStore& ORVXICloudKVStorage::client() const
{
    return client_ ? *client_ : CloudKeyValueStore::shared();
}

bool ORVXICloudKVStorage::setBool(bool value, const QString& key)
{
    return setString(value ? yes : no, key);
}

bool ORVXICloudKVStorage::getBoolForKey(const QString& key)
{
    // A missing key gives an empty optional, which is unequal to "yes", so it reads as false, as
    // does any other text.
    return getStringForKey(key) == yes;
}

bool ORVXICloudKVStorage::setString(const QString& value, const QString& key)
{
    // The && matters: the file is removed only after the store took the text, so a refused write
    // does not lose the older record.
    return client().setValue(key, value) && removeFile(key);
}

std::optional<QString> ORVXICloudKVStorage::getStringForKey(const QString& key)
{
    return client().string(key);
}

bool ORVXICloudKVStorage::setObject(const KVObject& value, const QString& key)
{
    return setObject(value, key, {});
}

bool ORVXICloudKVStorage::setObject(const KVObject& value, const QString& key, const QStringList& blockList)
{
    const QString function = QStringLiteral("setObject:forKey:blockList:");
    if (!value.isBridgeCodable()) {
        // Values without a JSON form are never archived as objects: reading an archive back
        // would let stored data choose what gets built.
        ORVX_LOG(function, QStringLiteral("a value for %1 has no JSON form; nothing stored").arg(key));
        return false;
    }
    const std::optional<QByteArray> json = value.bridgeJsonData();
    if (!json) {
        ORVX_LOG(function, QStringLiteral("a value for %1 could not be written as JSON").arg(key));
        return false;
    }
    const std::optional<QByteArray> data = indentedObject(*json, blockList);
    if (!data)
        return false;

    bool stored = false;
    // The size is taken after the blocked keys are gone and the indentation is added, as these are
    // the bytes stored. Exactly 1048576 bytes still go to the store; one more goes to a file.
    if (data->size() <= maxValueBytes) {
        stored = client().setValue(key, *data) && removeFile(key);
    } else {
        // The file is written before the store's copy is removed. The other order would lose both
        // values if the write failed, and without the removal reads would keep finding the old
        // value.
        stored = saveToFile(*data, key);
        if (stored)
            client().remove(key);
        else
            ORVX_LOG(function, QStringLiteral("no container file for %1; the old value stays").arg(key));
    }
    // Runs even when nothing was stored; success needs both answers to be true.
    const bool synchronized = client().synchronize();
    return stored && synchronized;
}

KVObject ORVXICloudKVStorage::getObjectOfClass(const KVClass& kind, const QString& key)
{
    // Only JSON is read back; there are no archives to unpack.
    if (!kind.isCodableType())
        return {};
    std::optional<QByteArray> data = client().data(key);
    if (!data)
        data = readFromFile(key);
    if (!data)
        return {};
    ORVX_LOG(QStringLiteral("getObjectOfClass:forKey:"), QStringLiteral("read the value of %1").arg(key));
    return kind.parse(*data);
}

void ORVXICloudKVStorage::removeKey(const QString& key)
{
    client().remove(key);
    if (!removeFile(key))
        ORVX_LOG(QStringLiteral("removeKey:"), QStringLiteral("the container file of %1 stays").arg(key));
}

QString ORVXICloudKVStorage::containerFileName(const QString& fileName)
{
    // A name is one path component: "/" and "%" (and control characters, which file
    // managers show badly) are percent-encoded, so "../x" stays inside "Documents".
    QByteArray encoded;
    // Working on UTF-8 bytes leaves letters outside ASCII as they are. "%" is encoded too, so that
    // two keys cannot share a file: "a/b" becomes "a%2Fb", while the key "a%2Fb" becomes
    // "a%252Fb". A line feed is padded to "%0A".
    for (const char c : fileName.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '/' || byte == '%' || byte < 0x20 || byte == 0x7f)
            encoded += '%' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        else
            encoded += c;
    }
    return QStringLiteral("Documents/") + QString::fromUtf8(encoded) + QStringLiteral(".json");
}

QString ORVXICloudKVStorage::filesFolder(const QString& container)
{
    return container + QStringLiteral("/Documents");
}

bool ORVXICloudKVStorage::saveToFile(const QByteArray& data, const QString& fileName)
{
    const std::optional<QString> container = client().containerPath();
    if (!container)
        return false;
    paths::ensureDir(filesFolder(*container));
    // The backup of the sites holds their tokens.
    QString error;
    // containerFileName() already starts with "Documents/", so it is joined to the container and
    // not to filesFolder().
    if (paths::writeOwnerOnlyFile(*container + QLatin1Char('/') + containerFileName(fileName), data, &error))
        return true;
    ORVX_LOG(QStringLiteral("saveToFile:fileName:"), error);
    return false;
}

std::optional<QByteArray> ORVXICloudKVStorage::readFromFile(const QString& fileName) const
{
    const std::optional<QString> container = client().containerPath();
    if (!container)
        return std::nullopt;
    QFile file(*container + QLatin1Char('/') + containerFileName(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool ORVXICloudKVStorage::removeFile(const QString& fileName)
{
    // No container means there is no file to remove, which counts as success; otherwise every
    // store write would answer false without one.
    const std::optional<QString> container = client().containerPath();
    if (!container)
        return true;
    const QString path = *container + QLatin1Char('/') + containerFileName(fileName);
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace orvane
