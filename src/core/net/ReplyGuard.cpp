#include "core/net/ReplyGuard.h"

#include <algorithm>

namespace orvane::net {

void boundDecompression(QNetworkRequest& request, const ReplyLimits& limits, ReplyGuard::Body body)
{
    // Without a bound Qt's own check is all there is between a small answer and gigabytes.
    if (limits.maxBytes <= 0)
        return;
    request.setDecompressedSafetyCheckThreshold(
        body == ReplyGuard::Body::takenAsItArrives ? -1 : limits.maxBytes + ReplyGuard::pieceSize);
}

ReplyGuard::ReplyGuard(QNetworkReply* reply, ReplyLimits limits, Body body, QObject* parent)
    : QObject(parent)
    , reply_(reply)
    , limits_(limits)
    , body_(body)
{
    if (!reply || reply->isFinished())
        return;
    if (limits_.maxBytes > 0) {
        // Qt's network thread otherwise reads ahead of this guard without limit: on a busy
        // machine a fast server's bytes pile up by the hundred megabytes before the guard hears
        // of them. A body left in the reply may fill the buffer up to a piece past the bound (so
        // that the guard sees the bound passed); one taken as it arrives is held back a piece at
        // a time.
        const qint64 held = body_ == Body::takenAsItArrives ? std::min(limits_.maxBytes + 1, pieceSize)
                                                            : limits_.maxBytes + pieceSize;
        // Qt drops a size told before its network thread made the transfer, and a request
        // without a body has that made from an event posted as the request is made: the size
        // is told first of all, so that it follows that event as closely as this thread can.
        // A request with a body has its transfer made on the next turn of the event loop, so
        // the size is told again from a call queued behind that turn; the body is asked for
        // from this thread after that, and nothing is read before it has gone. Told again as
        // the request goes and as the answer begins, it holds back a transfer started later
        // still (a body read from a sequential device). See docs/network-helpers.md for what
        // a size told late costs.
        const auto holdBack = [this, held] {
            if (reply_)
                reply_->setReadBufferSize(held);
        };
        holdBack();
        QMetaObject::invokeMethod(this, holdBack, Qt::QueuedConnection);
        connect(reply, &QNetworkReply::requestSent, this, holdBack);
        connect(reply, &QNetworkReply::metaDataChanged, this, holdBack);
    }
    connect(reply, &QNetworkReply::finished, this, [this] {
        deadline_.stop();
        // A compressed body is inflated only as it is read: what is left of it is read now,
        // so that an answer past the bound is refused before the owner hears of the end.
        if (body_ == Body::takenAsItArrives)
            take();
    });
    if (limits_.deadline.count() > 0) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { refuse(Verdict::tooSlow); });
        deadline_.start(limits_.deadline);
    }
    if (limits_.maxBytes > 0 && !keepsFirstBytes()) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (reply_)
                watchLength(reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this](qint64 received, qint64 total) { watchLength(std::max(received, total)); });
    }
    if (body_ == Body::takenAsItArrives) {
        connect(reply, &QNetworkReply::readyRead, this, &ReplyGuard::take);
    } else if (limits_.maxBytes > 0) {
        // Qt tells the progress at most every 100 ms: the last of it before a full buffer holds
        // the transfer back may never be told. Every piece that arrives is.
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            if (reply_)
                watchLength(reply_->bytesAvailable());
        });
    }
}

QByteArray ReplyGuard::takeBody()
{
    if (verdict_ == Verdict::tooLarge && keepsFirstBytes())
        return std::exchange(taken_, {});
    if (verdict_ != Verdict::none)
        return {};
    if (body_ == Body::takenAsItArrives) {
        take();
        if (verdict_ != Verdict::none)
            return {};
    } else if (reply_) {
        taken_ = reply_->readAll();
    }
    if (limits_.padding > 0 && taken_.capacity() - taken_.size() < limits_.padding)
        taken_.reserve(taken_.size() + limits_.padding);
    return std::exchange(taken_, {});
}

void ReplyGuard::watchLength(qint64 length)
{
    if (verdict_ == Verdict::none && limits_.maxBytes > 0 && length > limits_.maxBytes)
        refuse(Verdict::tooLarge);
}

void ReplyGuard::take()
{
    if (verdict_ != Verdict::none || !reply_)
        return;
    if (taken_.isEmpty() && limits_.padding > 0) {
        // A declared length within the bound is room made once, padding included.
        const qint64 declared = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > 0 && (limits_.maxBytes <= 0 || declared <= limits_.maxBytes))
            taken_.reserve(qsizetype(declared) + limits_.padding);
    }
    // Read straight into the body's own buffer: a piece copied into a buffer of its own first
    // and then appended costs an answer without a length its speed, a piece at a time. A
    // compressed answer is inflated as it is read: no more than a byte past the bound is.
    for (qint64 available; (available = reply_->bytesAvailable()) > 0;) {
        if (limits_.maxBytes > 0)
            available = std::min(available, limits_.maxBytes + 1 - taken_.size());
        const qsizetype size = taken_.size();
        const qsizetype needed = size + qsizetype(available) + limits_.padding;
        if (taken_.capacity() < needed)
            taken_.reserve(std::max(needed, 2 * taken_.capacity()));
        taken_.resize(size + qsizetype(available));
        const qint64 read = reply_->read(taken_.data() + size, available);
        taken_.resize(size + qsizetype(std::max<qint64>(read, 0)));
        if (read <= 0 || (limits_.maxBytes > 0 && taken_.size() > limits_.maxBytes))
            break;
    }
    watchLength(taken_.size());
}

void ReplyGuard::refuse(Verdict why)
{
    verdict_ = why;
    if (why == Verdict::tooLarge && keepsFirstBytes())
        taken_.truncate(qsizetype(limits_.maxBytes));
    else
        taken_ = QByteArray();
    deadline_.stop();
    // Last: abort() announces the end at once, and whoever hears it may let this guard go.
    if (QNetworkReply* reply = reply_.data(); reply && !reply->isFinished())
        reply->abort();
}

} // namespace orvane::net
