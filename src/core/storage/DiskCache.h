#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <list>
#include <memory>
#include <optional>

namespace orvane {

// The engine under TypedDiskCache: values of one type, known here only through the codec,
// kept by string key in a small memory layer over one JSON file per key.
//
// Files live in one folder that several caches may share; each is named by a hash of the
// cache's name and the key, so a key (which may hold "/", ".." or server ids) never becomes
// a path and two caches never see each other's entries.
//
// Writes and removals are handed to the cache's own worker thread, which encodes and writes
// them one after another in the order they were made: a caller on the GUI thread never
// encodes a long list. Until a write has reached the disk, reads answer the value it
// carries. A value that cannot be encoded or written removes the key's file, so an older
// value never comes back in its place.
//
// The memory layer keeps the most recently used values within a count and a byte limit (a
// value's cost is the size of its JSON). Safe to call from any thread; one lock guards the
// state and no file is read or written under it.
class DiskCache
{
public:
    using Value = std::shared_ptr<const void>;

    struct Codec
    {
        std::optional<QByteArray> (*encode)(const void* value) = nullptr;
        // No value, with the reason in `error`, when the bytes do not read.
        Value (*decode)(const QByteArray& bytes, QString* error) = nullptr;
    };

    struct Limits
    {
        qsizetype count = 10;
        qint64 bytes = 32 * 1024 * 1024;
    };

    // Nothing when the folder cannot be made.
    static std::unique_ptr<DiskCache> create(const QString& folder, const QString& name, Codec codec,
                                             Limits limits);
    // Waits for the writes still queued.
    ~DiskCache();
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    // An empty value removes the key.
    void store(Value value, const QString& key);
    // Nothing when the key holds no readable value.
    Value load(const QString& key);
    void remove(const QString& key);

    // Blocks until every write made so far is on disk (or has failed).
    void waitForWrites();

    const QString& name() const { return name_; }
    QString filePath(const QString& key) const;
    // Keys whose values are in the memory layer now.
    qsizetype memoryCount() const;

private:
    struct Pending
    {
        Value value; // empty for a removal
        quint64 generation = 0;
    };

    struct Cached
    {
        Value value;
        qint64 cost = 0;
        std::list<QString>::iterator position;
    };

    DiskCache(QString folder, QString name, Codec codec, Limits limits);

    void write(const QString& key, const Value& value, quint64 generation);
    void erase(const QString& key, quint64 generation);
    bool isCurrent(const QString& key, quint64 generation) const; // caller holds the lock
    void remember(const QString& key, Value value, qint64 cost);  // caller holds the lock
    void forget(const QString& key);                              // caller holds the lock

    const QString folder_;
    const QString name_;
    const Codec codec_;
    const Limits limits_;

    mutable QMutex mutex_;
    QHash<QString, Pending> pending_;
    QHash<QString, Cached> memory_;
    std::list<QString> recent_; // most recently used first
    qint64 memoryBytes_ = 0;
    quint64 generation_ = 0;

    // Last, so that it is gone (its jobs finished) before the state they use.
    QThreadPool writer_;
};

} // namespace orvane
