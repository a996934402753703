/*
 * Carries one request from the launcher to the fork server over a Unix stream socket, with three
 * open streams attached. sendRequest flattens the request into length-prefixed fields and sends
 * the total length together with the descriptors, then the payload. receiveRequest takes these in
 * the same order, and decodeRequest rebuilds the fields through WireReader, so the writing and
 * reading orders must change together. Lengths travel in the machine's own byte order, which works
 * because both ends of a Unix socket are on one host.
 */
#include "support/ForkWire.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orvane::test {

namespace {

// Arguments and environment of a test run are a few kilobytes; anything near this is not a
// launcher talking.
constexpr uint32_t kLargestRequest = 16u << 20;

void appendCount(std::string& out, uint32_t value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The byte count goes first, so a text may hold any byte, zero included: "ab" takes 6 bytes, 4 for
// the count 2 and 2 for the letters.
void appendText(std::string& out, std::string_view text)
{
    appendCount(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

void appendTexts(std::string& out, const std::vector<std::string>& texts)
{
    appendCount(out, static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts)
        appendText(out, text);
}

// Reads the encoded fields front to back; any read past the end fails the whole request.
class WireReader
{
public:
    explicit WireReader(std::string_view bytes)
        : rest_(bytes)
    {}

    std::optional<uint32_t> count()
    {
        uint32_t value = 0;
        if (rest_.size() < sizeof value)
            return std::nullopt;
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }

    // The count is checked against what is left before the copy, so a length running past the end
    // yields nothing instead of a shortened text.
    std::optional<std::string> text()
    {
        const auto size = count();
        if (!size || *size > rest_.size())
            return std::nullopt;
        std::string value(rest_.substr(0, *size));
        rest_.remove_prefix(*size);
        return value;
    }

    std::optional<std::vector<std::string>> texts()
    {
        const auto size = count();
        // Each text takes at least its length field.
        if (!size || *size > rest_.size() / sizeof(uint32_t))
            return std::nullopt;
        std::vector<std::string> values;
        // The check above also bounds this reservation: with 10 bytes left, a count of 3 is
        // refused before memory is set aside.
        values.reserve(*size);
        for (uint32_t i = 0; i < *size; ++i) {
            auto value = text();
            if (!value)
                return std::nullopt;
            values.push_back(std::move(*value));
        }
        return values;
    }

    // Lets decodeRequest refuse bytes left over after the last field.
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

} // namespace

std::string socketPathFor(std::string_view program)
{
    std::string path(program);
    path += ".forks";
    // The address must also hold the closing zero, hence >= and not >. With Linux's 108-byte
    // sun_path, a program path of 101 characters becomes 107 and fits; one of 102 becomes 108 and
    // gives an empty result.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return {};
    return path;
}

sockaddr_un socketAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte copies the terminator. The min keeps the copy inside the array, but a path
    // that needs it would be cut short, so callers check the length first.
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
    return address;
}

UniqueFd connectToSocket(const std::string& path)
{
    const sockaddr_un address = socketAddress(path);
    UniqueFd connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!connection.isValid() ||
        connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return connection;
}

std::string encodeRequest(const ForkRequest& request)
{
    std::string out;
    appendText(out, request.workingFolder);
    appendTexts(out, request.arguments);
    appendTexts(out, request.environment);
    return out;
}

std::optional<ForkRequest> decodeRequest(std::string_view bytes)
{
    WireReader reader(bytes);
    ForkRequest request;
    auto folder = reader.text();
    auto arguments = reader.texts();
    // A failed argument list leaves the reader partway through the bytes, so the environment is
    // not read from there.
    auto environment = arguments ? reader.texts() : std::nullopt;
    // An empty argument list is refused too, so a decoded request has at least one argument.
    if (!folder || !arguments || !environment || !reader.atEnd() || arguments->empty())
        return std::nullopt;
    request.workingFolder = std::move(*folder);
    request.arguments = std::move(*arguments);
    request.environment = std::move(*environment);
    return request;
}

bool peerIsSameUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies these credentials, not the peer's messages. A failed query counts as a
    // different user.
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // send rather than write, because MSG_NOSIGNAL turns a vanished peer into an error return
        // instead of a SIGPIPE that would end the process. This limits the function to sockets.
        const ssize_t written = send(fd, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed before all the bytes came, which fails the read just as an
        // error does.
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool sendRequest(int socket, const ForkRequest& request, const int (&streams)[kPassedStreams])
{
    const std::string payload = encodeRequest(request);
    if (payload.size() > kLargestRequest)
        return false;
    uint32_t size = static_cast<uint32_t>(payload.size());

    // The streams travel with the length that leads the message.
    iovec part{&size, sizeof size};
    // CMSG macros treat this buffer as cmsghdr records, so it needs their alignment, and
    // CMSG_SPACE adds room for the header and padding.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof streams)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof streams);
    std::memcpy(CMSG_DATA(header), streams, sizeof streams);

    ssize_t sent;
    do {
        sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // The descriptors went with this one message, so a short send fails the request instead of
    // being resumed.
    if (sent != static_cast<ssize_t>(sizeof size))
        return false;
    return writeAll(socket, payload.data(), payload.size());
}

std::optional<ReceivedRequest> receiveRequest(int socket)
{
    ReceivedRequest received;
    uint32_t size = 0;
    iovec part{&size, sizeof size};
    // Room for more descriptors than expected, so that a message carrying extra ones is seen
    // (and all of them closed) instead of truncated.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;

    ssize_t got;
    do {
        // Close-on-exec is set as the descriptors arrive, leaving no gap in which another program
        // could inherit them.
        got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);

    bool wellFormed = got == static_cast<ssize_t>(sizeof size) && !(message.msg_flags & MSG_CTRUNC);
    int passed = 0;
    // Descriptors are already open in this process once received, so they are collected before the
    // message is judged; returning earlier would leak them.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // The length includes the header, so it comes off first: three 4-byte descriptors leave 12
        // bytes, a count of 3.
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            if (passed < kPassedStreams)
                received.streams[passed].reset(fd);
            else
                close(fd);
            // Extras are counted as well as closed, so a message with four streams ends at 4 and
            // is refused below.
            ++passed;
        }
    }
    // The size is checked before the payload buffer is allocated from it.
    if (!wellFormed || passed != kPassedStreams || size > kLargestRequest)
        return std::nullopt;

    std::string payload(size, '\0');
    if (!readAll(socket, payload.data(), payload.size()))
        return std::nullopt;
    auto request = decodeRequest(payload);
    if (!request)
        return std::nullopt;
    received.request = std::move(*request);
    return received;
}

} // namespace orvane::test
