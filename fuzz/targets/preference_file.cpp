// The preference file: whatever bytes are found where the preferences live, read at start-up.
//
// Input: the file's bytes.
// Properties: no crash; what loads saves and loads back equal; a file that cannot be read
// is never destroyed: its bytes are still in the folder afterwards.

#include "FuzzTarget.h"

#include "core/storage/TypedValueFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane {
namespace {

// One folder for the whole run, emptied before each input. In memory where the system
// offers it: each save syncs the file to disk, which would make every run wait for it.
QDir& folder()
{
    static QTemporaryDir root(QDir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                  .filePath(QStringLiteral("orvane-fuzz-XXXXXX")));
    static QDir dir(root.path());
    return dir;
}

void clear(QDir& dir)
{
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        dir.remove(name);
}

bool folderHolds(const QDir& dir, const QByteArray& bytes)
{
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
            return true;
    }
    return false;
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(preference_file)
{
    using namespace orvane;
    QDir& dir = folder();
    clear(dir);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        fuzz::check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
                    "the input is written");
    }

    // The store logs each file it moves aside; captured, the log does not slow the run.
    fuzz::capturedLog([&] {
        const TypedValueFile store(path);
        const QVariantMap loaded = store.load();
        fuzz::check(folderHolds(dir, bytes), "a preference file that cannot be read is kept");
        if (loaded.isEmpty())
            return;
        fuzz::check(store.save(loaded), "loaded preferences save");
        const QVariantMap again = store.load();
        fuzz::check(again == loaded, "loaded preferences save and load back equal");
        fuzz::check(store.save(again), "reloaded preferences save");
    });
    return 0;
}
