// A wait in a test that ctest would end gives up first: the test fails with its message and
// ends on its own.

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

using namespace orvane::test;

namespace {

constexpr const char* kTimeLimitProbe = "ORVANE_TIME_LIMIT_PROBE";

} // namespace

// Not a test of its own: the program the test below runs, a wait far longer than its limit.
TEST(TestTimeLimitProbe, DISABLED_WaitsForWhatNeverComes)
{
    if (qEnvironmentVariableIsEmpty(kTimeLimitProbe))
        GTEST_SKIP();
    EXPECT_TRUE(waitUntil([] { return false; }, std::chrono::minutes(10))) << "the answer never came";
}

TEST(TestTimeLimit, AWaitGivesUpBeforeCtestWouldEndTheTestAndTellsWhy)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kTimeLimitProbe, QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    // A limit of 16 s leaves the wait a second: the rest is kept for the report.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=TestTimeLimitProbe.DISABLED_WaitsForWhatNeverComes"),
                   QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--orvane-time-limit=16")});
    ASSERT_TRUE(process.waitForFinished(scaledMs(60000))) << "the wait ran on";
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << output.constData();
    EXPECT_TRUE(output.contains("the answer never came")) << output.constData();
}
