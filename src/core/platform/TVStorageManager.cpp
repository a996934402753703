/*
 * Reads how full the data volume is, publishes the figures, and measures or empties a configured
 * set of folders. A timer tick or a direct call enters updateStorageInfo(), which queues publish()
 * to the object's thread; publish() stores the figures, signals them and then tests the warning
 * thresholds. Clearing works on copies of the folder lists in the global thread pool and ends by
 * asking for a fresh reading. The figures stay zero until a first reading is published, so
 * hasEnoughSpace() refuses a positive size before that.
 */
#include "core/platform/TVStorageManager.h"

#include "core/storage/AppPaths.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFuture>
#include <QMetaObject>
#include <QPointer>
#include <QPromise>
#include <QStorageInfo>
#include <QThreadPool>

#include <QCoro/QCoroFuture>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

// Describes the link itself rather than its target. Empty on any lstat failure, of which a missing
// path is only one.
std::optional<struct stat> linkStatus(const QString& path)
{
    struct stat status
    {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// Only a real folder of ours is measured or emptied: never one reached through a symbolic
// link, and never one that somebody else made under a name we would use.
bool isOwnFolder(const QString& path)
{
    const std::optional<struct stat> status = linkStatus(path);
    return status && S_ISDIR(status->st_mode) && status->st_uid == ::geteuid();
}

// Removes what the folder holds, depth first; symbolic links are removed, not followed.
// Failures are left as they are: whatever could not be removed stays.
void removeContents(const QString& folder, const QStringList& keptPaths)
{
    // The names are listed before anything is deleted, so removal cannot disturb the walk. Hidden
    // and System bring in dot files, sockets and broken links.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // Kept paths are matched as text, so this path has to be cleaned the same way the
        // constructor cleans them.
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
        if (keptPaths.contains(path))
            continue;
        const std::optional<struct stat> status = linkStatus(path);
        if (!status)
            continue;
        const QByteArray encoded = QFile::encodeName(path);
        if (S_ISDIR(status->st_mode)) {
            // rmdir refuses a folder that still holds something, which is what saves the parents
            // of a kept path: with /c/a/keep kept, /c/a loses its other entries but stays.
            removeContents(path, keptPaths);
            ::rmdir(encoded.constData());
        } else {
            ::unlink(encoded.constData());
        }
    }
}

// Empties the folders but leaves the folders themselves in place. The result is the drop in
// allocated size: 10 MB before and 3 MB after adds 7 MB. Hidden entries are deleted too but not
// counted, and files written meanwhile can make the result negative.
qint64 clearFolders(const QStringList& folders, const QStringList& keptPaths)
{
    qint64 freed = 0;
    for (const QString& folder : folders) {
        const std::optional<qint64> before = TVStorageManager::directorySize(folder);
        // A missing folder is created. A link, a plain file or another user's folder is left
        // untouched, and adds nothing because its size is unknown.
        if (isOwnFolder(folder))
            removeContents(folder, keptPaths);
        else if (!linkStatus(folder))
            paths::ensureDir(folder);
        const std::optional<qint64> after = TVStorageManager::directorySize(folder);
        if (before && after)
            freed += *before - *after;
    }
    return freed;
}

QString trimmedNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Zeros are cut only behind a decimal point, so "100" keeps its own; "1.50" becomes "1.5" and
    // "5.0" becomes "5".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative value rounds to "-0.0", which the trimming above turns into "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

int wholePercent(double ratio)
{
    // Cuts off rather than rounds: 0.959 gives 95.
    return int(ratio * 100);
}

} // namespace

TVStorageManager::Environment TVStorageManager::defaultEnvironment()
{
    Environment environment;
    environment.readVolume = [] {
        const QString folder = paths::dataDir();
        QStorageInfo volume(folder);
        volume.refresh();
        VolumeCapacity capacity;
        if (!volume.isValid() || !volume.isReady()) {
            capacity.error = QStringLiteral("the volume of %1 cannot be read").arg(folder);
            return capacity;
        }
        if (volume.bytesTotal() >= 0)
            capacity.total = volume.bytesTotal();
        // This is the space the current user may fill, so blocks the file system reserves end up
        // counted as used.
        if (volume.bytesAvailable() >= 0)
            capacity.available = volume.bytesAvailable();
        return capacity;
    };
    environment.cacheFolders = {paths::cacheDir(), temporaryFolder()};
    // Without a runtime folder the app keeps its sockets in the cache folder.
    environment.keptPaths = {QDir::cleanPath(paths::runtimeDir())};
    return environment;
}

QString TVStorageManager::temporaryFolder()
{
    // The user id keeps users who share one temporary folder apart, and matches the owner that
    // isOwnFolder() demands.
    return QDir::tempPath() + QStringLiteral("/orvane-") + QString::number(::geteuid());
}

TVStorageManager::TVStorageManager(Environment environment, QObject* parent)
    : QObject(parent)
    , environment_(std::move(environment))
{
    for (QString& path : environment_.keptPaths)
        path = QDir::cleanPath(path);
}

TVStorageManager::~TVStorageManager() = default;

void TVStorageManager::startStorageMonitoring()
{
    if (!storageCheckTimer_) {
        // The timer has no parent and lives in the calling thread, which needs a running event
        // loop for it to fire.
        storageCheckTimer_ = std::make_unique<QTimer>();
        storageCheckTimer_->setInterval(30 * 1000);
        connect(storageCheckTimer_.get(), &QTimer::timeout, this, &TVStorageManager::updateStorageInfo);
    }
    storageCheckTimer_->start();
}

void TVStorageManager::stopStorageMonitoring()
{
    storageCheckTimer_.reset();
}

void TVStorageManager::updateStorageInfo()
{
    const VolumeCapacity capacity = environment_.readVolume();
    if (!capacity.error.isEmpty()) {
        ORV_LOG(QStringLiteral("updateStorageInfo()"),
                QStringLiteral("Failed to get storage info: ") + capacity.error);
        return;
    }
    // A partial reading is dropped whole, so the last published figures stay.
    if (!capacity.total || !capacity.available)
        return;
    // Queued even when already on the right thread: the getters still give the old figures when
    // updateStorageInfo() returns. The call is dropped if the object dies first.
    QMetaObject::invokeMethod(
        this, [this, total = *capacity.total, available = *capacity.available] { publish(total, available); },
        Qt::QueuedConnection);
}

void TVStorageManager::publish(qint64 total, qint64 available)
{
    // All four figures are set before the first signal, so a slot reading several of them sees one
    // consistent state. With 100 GB in total and 8 GB available, 92 GB are used and the ratio is
    // 0.92, a low warning.
    totalSpace_ = total;
    freeSpace_ = available;
    usedSpace_ = total - available;
    usagePercentage_ = total == 0 ? 0 : double(usedSpace_) / double(total);
    Q_EMIT totalSpaceChanged();
    Q_EMIT freeSpaceChanged();
    Q_EMIT usedSpaceChanged();
    Q_EMIT usagePercentageChanged();
    ORV_LOG(QStringLiteral("updateStorageInfo()"), QStringLiteral("Storage updated: %1 / %2 (%3%)")
                                                       .arg(formattedUsedSpace(), formattedTotalSpace())
                                                       .arg(wholePercent(usagePercentage_)));
    checkStorageWarnings();
}

bool TVStorageManager::hasEnoughSpace(qint64 bytes) const
{
    // Asks for a tenth more than requested: 100 MB needs 110 MB free.
    return freeSpace_ >= qint64(double(bytes) * 1.1);
}

StorageWarningLevel TVStorageManager::currentWarningLevel() const
{
    // The higher threshold goes first, since a critical ratio also passes the low one. Both bounds
    // are inclusive.
    if (usagePercentage_ >= criticalStorageThreshold)
        return StorageWarningLevel::critical;
    if (usagePercentage_ >= lowStorageThreshold)
        return StorageWarningLevel::low;
    return StorageWarningLevel::normal;
}

void TVStorageManager::checkStorageWarnings()
{
    // No earlier level is remembered, so the notification is posted again at each refresh while
    // space stays short.
    const StorageWarningLevel level = currentWarningLevel();
    if (level == StorageWarningLevel::normal)
        return;
    const QVariantMap userInfo{{QStringLiteral("usagePercentage"), usagePercentage_},
                               {QStringLiteral("freeSpace"), freeSpace_}};
    const bool critical = level == StorageWarningLevel::critical;
    NotificationCenter::defaultCenter().post(critical ? criticalNotification : lowNotification, userInfo);
    ORV_LOG(QStringLiteral("checkStorageWarnings()"),
            QStringLiteral("%1%2% used")
                .arg(critical ? QStringLiteral("⚠️ Critical storage warning: ")
                              : QStringLiteral("⚠️ Low storage warning: "))
                .arg(wholePercent(usagePercentage_)));
}

QString TVStorageManager::formattedTotalSpace() const
{
    return displayText(totalSpace_);
}

QString TVStorageManager::formattedUsedSpace() const
{
    return displayText(usedSpace_);
}

QString TVStorageManager::formattedFreeSpace() const
{
    return displayText(freeSpace_);
}

qint64 TVStorageManager::cacheSize() const
{
    qint64 total = 0;
    // A folder that cannot be measured counts as zero here. The walk runs on the calling thread.
    for (const QString& folder : environment_.cacheFolders)
        total += directorySize(folder).value_or(0);
    return total;
}

QCoro::Task<qint64> TVStorageManager::clearCache()
{
    // The manager may be destroyed while the job runs; after the co_await its members may be used
    // only if this pointer is still set.
    QPointer<TVStorageManager> self(this);
    // A QPromise cannot be copied, so the job shares it through a pointer that also outlives this
    // scope.
    auto promise = std::make_shared<QPromise<qint64>>();
    QFuture<qint64> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, folders = environment_.cacheFolders, kept = environment_.keptPaths] {
            promise->addResult(clearFolders(folders, kept));
            promise->finish();
        });
    const qint64 freed = co_await done;
    ORV_LOG(QStringLiteral("clearCache()"), QStringLiteral("Cleared cache, freed ") + displayText(freed));
    if (self)
        updateStorageInfo();
    co_return freed;
}

QString TVStorageManager::displayText(qint64 bytes)
{
    constexpr double megabyte = 1000.0 * 1000.0;
    constexpr double gigabyte = megabyte * 1000.0;
    const double value = double(bytes);
    // The magnitude picks the unit, so a negative count, which clearing can produce, is scaled
    // like a positive one.
    if (std::abs(value) >= gigabyte)
        return trimmedNumber(value / gigabyte, 2) + QStringLiteral(" GB");
    return trimmedNumber(value / megabyte, 1) + QStringLiteral(" MB");
}

std::optional<qint64> TVStorageManager::directorySize(const QString& folder)
{
    // Missing has to be told apart from not ours: the first is a true zero, the second an unknown
    // size.
    if (!linkStatus(folder))
        return 0;
    if (!isOwnFolder(folder))
        return std::nullopt;
    qint64 total = 0;
    // Without QDir::Hidden hidden entries are skipped and hidden folders not entered; links
    // to folders are not followed.
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const std::optional<struct stat> status = linkStatus(entries.next());
        if (!status)
            return std::nullopt;
        // st_blocks counts 512-byte units whatever the file system's block size: a one-byte file
        // occupying 8 of them adds 4096. Folders' own blocks are left out.
        if (!S_ISDIR(status->st_mode))
            total += qint64(status->st_blocks) * 512;
    }
    return total;
}

} // namespace orvane

#include "moc_TVStorageManager.cpp"
