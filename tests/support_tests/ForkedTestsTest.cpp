// orvane_test_launch must be invisible: a test it runs from a waiting copy of the program ends,
// prints and sees its folder and environment exactly as when the program runs it directly.

#include "support/ForkWire.h"
#include "support/UniqueFd.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace orvane::test;

namespace {

// ORVANE_BINARY_DIR has to be a string literal, since it is joined to the rest of the path at
// compile time. A build that made no launcher leaves no file here, and SetUp then skips the tests
// that need it.
const QString kLauncher = QStringLiteral(ORVANE_BINARY_DIR "/tests/launch/orvane_test_launch");

// What the probe below does is chosen by the environment, so that the launched and the direct
// run get the same arguments.
constexpr const char* kProbeVariable = "ORVANE_FORK_PROBE";

// What one finished run left behind. exitCode means something only while exitStatus is NormalExit,
// so after a crash only the status is compared.
struct ProbeRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    QByteArray output;
    QByteArray errors;
};

QStringList probeArguments()
{
    return {QStringLiteral("--gtest_filter=ForkedTestsProbe.DISABLED_DoesWhatItIsTold"),
            QStringLiteral("--gtest_also_run_disabled_tests")};
}

// Starts the probe and returns at once, so that a test can kill the launcher while the probe still
// runs; runProbe adds the waiting. The launcher gets the program's path as its first argument and
// the program's own arguments after it.
void startProbe(QProcess& process, bool launched, const QString& probe, const QString& folder)
{
    // setProcessEnvironment replaces the whole environment, so the probe's variables are added to
    // a copy of the current one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kProbeVariable, probe);
    // The spaces and the extra equals sign would show a launcher that splits a variable in the
    // wrong place.
    environment.insert(QStringLiteral("ORVANE_FORK_PROBE_VALUE"),
                       QStringLiteral("a value with = and spaces"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    const QString program = QCoreApplication::applicationFilePath();
    if (launched)
        process.start(kLauncher, QStringList{program} + probeArguments());
    else
        process.start(program, probeArguments());
}

// Blocks until the run ends, then collects what QProcess buffered from both streams. Running out
// of time is recorded as a failure but does not stop the caller.
ProbeRun runProbe(bool launched, const QString& probe, const QString& folder)
{
    QProcess process;
    startProbe(process, launched, probe, folder);
    EXPECT_TRUE(process.waitForFinished(60000)) << probe.toStdString();
    return {process.exitCode(), process.exitStatus(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Signal 0 delivers nothing and only asks whether the process exists. Being refused permission
// (EPERM) means that it does, so ESRCH alone counts as gone. A dead process nobody has reaped yet
// still counts as present.
bool isGone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

class ForkedTests : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(kLauncher))
            GTEST_SKIP() << "built without ORVANE_FORKED_TESTS";
        ASSERT_TRUE(folder_.isValid());
    }

    QTemporaryDir folder_;
};

} // namespace

// Not a test of its own: the program the launcher runs in the tests below.
TEST(ForkedTestsProbe, DISABLED_DoesWhatItIsTold)
{
    const QByteArray probe = qgetenv(kProbeVariable);
    // std::exit leaves from inside the test body, so the code is the probe's and not gtest's:
    // "exit:3" loses its first five characters and ends with 3.
    if (probe.startsWith("exit:"))
        std::exit(probe.mid(5).toInt());
    if (probe == "abort")
        std::abort();
    if (probe == "report") {
        std::printf("folder=%s\n", QDir::currentPath().toUtf8().constData());
        std::printf("value=%s\n", qgetenv("ORVANE_FORK_PROBE_VALUE").constData());
        std::fprintf(stderr, "to the error stream\n");
        return;
    }
    if (probe.startsWith("wait:")) {
        QFile file(QString::fromUtf8(probe.mid(5)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text is the signal the waiting test looks for. Closing the file before the sleep
        // pushes it out of QFile's buffer; otherwise the file could stay empty for the whole
        // minute.
        file.write(QByteArray::number(getpid()));
        file.close();
        // Longer than the 10 s and 20 s the waiting test allows after its kill, so the probe
        // cannot pass for stopped by simply running out.
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }
}

TEST_F(ForkedTests, EndOutputFolderAndEnvironmentAreThoseOfADirectRun)
{
    // The -1 for abort is never compared, because exit codes are checked only in the rows that end
    // normally.
    const struct
    {
        const char* probe;
        int exitCode;
        QProcess::ExitStatus exitStatus;
    } cases[] = {
        {"report", 0, QProcess::NormalExit},
        {"exit:3", 3, QProcess::NormalExit},
        {"exit:0", 0, QProcess::NormalExit},
        {"abort", -1, QProcess::CrashExit},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.probe);
        const ProbeRun direct = runProbe(false, row.probe, folder_.path());
        const ProbeRun launched = runProbe(true, row.probe, folder_.path());
        // Both runs are held against the row and not just against each other, so two runs that go
        // wrong in the same way still fail.
        EXPECT_EQ(direct.exitStatus, row.exitStatus);
        EXPECT_EQ(launched.exitStatus, row.exitStatus);
        if (row.exitStatus == QProcess::NormalExit) {
            EXPECT_EQ(direct.exitCode, row.exitCode);
            EXPECT_EQ(launched.exitCode, row.exitCode);
        }
        // gtest's own lines carry timings; compare what the probe printed.
        for (const QByteArray& line : direct.output.split('\n')) {
            if (line.startsWith("folder=") || line.startsWith("value=")) {
                EXPECT_TRUE(launched.output.contains(line)) << line.constData();
            }
        }
        EXPECT_EQ(direct.errors.contains("to the error stream"),
                  launched.errors.contains("to the error stream"));
    }
    // The loop above compares nothing if the direct run printed no such line, so here the launched
    // run is checked against fixed values.
    const ProbeRun report = runProbe(true, QStringLiteral("report"), folder_.path());
    // The current folder may be reported with symbolic links resolved while the temporary folder's
    // path still goes through one, so either spelling will do.
    EXPECT_TRUE(report.output.contains("folder=" + QDir(folder_.path()).canonicalPath().toUtf8()) ||
                report.output.contains("folder=" + folder_.path().toUtf8()))
        << report.output.constData();
    EXPECT_TRUE(report.output.contains("value=a value with = and spaces")) << report.output.constData();
    EXPECT_TRUE(report.errors.contains("to the error stream"));
}

TEST_F(ForkedTests, AStoppedLauncherTakesItsTestWithIt)
{
    const QString pidFile = folder_.filePath(QStringLiteral("pid"));
    QProcess launcher;
    startProbe(launcher, true, QStringLiteral("wait:") + pidFile, folder_.path());
    // Waits for content and not for the file itself, which exists, still empty, from the moment
    // the probe opens it.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(pidFile).size() > 0; }, std::chrono::seconds(30)));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t test = static_cast<pid_t>(file.readAll().toInt());
    // Text that is not a number gives 0, and kill takes 0 or a negative number as a group of
    // processes, so such a value must not get any further.
    ASSERT_GT(test, 0);
    ASSERT_FALSE(isGone(test));

    // What ctest does to a test that runs past its time.
    launcher.kill();
    // kill() sends SIGKILL, which the launcher cannot catch or pass on, so the test has to be
    // ended by something other than the launcher's own cleanup. That may come a little after the
    // launcher's end, hence the polling below.
    ASSERT_TRUE(launcher.waitForFinished(10000));
    EXPECT_TRUE(waitUntil([&] { return isGone(test); }, std::chrono::seconds(20)));
}

TEST_F(ForkedTests, AServerOutlivesPeersThatSendNoRequest)
{
    // The first run makes sure a server is listening.
    ASSERT_EQ(runProbe(true, QStringLiteral("exit:0"), folder_.path()).exitCode, 0);

    const std::string socketPath = socketPathFor(QCoreApplication::applicationFilePath().toStdString());
    ASSERT_FALSE(socketPath.empty());
    // From no bytes at all to a number 8, low byte first, with eight bytes after it. That last
    // prefix needs its explicit size of 4, or the text would stop at its first zero byte.
    const QByteArray junk[] = {QByteArray(), QByteArray("not a request"), QByteArray(4, '\xff'),
                               QByteArray("\x08\x00\x00\x00", 4) + QByteArray(8, '\x01')};
    for (const QByteArray& bytes : junk) {
        UniqueFd peer = connectToSocket(socketPath);
        if (!peer.isValid())
            continue; // no server left to disturb
        ASSERT_TRUE(bytes.isEmpty() || writeAll(peer.get(), bytes.constData(), size_t(bytes.size())));
        // Closes only the sending half: the server sees the end of the request and need not wait
        // for more, while an answer could still arrive here.
        shutdown(peer.get(), SHUT_WR);
        char answer = 0;
        EXPECT_FALSE(readAll(peer.get(), &answer, 1)) << "a started test for " << bytes.toHex().constData();
    }
    // A code other than the first run's 0 shows that this answer belongs to this request.
    const ProbeRun after = runProbe(true, QStringLiteral("exit:5"), folder_.path());
    EXPECT_EQ(after.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(after.exitCode, 5);
}

TEST(ForkWire, RequestsRoundTripAndMalformedOnesAreRefused)
{
    // The empty argument, the empty variable and the second equals sign in "B=x=y" must all
    // survive, which an encoding built on separators could easily lose.
    const ForkRequest request{"/some/folder", {"/program", "--gtest_filter=A.B", ""}, {"A=1", "B=x=y", ""}};
    const std::string bytes = encodeRequest(request);
    const auto decoded = decodeRequest(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->workingFolder, request.workingFolder);
    EXPECT_EQ(decoded->arguments, request.arguments);
    EXPECT_EQ(decoded->environment, request.environment);

    const std::string noArguments = encodeRequest({"/f", {}, {"A=1"}});
    // Reads as a folder of length 1, "/", followed by a count of 2147483647 with nothing behind
    // it. The count has to be refused by what is left of the message, not believed.
    const std::string hugeCount =
        std::string("\x01\x00\x00\x00", 4) + "/" + std::string("\xff\xff\xff\x7f", 4);
    // Six bytes hold the folder's four-byte length and just "/s" of its text. The last variable is
    // empty, so dropping the final byte cuts into its length.
    const struct
    {
        const char* why;
        std::string bytes;
    } malformed[] = {
        {"empty", {}},
        {"cut in the folder", bytes.substr(0, 6)},
        {"cut in the last variable", bytes.substr(0, bytes.size() - 1)},
        {"bytes after the end", bytes + "x"},
        {"no program to run", noArguments},
        {"a count larger than the message", hugeCount},
    };
    for (const auto& row : malformed)
        EXPECT_FALSE(decodeRequest(row.bytes)) << row.why;
}
