/*
 * Keeps cloud records as local files in one folder, one file for each pair of record type and
 * name. save() checks a record, writes it on a pool thread and resumes once the write has ended,
 * while fetch() and recordNames() read files on the caller's thread. Each file repeats the type
 * and name beside the fields, since the hash in its file name cannot be turned back into them. The
 * account status is separate state under a mutex, and a change to it is announced through the
 * notification center.
 */
#include "core/storage/LocalCloudRecordStore.h"

#include "core/platform/NotificationCenter.h"
#include "core/storage/AppPaths.h"
#include "core/storage/TypedValueFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <QCoro/QCoroFuture>

#include <memory>

namespace orvane {

namespace {

const QString recordTypeKey = QStringLiteral("recordType");
const QString recordNameKey = QStringLiteral("recordName");
const QString zoneKey = QStringLiteral("zone");
const QString fieldsKey = QStringLiteral("fields");
const QString defaultZone = QStringLiteral("_defaultZone");
const QString recordSuffix = QStringLiteral(".record");

} // namespace

LocalCloudRecordStore::LocalCloudRecordStore(QString folder)
    : folder_(std::move(folder))
{}

QString LocalCloudRecordStore::defaultFolder()
{
    return paths::dataDir() + QStringLiteral("/cloud-records");
}

QCoro::Task<CloudAccountStatus> LocalCloudRecordStore::accountStatus()
{
    QMutexLocker lock(&mutex_);
    co_return status_;
}

void LocalCloudRecordStore::setAccountStatus(CloudAccountStatus status)
{
    {
        QMutexLocker lock(&mutex_);
        if (status_ == status)
            return;
        status_ = status;
    }
    // Posted after the lock is released, so an observer called from here can ask for the status
    // without blocking on the mutex. Setting the same status again posts nothing.
    NotificationCenter::defaultCenter().post(accountChangedNotification);
}

// Files are named by a hash: record names come from callers and must not shape a path.
QString LocalCloudRecordStore::filePathFor(const QString& recordType, const QString& recordName) const
{
    // The zero byte marks where the type ends: without it, type "ab" with name "c" and type "a"
    // with name "bc" would share one file.
    const QByteArray identity = recordType.toUtf8() + '\0' + recordName.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return folder_ + QLatin1Char('/') + QString::fromLatin1(hash) + recordSuffix;
}

QCoro::Task<CloudRecord> LocalCloudRecordStore::save(CloudRecord record)
{
    if (record.recordType.isEmpty() || record.recordName.isEmpty())
        throw CloudRecordError(QStringLiteral("a record needs a type and a name"));
    for (const QVariant& value : std::as_const(record.fields)) {
        if (!TypedValueFile::isStorable(value))
            throw CloudRecordError(QStringLiteral("record ") + record.recordName +
                                   QStringLiteral(" has a field of an unsupported type"));
    }

    const QString path = filePathFor(record.recordType, record.recordName);
    const QString folder = folder_;
    const QVariantMap contents{{recordTypeKey, record.recordType},
                               {recordNameKey, record.recordName},
                               {zoneKey, defaultZone},
                               {fieldsKey, record.fields}};
    // QPromise can be moved but not copied, so the job holds it through a shared pointer, which
    // also keeps it alive until finish().
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> written = promise->future();
    promise->start();
    // The job captures copies of the path, folder and contents, so it never touches the store's
    // members from the pool thread.
    QThreadPool::globalInstance()->start([promise, path, folder, contents] {
        paths::ensureDir(folder);
        promise->addResult(TypedValueFile(path).save(contents));
        promise->finish();
    });
    if (!co_await written)
        throw CloudRecordError(QStringLiteral("record ") + record.recordName +
                               QStringLiteral(" could not be written"));
    co_return record;
}

std::optional<CloudRecord> LocalCloudRecordStore::fetch(const QString& recordType,
                                                        const QString& recordName) const
{
    const QString path = filePathFor(recordType, recordName);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QVariantMap contents = TypedValueFile(path).load();
    // The file must name the very record asked for; contents that lack the type or name, or hold
    // others, count as no record.
    if (contents.value(recordTypeKey).toString() != recordType ||
        contents.value(recordNameKey).toString() != recordName)
        return std::nullopt;
    return CloudRecord{recordType, recordName, contents.value(fieldsKey).toMap()};
}

QStringList LocalCloudRecordStore::recordNames(const QString& recordType) const
{
    QStringList names;
    const QStringList files = QDir(folder_).entryList({QLatin1Char('*') + recordSuffix}, QDir::Files);
    for (const QString& file : files) {
        const QVariantMap contents = TypedValueFile(QDir(folder_).filePath(file)).load();
        if (contents.value(recordTypeKey).toString() == recordType)
            names.append(contents.value(recordNameKey).toString());
    }
    // The files were listed by hashed name, which says nothing about the order of the record
    // names.
    names.sort();
    return names;
}

} // namespace orvane
