#include "core/net/ReplyGuard.h"

#include <algorithm>

namespace orvane::net {

ReplyGuard::ReplyGuard(QNetworkReply* reply, ReplyLimits limits, Body body, QObject* parent)
    : QObject(parent)
    , reply_(reply)
    , limits_(limits)
    , body_(body)
{
    if (!reply || reply->isFinished())
        return;
    connect(reply, &QNetworkReply::finished, this, [this] { deadline_.stop(); });
    if (limits_.deadline.count() > 0) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { refuse(Verdict::tooSlow); });
        deadline_.start(limits_.deadline);
    }
    if (limits_.maxBytes > 0) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (reply_)
                watchLength(reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this](qint64 received, qint64 total) { watchLength(std::max(received, total)); });
    }
    if (body_ == Body::takenAsItArrives) {
        if (limits_.maxBytes > 0) {
            const qint64 piece = std::min(limits_.maxBytes + 1, pieceSize);
            // Qt hands the size to the transfer only once that has started, which for a request
            // with a body comes after it was made, and a server may answer before the body is
            // sent: told again as the request goes and as the answer begins, it holds the
            // transfer back too.
            const auto holdBack = [reply, piece] { reply->setReadBufferSize(piece); };
            holdBack();
            connect(reply, &QNetworkReply::requestSent, this, holdBack);
            connect(reply, &QNetworkReply::metaDataChanged, this, holdBack);
        }
        connect(reply, &QNetworkReply::readyRead, this, &ReplyGuard::take);
    }
}

QByteArray ReplyGuard::takeBody()
{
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
    taken_ += reply_->readAll();
    watchLength(taken_.size());
}

void ReplyGuard::refuse(Verdict why)
{
    verdict_ = why;
    taken_ = QByteArray();
    deadline_.stop();
    // Last: abort() announces the end at once, and whoever hears it may let this guard go.
    if (QNetworkReply* reply = reply_.data(); reply && !reply->isFinished())
        reply->abort();
}

} // namespace orvane::net
