#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <stop_token>

namespace orvane {

// Network operations of the IPTV side: address checks and playlist downloads with bounded
// retries. Only the static operations exist; nothing makes an instance.
class NetworkUtility
{
public:
    NetworkUtility() = delete;

    // Waits the given time between two download attempts; returns early once the stop token
    // is triggered.
    using Sleeper = std::function<QCoro::Task<void>(std::chrono::milliseconds, std::stop_token)>;

    struct FetchOptions
    {
        // An attempt fails when no data has arrived for this long.
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
        // An attempt is abandoned when it has not finished after this long.
        std::chrono::milliseconds resourceTimeout{std::chrono::seconds(60)};
        // How the waits between attempts are spent; empty means sleepFor.
        Sleeper sleep;
        // Stops the download: it then throws CancellationError.
        std::stop_token stopToken;
        // A body larger than this fails at once with dataLengthExceedsMaximum; 0: no bound.
        qint64 maxBodySize = 0;
    };

    // A downloaded body with the charset its Content-Type declares (empty when none).
    struct Download
    {
        QByteArray body;
        QByteArray charset;
    };

    static constexpr const char* fetchUserAgent = "OrvaneX/1.0 (IPTV Client)";

    // True when the text is an http or https URL with a host.
    static bool isValidURL(const QString& text);

    // True when a GET of the URL answers with a status from 200 to 399; false on any failure.
    static QCoro::Task<bool> isReachable(QString url);

    // Downloads the body of an http(s) URL in up to maxRetries attempts (at least one),
    // waiting n × n seconds after failed attempt n. A status outside 2xx counts as a failed
    // attempt. Throws URLError (badURL and unsupportedURL at once, the last attempt's error
    // otherwise) or CancellationError.
    static QCoro::Task<QByteArray> fetchData(QString url, int maxRetries = 3);
    static QCoro::Task<QByteArray> fetchData(QString url, int maxRetries, FetchOptions options);
    // fetchData() that also tells the body's declared charset.
    static QCoro::Task<Download> fetchDownload(QString url, int maxRetries, FetchOptions options);

    // A QTimer wait on the calling thread's event loop that ends early when stop is triggered.
    static QCoro::Task<void> sleepFor(std::chrono::milliseconds delay, std::stop_token stop);
};

} // namespace orvane
