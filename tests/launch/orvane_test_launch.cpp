// orvane_test_launch <test program> <arguments>...
//
// Runs one test of a test program the way running the program itself would (same streams,
// folder, environment, exit status or signal), but forked from a copy of the program that has
// loaded its libraries once and waits beside it (`<program>.forks`, see ForkServer.h). The
// first launcher to find no copy starts one. Where none can be reached, or the copy declines
// before the test starts, the program is run directly: the launcher never makes a test fail
// that would have passed.

#include "support/ForkWire.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

using orvane::test::UniqueFd;

// A loaded two-core machine can take seconds to start a program that links Qt Quick.
constexpr int kServerStartMs = 30000;
constexpr int kConnectRetryMs = 2;

[[noreturn]] void runDirectly(char** programAndArguments)
{
    execv(programAndArguments[0], programAndArguments);
    std::fprintf(stderr, "orvane_test_launch: cannot run %s: %s\n", programAndArguments[0],
                 std::strerror(errno));
    _exit(127);
}

UniqueFd connectTo(const std::string& socketPath)
{
    UniqueFd connection = orvane::test::connectToSocket(socketPath);
    if (!connection.isValid())
        return {};
    // Our streams and environment go to whoever listens there: only to ourselves.
    if (!orvane::test::peerIsSameUser(connection.get()))
        return {};
    return connection;
}

void sleepMs(int ms)
{
    timespec pause{0, ms * 1000000L};
    nanosleep(&pause, nullptr);
}

// Starts a server in a session of its own, away from the test's streams, so that nothing
// waiting on the test (ctest reads its output to the end) waits on the server too.
pid_t startServer(const char* program, const std::string& socketPath)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setsid();
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int stream = 0; stream < 3; ++stream)
        dup2(nothing, stream);
    close_range(3, ~0u, 0);
    execl(program, program, orvane::test::kServeOption.data(), socketPath.c_str(), nullptr);
    _exit(127);
}

// One launcher starts the server; the others wait on the lock and find it running.
UniqueFd connectOrStart(const char* program, const std::string& socketPath)
{
    if (UniqueFd connection = connectTo(socketPath); connection.isValid())
        return connection;
    const std::string lockPath = socketPath + ".lock";
    UniqueFd lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.isValid() || flock(lock.get(), LOCK_EX) != 0)
        return {};
    if (UniqueFd connection = connectTo(socketPath); connection.isValid())
        return connection;

    const pid_t server = startServer(program, socketPath);
    if (server < 0)
        return {};
    for (int waited = 0; waited < kServerStartMs; waited += kConnectRetryMs) {
        if (UniqueFd connection = connectTo(socketPath); connection.isValid())
            return connection;
        // A server that could not start (or stopped at once) ends here; do not wait for it.
        if (waitpid(server, nullptr, WNOHANG) == server)
            return {};
        sleepMs(kConnectRetryMs);
    }
    return {};
}

[[noreturn]] void endAs(int status)
{
    if (WIFEXITED(status))
        _exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        // Die of the same signal, so that ctest reports a crash as a crash.
        const int sig = WTERMSIG(status);
        signal(sig, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, sig);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(sig);
        _exit(128 + sig);
    }
    _exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvane_test_launch <test program> <arguments>...\n");
        return 2;
    }
    char** programAndArguments = argv + 1;
    const std::string socketPath = orvane::test::socketPathFor(programAndArguments[0]);
    // A relative program path would name another socket from another folder.
    if (socketPath.empty() || programAndArguments[0][0] != '/')
        runDirectly(programAndArguments);

    UniqueFd connection = connectOrStart(programAndArguments[0], socketPath);
    if (!connection.isValid())
        runDirectly(programAndArguments);

    orvane::test::ForkRequest request;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        runDirectly(programAndArguments);
    request.workingFolder = folder;
    for (int i = 1; i < argc; ++i)
        request.arguments.emplace_back(argv[i]);
    for (char** variable = environ; *variable; ++variable)
        request.environment.emplace_back(*variable);

    const int streams[orvane::test::kPassedStreams] = {0, 1, 2};
    char started = 0;
    if (!orvane::test::sendRequest(connection.get(), request, streams) ||
        !orvane::test::readAll(connection.get(), &started, 1) || started != orvane::test::kForkStarted)
        runDirectly(programAndArguments);

    int status = 0;
    if (!orvane::test::readAll(connection.get(), &status, sizeof status)) {
        std::fprintf(stderr, "orvane_test_launch: the forked test's server went away\n");
        return 1;
    }
    endAs(status);
}
