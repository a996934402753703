#pragma once

#include "danmaku/DanDanCommentsResult.h"
#include "danmaku/DanDanSearchResult.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane {

// The comment service's client. It keeps no state: each call reads the service address
// from the settings, sends one request from the calling thread and decodes the answer on a
// worker thread. Every failure is no value; nothing is logged.
class ORVXDanDanPlayApi
{
public:
    ORVXDanDanPlayApi() = delete;

    // The episodes of the anime named `keyword`, sent as it is (blanks included).
    static QCoro::Task<std::optional<DanDanSearchResult>> searchEpisodes(QString keyword);
    // The comments of one episode; `episodeId` is the decimal text of its id.
    static QCoro::Task<std::optional<DanDanCommentsResult>> fetchComments(QString episodeId);

    // The addresses the two calls request for the service at `baseAddress`. Nothing unless the
    // base is an https address, or http to a loopback host; only its scheme, host and port
    // are used. `episodeId` goes in as one path segment ("." and ".." are refused).
    static std::optional<QUrl> searchURL(const QString& baseAddress, const QString& keyword);
    static std::optional<QUrl> commentsURL(const QString& baseAddress, const QString& episodeId);
};

} // namespace orvane
