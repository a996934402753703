#include "peer/DnsSdServiceDiscovery.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace orvane {
namespace {

bool dnsSdLibraryIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libdns_sd.so");
}

// A program that links the discovery starts without the DNS-SD library; one that cannot be
// opened fails each operation as a missing daemon does, after the caller could connect to it.
TEST(DnsSdLibrary, OneThatCannotBeOpenedFailsEachOperation)
{
    // The dynamic loader looks in LD_LIBRARY_PATH before the system's folders, and a file there
    // that is no library ends the search: the run below cannot open the DNS-SD library.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile notALibrary(folder.filePath(QStringLiteral("libdns_sd.so.1")));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library\n");
    notALibrary.close();
    const QByteArray savedPath = qgetenv("LD_LIBRARY_PATH");
    const auto restorePath = qScopeGuard([&] {
        if (savedPath.isEmpty())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", savedPath);
    });
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(folder.path()));

    test::inANewRun([] {
        EXPECT_FALSE(dnsSdLibraryIsMapped());
        DnsSdServiceDiscovery discovery;
        const std::unique_ptr<DiscoveryOperation> operations[] = {
            discovery.browse(QStringLiteral("_orvane._tcp"), QStringLiteral("local")),
            discovery.queryAddress(QStringLiteral("box.local"), 0),
            discovery.registerService({}, QStringLiteral("_orvane._tcp"), 9, {}),
        };
        std::vector<std::unique_ptr<QSignalSpy>> failures;
        for (const auto& operation : operations)
            failures.push_back(std::make_unique<QSignalSpy>(operation.get(), &DiscoveryOperation::failed));
        for (const auto& failed : failures) {
            EXPECT_TRUE(test::waitUntil([&] { return failed->count() == 1; }));
            EXPECT_EQ(failed->value(0).value(0).toString(), QStringLiteral("DNS-SD error -65537"));
        }
        EXPECT_FALSE(dnsSdLibraryIsMapped());
    });
}

} // namespace
} // namespace orvane
