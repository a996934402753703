/*
 * Builds the app's folders from the XDG base locations and writes files that only their owner can
 * read. The folder functions go through ensureDir() on each call, so a folder deleted while the
 * app runs is made again the next time it is asked for.
 */
#include "core/storage/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::paths {

namespace {

QString under(QStandardPaths::StandardLocation location)
{
    return ensureDir(QStandardPaths::writableLocation(location) + QStringLiteral("/orvane"));
}

// Reads errno, so call it straight after the failed system call, before another call can overwrite
// it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString ensureDir(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {};
    // The mask 077 picks the group and other bits: 0755 & 077 is 055, so such a folder is narrowed
    // to 0700, while 0700 gives 0 and is left alone. A folder of another user is not touched.
    if (::stat(name.constData(), &status) != 0) {
        QDir().mkpath(path);
        ::chmod(name.constData(), 0700);
    } else if (S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 077) != 0) {
        ::chmod(name.constData(), 0700);
    }
    return path;
}

// Unlike in writeOwnerOnlyFile(), `error` must not be null here.
bool createOwnerOnlyFile(const QString& path, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_TRUNC an existing file keeps its content. The mode 0600 counts only when open()
    // creates the file, hence the check below for one that was there before.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, systemError());
        return false;
    }
    struct stat status
    {};
    if (::fstat(fd, &status) == 0 && (status.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Without a successful commit() the QSaveFile drops its temporary file and the old content
    // stays.
    QSaveFile file(path);
    // The permissions go on the temporary file, so the content is never readable by others,
    // not even for a moment.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

void removeInterruptedWrites(const QString& folder, const QDateTime& before)
{
    // QSaveFile's fallback name: the target's name, a dot and six random letters.
    static const QRegularExpression temporary(QStringLiteral(R"(^.+\.(json|record)\.[A-Za-z]{6}$)"));
    // "store.json.aBcDeF" matches the pattern, "store.json" does not.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (temporary.match(entry.fileName()).hasMatch() && entry.lastModified() < before)
            QFile::remove(entry.filePath());
    }
}

QString configDir()
{
    return under(QStandardPaths::GenericConfigLocation);
}

QString dataDir()
{
    return under(QStandardPaths::GenericDataLocation);
}

QString cacheDir()
{
    return under(QStandardPaths::GenericCacheLocation);
}

QString runtimeDir()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return ensureDir(cacheDir() + QStringLiteral("/run"));
    return ensureDir(runtime + QStringLiteral("/orvane"));
}

QString sharedDir()
{
    return ensureDir(dataDir() + QStringLiteral("/shared"));
}

} // namespace orvane::paths
