#include "core/storage/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orvane::paths {

namespace {

QString under(QStandardPaths::StandardLocation location)
{
    return ensureDir(QStandardPaths::writableLocation(location) + QStringLiteral("/orvane"));
}

} // namespace

QString ensureDir(const QString& path)
{
    if (!QDir(path).exists()) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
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
