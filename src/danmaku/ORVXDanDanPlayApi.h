#pragma once

#include "core/net/ReplyGuard.h"
#include "danmaku/DanDanReply.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;

namespace orvane {

// The comment service's client. One network manager carries all of its requests, so a
// search after a search reuses the connection. Each call reads the service address from the
// settings, sends one request from the client's thread (the one that made it) and decodes the
// answer on a worker thread. Every failure is no record, with why in the reply (see
// DanDanReply); nothing is logged.
//
// A request ends (its reply aborted) when the caller's stop token is triggered, and every
// request still under way ends when the client goes; either way it answers no record. So does
// an answer past the client's answer limits, abandoned as it arrives.
class ORVXDanDanPlayApi
{
public:
    ORVXDanDanPlayApi();
    ~ORVXDanDanPlayApi();
    ORVXDanDanPlayApi(const ORVXDanDanPlayApi&) = delete;
    ORVXDanDanPlayApi& operator=(const ORVXDanDanPlayApi&) = delete;

    // The comments of a long episode run to several megabytes of JSON; a slow service still
    // sends them within the deadline.
    static constexpr net::ReplyLimits defaultAnswerLimits{.maxBytes = qint64(32) * 1024 * 1024,
                                                          .deadline = std::chrono::seconds(60)};
    // Bounds of the answers of the calls started from now on.
    void setAnswerLimits(net::ReplyLimits limits) { answerLimits_ = limits; }

    // The episodes of the anime named `keyword`, sent as it is (blanks included).
    QCoro::Task<DanDanReply<DanDanSearchResult>> searchEpisodes(QString keyword, std::stop_token stop = {});
    // The comments of one episode; `episodeId` is the decimal text of its id.
    QCoro::Task<DanDanReply<DanDanCommentsResult>> fetchComments(QString episodeId,
                                                                 std::stop_token stop = {});

    // The addresses the two calls request for the service at `baseAddress`. Nothing unless the
    // base is an https address, or http to a loopback host; only its scheme, host and port
    // are used. `episodeId` goes in as one path segment ("." and ".." are refused).
    static std::optional<QUrl> searchURL(const QString& baseAddress, const QString& keyword);
    static std::optional<QUrl> commentsURL(const QString& baseAddress, const QString& episodeId);

private:
    // Shared with the requests under way, which may outlive the client by the moment their
    // aborted replies take to finish.
    std::shared_ptr<QNetworkAccessManager> session_;
    std::stop_source closing_;
    net::ReplyLimits answerLimits_ = defaultAnswerLimits;
};

} // namespace orvane
