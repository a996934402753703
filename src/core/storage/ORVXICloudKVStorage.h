#pragma once

#include "core/storage/KVStorage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class CloudKeyValueStore;

// KVStorage over the cloud key-value store. Values are JSON only: a record is written as
// indented JSON data under its key, or, when that is longer than the store takes for one
// value (maxValueBytes), into "Documents/<key>.json" of the store's container, the key
// encoded so that it stays one file name. A key lives in one of the two places at a time:
// a write removes the other copy only once the new one is stored, and a write that fails
// answers false and leaves the old value where it was.
// Used from the GUI thread.
class ORVXICloudKVStorage : public KVStorage
{
public:
    static constexpr qsizetype maxValueBytes = 1048576;

    // Over the shared cloud store unless another is given.
    explicit ORVXICloudKVStorage(CloudKeyValueStore* client = nullptr);

    static ORVXICloudKVStorage& sharedInstance();

    // Not used by the app; kept as the texts "yes" and "no", like the local cache does.
    bool setBool(bool value, const QString& key) override;
    bool getBoolForKey(const QString& key) override;

    bool setString(const QString& value, const QString& key) override;
    // Nothing when the key holds no text.
    std::optional<QString> getStringForKey(const QString& key) override;

    // A value that is not a JSON object record (bytes, plain values, anything without a
    // JSON form) is refused.
    bool setObject(const KVObject& value, const QString& key) override;
    bool setObject(const KVObject& value, const QString& key, const QStringList& blockList) override;
    // Asked for a type that does not read JSON, answers no value.
    KVObject getObjectOfClass(const KVClass& kind, const QString& key) override;
    // Removes the value and its container file.
    void removeKey(const QString& key) override;

    // False when there is no container or the file cannot be written.
    bool saveToFile(const QByteArray& data, const QString& fileName);
    // Nothing when there is no container or no file.
    std::optional<QByteArray> readFromFile(const QString& fileName) const;

    CloudKeyValueStore& client() const;
    void setClient(CloudKeyValueStore& client) { client_ = &client; }

    // Where saveToFile() keeps `fileName`, relative to the container.
    static QString containerFileName(const QString& fileName);
    // The folder of the container that holds those files.
    static QString filesFolder(const QString& container);

private:
    // Removes the container file of the key; false when one is there and stays.
    bool removeFile(const QString& fileName);

    CloudKeyValueStore* client_;
};

} // namespace orvane
