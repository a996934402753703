/*
 * Keeps values in memory and in one file per key, with the files written by a single background
 * thread. store() and remove() record the change in pending_ under a new generation number and
 * queue a job; load() asks pending_, then memory, then the file. A job that finds its generation
 * superseded when it starts does nothing. mutex_ guards pending_, memory_ and the counters, and is
 * released while files are read or written.
 */
#include "core/storage/DiskCache.h"

#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace orvane {

std::unique_ptr<DiskCache> DiskCache::create(const QString& folder, const QString& name, Codec codec,
                                             Limits limits)
{
    paths::ensureDir(folder);
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable()) {
        ORV_LOG(QStringLiteral("create(_:name:)"), QStringLiteral("cannot use the folder %1").arg(folder));
        return nullptr;
    }
    return std::unique_ptr<DiskCache>(new DiskCache(folder, name, codec, limits));
}

DiskCache::DiskCache(QString folder, QString name, Codec codec, Limits limits)
    : folder_(std::move(folder))
    , name_(std::move(name))
    , codec_(codec)
    , limits_(limits)
{
    // One writer keeps the writes of a key in the order they were made.
    writer_.setMaxThreadCount(1);
}

DiskCache::~DiskCache()
{
    // Queued jobs use `this`, so they have to finish before the members go away.
    writer_.waitForDone();
}

QString DiskCache::filePath(const QString& key) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(name_.toUtf8());
    // The zero byte keeps name and key apart: without it, name "ab" with key "c" and name "a" with
    // key "bc" would share a file.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(key.toUtf8());
    return folder_ + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".json");
}

void DiskCache::store(Value value, const QString& key)
{
    if (!value) {
        remove(key);
        return;
    }
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex_);
        generation = ++generation_;
        // Until the job is done load() answers from here, so a caller sees its own write at once.
        // The copy in memory is older and is dropped.
        pending_.insert(key, Pending{value, generation});
        forget(key);
    }
    writer_.start([this, key, value = std::move(value), generation] { write(key, value, generation); });
}

void DiskCache::remove(const QString& key)
{
    quint64 generation = 0;
    {
        QMutexLocker lock(&mutex_);
        generation = ++generation_;
        // A null value marks a removal: load() then answers null without looking at the file,
        // which may still exist.
        pending_.insert(key, Pending{nullptr, generation});
        forget(key);
    }
    writer_.start([this, key, generation] { erase(key, generation); });
}

DiskCache::Value DiskCache::load(const QString& key)
{
    quint64 seen = 0;
    {
        QMutexLocker lock(&mutex_);
        if (const auto pending = pending_.constFind(key); pending != pending_.cend())
            return pending->value;
        if (const auto cached = memory_.find(key); cached != memory_.end()) {
            // splice() moves the node to the front and leaves the stored position valid.
            recent_.splice(recent_.begin(), recent_, cached->position);
            return cached->value;
        }
        // The number counts changes of every key, so a store() for another key during the read
        // also keeps this value out of memory; it is still returned.
        seen = generation_;
    }

    // Every write made before this call is on disk already: it would still be pending
    // otherwise.
    QFile file(filePath(key));
    if (!file.exists())
        return nullptr;
    if (!file.open(QIODevice::ReadOnly)) {
        ORV_LOG(QStringLiteral("object(forKey:)"),
                QStringLiteral("cannot read an entry of %1: %2").arg(name_, file.errorString()));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QString error;
    Value value = codec_.decode(bytes, &error);
    if (!value) {
        ORV_LOG(QStringLiteral("object(forKey:)"),
                QStringLiteral("unreadable entry in %1: %2").arg(name_, error));
        return nullptr;
    }
    QMutexLocker lock(&mutex_);
    // A write made meanwhile may have replaced what was read; keep only an untouched value.
    if (generation_ == seen)
        remember(key, value, bytes.size());
    return value;
}

void DiskCache::waitForWrites()
{
    writer_.waitForDone();
}

qsizetype DiskCache::memoryCount() const
{
    QMutexLocker lock(&mutex_);
    return memory_.size();
}

void DiskCache::write(const QString& key, const Value& value, quint64 generation)
{
    {
        QMutexLocker lock(&mutex_);
        // A later write of the key is queued behind this one and carries the newer value.
        if (!isCurrent(key, generation))
            return;
    }
    const QString path = filePath(key);
    const std::optional<QByteArray> bytes = codec_.encode(value.get());
    bool written = false;
    if (!bytes) {
        ORV_LOG(QStringLiteral("setObject(_:forKey:)"),
                QStringLiteral("a value for %1 has no JSON form; its entry is removed").arg(name_));
    } else {
        // Entries can hold a session, and with it a token.
        QString error;
        written = paths::writeOwnerOnlyFile(path, *bytes, &error);
        if (!written)
            ORV_LOG(
                QStringLiteral("setObject(_:forKey:)"),
                QStringLiteral("cannot write an entry of %1: %2; its entry is removed").arg(name_, error));
    }
    // Otherwise a later load() would read the value this one was meant to replace.
    if (!written)
        QFile::remove(path);

    // The lock was free during the write, so a newer change may be pending by now; its entry has
    // to stay for its own job.
    QMutexLocker lock(&mutex_);
    if (!isCurrent(key, generation))
        return;
    pending_.remove(key);
    if (written)
        remember(key, value, bytes->size());
}

void DiskCache::erase(const QString& key, quint64 generation)
{
    {
        QMutexLocker lock(&mutex_);
        if (!isCurrent(key, generation))
            return;
    }
    const QString path = filePath(key);
    if (QFile::exists(path) && !QFile::remove(path))
        ORV_LOG(QStringLiteral("removeObject(forKey:)"),
                QStringLiteral("cannot remove an entry of %1").arg(name_));

    QMutexLocker lock(&mutex_);
    if (isCurrent(key, generation))
        pending_.remove(key);
}

// Call with mutex_ held. With jobs 5 and 6 queued for one key, pending_ holds 6: job 5 gets false
// and stops, job 6 gets true.
bool DiskCache::isCurrent(const QString& key, quint64 generation) const
{
    const auto pending = pending_.constFind(key);
    return pending != pending_.cend() && pending->generation == generation;
}

// Call with mutex_ held. With a count limit of 2 and A used before B, adding C drops A from the
// back. A value larger than the byte limit is turned away first, since making room for it would
// empty the memory; a value let in therefore survives the loop.
void DiskCache::remember(const QString& key, Value value, qint64 cost)
{
    forget(key);
    if (limits_.count <= 0 || cost > limits_.bytes)
        return;
    recent_.push_front(key);
    memory_.insert(key, Cached{std::move(value), cost, recent_.begin()});
    memoryBytes_ += cost;
    while (memory_.size() > limits_.count || memoryBytes_ > limits_.bytes)
        forget(recent_.back());
}

void DiskCache::forget(const QString& key)
{
    const auto cached = memory_.find(key);
    if (cached == memory_.end())
        return;
    memoryBytes_ -= cached->cost;
    // The loop in remember() passes recent_.back() itself, so `key` may refer to this node and
    // must not be used after the erase.
    recent_.erase(cached->position);
    memory_.erase(cached);
}

} // namespace orvane
