#pragma once

// What passes between `orvane_test_launch` and a test program that forks its tests from one
// loaded copy of itself (ForkServer.h). Loading a test program and the sixty-odd libraries it
// links costs more than most of its tests take to run, and every test still wants a process of
// its own; the launcher asks a waiting copy to fork one instead.
//
// A request is the launcher's working folder, arguments and environment, sent with its
// standard input, output and error. The server answers `kForkStarted` once the test runs (until
// then the launcher may still run the program itself), then the child's wait status.

#include "support/UniqueFd.h"

#include <sys/un.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::test {

// The option that makes a test program wait for requests on the socket named after it.
inline constexpr std::string_view kServeOption = "--serve-forked-tests";
inline constexpr char kForkStarted = 'S';
inline constexpr int kPassedStreams = 3;

struct ForkRequest
{
    std::string workingFolder;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

// The socket beside the program; empty where the path would not fit a socket address.
std::string socketPathFor(std::string_view program);

// The address of the socket file at `path`, which must fit one (socketPathFor checks that).
sockaddr_un socketAddress(const std::string& path);
// A connection to the socket file at `path`; invalid when nothing listens there.
UniqueFd connectToSocket(const std::string& path);

std::string encodeRequest(const ForkRequest& request);
std::optional<ForkRequest> decodeRequest(std::string_view bytes);

// Sends the request with the three streams. False on any failure.
bool sendRequest(int socket, const ForkRequest& request, const int (&streams)[kPassedStreams]);

// A request and the streams that came with it.
struct ReceivedRequest
{
    ForkRequest request;
    UniqueFd streams[kPassedStreams];
};

// Reads one request; nothing when the peer sent less, more streams or a malformed message.
std::optional<ReceivedRequest> receiveRequest(int socket);

// Whether the process at the other end of a Unix socket runs as our own user.
bool peerIsSameUser(int socket);

// Writes or reads exactly `size` bytes, retrying on interruption; false on error or end.
bool writeAll(int fd, const void* data, size_t size);
bool readAll(int fd, void* data, size_t size);

} // namespace orvane::test
