#include "support/ForkServer.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvane::test {

namespace {

// Long enough to carry a server across the gaps between one program's tests in a run, short
// enough not to outlive the run by much.
constexpr int kForkServerIdleMs = 15000;

// Which file a path names, and how recent it is.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};

    static std::optional<FileIdentity> at(const char* path)
    {
        struct stat status
        {};
        if (stat(path, &status) != 0)
            return std::nullopt;
        return FileIdentity{status.st_dev, status.st_ino, status.st_mtim};
    }

    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// fork() copies only the calling thread: a thread some library started would be missing in
// every child, holding whatever lock it held.
bool isSingleThreaded()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count == 1;
}

// setenv copies what it keeps, so the request's texts need not outlive the call.
void useEnvironment(const std::vector<std::string>& variables)
{
    clearenv();
    for (const std::string& variable : variables) {
        const size_t equals = variable.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
    }
}

// glibc 2.36's <sys/pidfd.h> declares pidfd_open without C linkage, so C++ cannot link it.
int openPidFd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// A test that runs is one the launcher can no longer run itself; this says so.
bool sendStarted(int connection)
{
    return writeAll(connection, &kForkStarted, 1);
}

struct RunningTest
{
    pid_t pid = -1;
    UniqueFd exited;   // the child's pidfd: readable once it has ended
    UniqueFd launcher; // the connection its status goes back on; invalid once the launcher left
};

class ForkServer
{
public:
    explicit ForkServer(std::string socketPath)
        : socketPath_(std::move(socketPath))
    {}
    ~ForkServer();

    bool listen();
    // Returns in a child with its request; in the server once it stops serving.
    std::optional<ForkRequest> serve();

private:
    // Sets the request in a forked child; in the server, it may stop listening.
    void acceptOne(std::optional<ForkRequest>& childRequest);
    void stopListening();
    void reap(RunningTest& test);

    std::string socketPath_;
    std::string programPath_;
    UniqueFd listener_;
    std::optional<FileIdentity> program_;
    std::optional<FileIdentity> socketFile_;
    std::vector<RunningTest> running_;
};

ForkServer::~ForkServer()
{
    stopListening();
}

void ForkServer::stopListening()
{
    // Only the server removes the socket, and only while it is still its own; a forked child
    // has let go of the listener already (see acceptOne).
    if (listener_.isValid() && socketFile_ && FileIdentity::at(socketPath_.c_str()) == socketFile_)
        unlink(socketPath_.c_str());
    listener_.reset();
}

bool ForkServer::listen()
{
    // The file as it is now; a rebuild puts a new file at the same path.
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return false;
    programPath_.assign(path, static_cast<size_t>(length));
    program_ = FileIdentity::at(programPath_.c_str());
    if (!program_ || socketPath_.empty() || socketPath_.size() >= sizeof(sockaddr_un::sun_path))
        return false;
    const sockaddr_un address = socketAddress(socketPath_);

    listener_.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener_.isValid())
        return false;
    // The launcher that started this server holds the lock beside the socket: a socket file
    // left here is a dead server's.
    unlink(socketPath_.c_str());
    const mode_t previous = umask(0177);
    const bool bound =
        bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(previous);
    if (!bound || ::listen(listener_.get(), 64) != 0) {
        listener_.reset();
        return false;
    }
    socketFile_ = FileIdentity::at(socketPath_.c_str());
    return true;
}

std::optional<ForkRequest> ForkServer::serve()
{
    // Once the server stops listening, the tests still running finish and report before it goes.
    while (listener_.isValid() || !running_.empty()) {
        std::vector<pollfd> watched;
        watched.push_back({listener_.get(), POLLIN, 0});
        for (const RunningTest& test : running_) {
            watched.push_back({test.exited.get(), POLLIN, 0});
            // A launcher sends nothing after its request: readable means it has gone.
            watched.push_back({test.launcher.get(), POLLIN, 0});
        }
        const int ready = poll(watched.data(), watched.size(), running_.empty() ? kForkServerIdleMs : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            stopListening();
            continue;
        }

        for (size_t i = 0; i < running_.size(); ++i) {
            RunningTest& test = running_[i];
            if (watched[2 + 2 * i].revents && test.launcher.isValid()) {
                // The launcher was stopped (a timeout, an interrupted run): so is its test,
                // with whatever it started in its group.
                kill(-test.pid, SIGKILL);
                kill(test.pid, SIGKILL);
                test.launcher.reset();
            }
            if (watched[1 + 2 * i].revents)
                reap(test);
        }
        std::erase_if(running_, [](const RunningTest& test) { return test.pid < 0; });

        if (watched[0].revents) {
            std::optional<ForkRequest> childRequest;
            acceptOne(childRequest);
            if (childRequest)
                return childRequest;
        }
    }
    return std::nullopt;
}

void ForkServer::reap(RunningTest& test)
{
    int status = 0;
    pid_t ended;
    do {
        ended = waitpid(test.pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended == test.pid && test.launcher.isValid())
        writeAll(test.launcher.get(), &status, sizeof status);
    test.pid = -1;
}

void ForkServer::acceptOne(std::optional<ForkRequest>& childRequest)
{
    UniqueFd connection(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection.isValid() || !peerIsSameUser(connection.get()))
        return;
    // A program rebuilt since this copy loaded is not the one asked for, and a copy with a
    // second thread cannot fork safely: closing without a word sends the launcher to run the
    // program itself, and the next launcher starts a fresh copy.
    if (FileIdentity::at(programPath_.c_str()) != program_ || !isSingleThreaded()) {
        stopListening();
        return;
    }

    // The launcher writes its request as soon as it connects; a peer that does not is dropped
    // rather than left to stall the others.
    const timeval patience{5, 0};
    setsockopt(connection.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::optional<ReceivedRequest> received = receiveRequest(connection.get());
    if (!received)
        return;

    const pid_t pid = fork();
    if (pid < 0)
        return;
    if (pid == 0) {
        // A group of its own, so that stopping the test stops what it started.
        setpgid(0, 0);
        for (int stream = 0; stream < kPassedStreams; ++stream)
            dup2(received->streams[stream].get(), stream);
        // Nothing of the server's stays open in the test: not the listener, not the other
        // tests' connections, not the streams just moved into place.
        close_range(kPassedStreams, ~0u, 0);
        for (UniqueFd& stream : received->streams)
            (void)stream.release();
        (void)connection.release();
        (void)listener_.release();
        for (RunningTest& test : running_) {
            (void)test.exited.release();
            (void)test.launcher.release();
        }
        running_.clear();
        if (chdir(received->request.workingFolder.c_str()) != 0)
            _exit(126);
        useEnvironment(received->request.environment);
        childRequest = std::move(received->request);
        return;
    }

    RunningTest test;
    test.pid = pid;
    test.exited.reset(openPidFd(pid));
    if (!test.exited.isValid() || !sendStarted(connection.get())) {
        // Without a way to see it end, or with its launcher gone, the test cannot report.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return;
    }
    test.launcher = std::move(connection);
    running_.push_back(std::move(test));
}

} // namespace

std::optional<std::vector<std::string>> serveForkedTests(const std::string& socketPath)
{
    ForkServer server(socketPath);
    if (!server.listen())
        return std::nullopt;
    std::optional<ForkRequest> request = server.serve();
    if (!request)
        return std::nullopt;
    return std::move(request->arguments);
}

} // namespace orvane::test
