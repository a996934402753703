#pragma once

#include "core/net/HTTPMaker.h"
#include "core/net/ReplyGuard.h"

#include <memory>

namespace orvane {

// Runs requests without judging their status: a 4xx or 5xx answer reaches the handler like a
// 2xx one. The handler runs later on the GUI thread; the maker may be dropped as soon as
// request() returns.
class HTTPMakerV2 final : public HTTPMaker
{
public:
    HTTPMakerV2() = default;

    // What one answer may take: a JSON document of up to 32 MiB, whole within two
    // minutes. Past either the handler gets a transfer error (dataLengthExceedsMaximum or
    // timedOut).
    static constexpr net::ReplyLimits answerLimits{.maxBytes = qint64(32) * 1024 * 1024,
                                                   .deadline = std::chrono::seconds(120)};

    // A new maker on every call; makers share nothing.
    static std::unique_ptr<HTTPMakerV2> sharedInstance();

    // A request without a valid URL is not sent; its handler gets a badURL transfer error.
    void request(const HTTPRequest& request, Handler handler) override;
    // Fetches nothing and never calls the completion.
    void download(const QString& url, DownloadCompletion completion) override;
    // Takes url and method (missing ones read as empty), query, headers and body. Nothing
    // when the URL is not a URL or a header or the verb could split the request.
    std::optional<HTTPRequest> makeRequest(const ORVXHTTPModel& model) const override;
    // The URL with each parameter appended as a query item (key=value, percent-encoded) after
    // any query it has, and the verb in upper case ("GET" when empty). No header, no body.
    std::optional<HTTPRequest>
    makeRequestWithURL(const QString& url, const QString& method,
                       const std::optional<QVariantMap>& parameters) const override;
};

} // namespace orvane
