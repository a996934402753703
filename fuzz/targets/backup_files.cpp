// Site backup files: a file the viewer picks for a restore, which may come from anywhere.
//
// Input: the file's bytes.
// Properties: no crash; what reads writes back, and the written file reads as the same
// record (read → write → read → write gives the same bytes).

#include "FuzzTarget.h"

#include "shell/SiteBackupFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

// One folder for the whole run, in memory where the system offers it.
const QDir& backupFolder()
{
    static QTemporaryDir root(QDir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                  .filePath(QStringLiteral("orvane-fuzz-XXXXXX")));
    static const QDir dir(root.path());
    return dir;
}

// What writing the backup puts in its file (write() saves these bytes, synced to disk, which
// would make every run wait for the disk).
QByteArray writtenBytes(const AppBackupData& backup, const char* property)
{
    QString error;
    const std::optional<QByteArray> bytes = SiteBackupFile::encode(backup, &error);
    fuzz::check(bytes.has_value(), property, error);
    return *bytes;
}

void writeBackupInput(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    fuzz::check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "the input is written");
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(backup_files)
{
    using namespace orvane;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString picked = backupFolder().filePath(QStringLiteral("picked.json"));
    writeBackupInput(picked, bytes);
    fuzz::capturedLog([&] {
        const std::optional<AppBackupData> read = SiteBackupFile::read(picked);
        if (!read)
            return;
        // A record read from JSON text has a JSON form: writing it cannot fail.
        const QByteArray first = writtenBytes(*read, "a backup that reads is written");
        const QString written = backupFolder().filePath(QStringLiteral("written.json"));
        writeBackupInput(written, first);
        const std::optional<AppBackupData> again = SiteBackupFile::read(written);
        fuzz::check(again.has_value(), "a written backup reads", QString::fromUtf8(first.left(400)));
        fuzz::check(writtenBytes(*again, "a backup read again is written") == first,
                    "read, write, read gives the same backup", QString::fromUtf8(first.left(400)));
    });
    return 0;
}
