#include "peer/DnsSdServiceDiscovery.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/UnopenableLibrary.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace orvane {
namespace {

// A program that links the discovery starts without the DNS-SD library; one that cannot be
// opened fails each operation as a missing daemon does, after the caller could connect to it.
TEST(DnsSdLibrary, OneThatCannotBeOpenedFailsEachOperation)
{
    const test::UnopenableLibrary unopenable("libdns_sd.so.1");

    test::inANewRun([] {
        EXPECT_FALSE(test::libraryIsMapped("libdns_sd.so"));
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
        EXPECT_FALSE(test::libraryIsMapped("libdns_sd.so"));
    });
}

} // namespace
} // namespace orvane
