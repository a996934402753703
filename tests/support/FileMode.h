#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace orvane::test {

// The permission bits of a file, or 0 when it cannot be read.
inline unsigned fileMode(const QString& path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

} // namespace orvane::test
