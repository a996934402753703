#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace orvane::test {

// Whether a shared library whose file name holds `name` is mapped into this process.
inline bool libraryIsMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// While it lives, runs of the program started from this one cannot open the library file
// `fileName`: the dynamic loader looks in LD_LIBRARY_PATH before the system's folders, and a
// file there that is no library ends its search. A real "cannot be opened", not a stand-in.
class UnopenableLibrary
{
public:
    explicit UnopenableLibrary(const char* fileName)
        : savedPath_(qgetenv("LD_LIBRARY_PATH"))
    {
        EXPECT_TRUE(folder_.isValid());
        QFile notALibrary(folder_.filePath(QString::fromLatin1(fileName)));
        EXPECT_TRUE(notALibrary.open(QIODevice::WriteOnly));
        notALibrary.write("not a library\n");
        notALibrary.close();
        qputenv("LD_LIBRARY_PATH", QFile::encodeName(folder_.path()));
    }

    ~UnopenableLibrary()
    {
        if (savedPath_.isEmpty())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", savedPath_);
    }

    UnopenableLibrary(const UnopenableLibrary&) = delete;
    UnopenableLibrary& operator=(const UnopenableLibrary&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray savedPath_;
};

} // namespace orvane::test
