#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace orvane::net {

// How much of an answer a client takes and how long it waits for the whole of it. A server
// that answers without end (no length, bytes forever, or headers forever) would otherwise take
// the memory or the connection without bound: Qt's transfer time-out starts again with every
// byte. The figures of each kind of answer are in docs/network-helpers.md.
struct ReplyLimits
{
    // An answer whose declared length or received bytes go past this is abandoned; 0: no bound.
    qint64 maxBytes = 0;
    // The whole exchange, headers included, is abandoned when it has not finished this long
    // after it was sent; 0: no deadline.
    std::chrono::milliseconds deadline{0};
    // Room kept past the end of a body the guard takes (see ReplyGuard::Body), so that a reader
    // needing it reads the body in place instead of copying it.
    qsizetype padding = 0;
    // With a body taken as it arrives: past maxBytes the transfer still ends there (tooLarge),
    // but the first maxBytes bytes stay for takeBody(), for a reader that can use the start of
    // an answer. A declared length past the bound is then no reason to end it.
    bool keepsFirstBytes = false;
};

// What a picture download may take: a poster or backdrop is a few megabytes even at 4K, and a
// slow server still sends one within the minute. Shared by every reader of pictures.
inline constexpr ReplyLimits pictureAnswerLimits{.maxBytes = qint64(32) * 1024 * 1024,
                                                 .deadline = std::chrono::seconds(60)};

// Watches one reply from just after it was sent until it is gone: past either limit it aborts
// the reply and says which one fired. Made on the reply's thread, right after the request is
// sent (the deadline starts then), with nothing between: until it is made, Qt's network thread
// may read the answer without limit. Owned by the caller's frame or made a child of the reply.
//
// The abort happens inside the guard's own handlers, and Qt announces the end of the reply from
// inside abort(): a caller that awaits the reply goes on from the event loop (net::finished),
// and one that is told through `finished` deletes the reply (and a guard it owns) with
// deleteLater.
class ReplyGuard final : public QObject
{
public:
    enum class Verdict
    {
        // Neither limit fired.
        none,
        // The declared length or the received bytes went past maxBytes.
        tooLarge,
        // The deadline passed before the answer was whole.
        tooSlow,
    };

    enum class Body
    {
        // The body stays in the reply for the caller to read once it has finished; its size is
        // watched, and the reply holds no more than a piece past the bound. For readers the caller
        // does not control (Qt Quick's pictures).
        leftInReply,
        // The guard takes the body out of the reply as it arrives, and the reply keeps a small
        // buffer that holds the transfer back while it is full: the memory held never goes
        // much past the bound, however fast the server sends. Read it with takeBody().
        takenAsItArrives,
    };

    ReplyGuard(QNetworkReply* reply, ReplyLimits limits, Body body = Body::leftInReply,
               QObject* parent = nullptr);

    Verdict verdict() const { return verdict_; }

    // Once the reply has finished: what the guard took and what is left in the reply. Empty
    // after a limit fired, except the first bytes a guard that keeps them took.
    QByteArray takeBody();

    // The piece of the body the reply is allowed to hold at once when the guard takes it.
    static constexpr qint64 pieceSize = 1024 * 1024;

private:
    bool keepsFirstBytes() const { return limits_.keepsFirstBytes && body_ == Body::takenAsItArrives; }
    void watchLength(qint64 length);
    void take();
    void refuse(Verdict why);

    QPointer<QNetworkReply> reply_;
    const ReplyLimits limits_;
    const Body body_;
    QTimer deadline_;
    QByteArray taken_;
    Verdict verdict_ = Verdict::none;
};

// Qt refuses a compressed answer that inflates past 10 MiB at a high ratio as a bomb, however
// far that is within what its reader takes (a daemon's task list of 12 MiB read as empty), and
// it refuses one far past its check without a word: the body is simply empty. A request read
// under `limits` has Qt's check fitted to the guard that will watch it: off when the guard takes
// the body (it inflates no more than a byte past the bound as it reads, and Qt only counts what
// lies ahead, which the guard watches, so an answer past the bound is refused as too large); a
// piece past the bound when the body is left in the reply, whose reader inflates it whole. Set
// on every request a guard will watch, before it is sent (a reply keeps its request).
void boundDecompression(QNetworkRequest& request, const ReplyLimits& limits, ReplyGuard::Body body);

} // namespace orvane::net
