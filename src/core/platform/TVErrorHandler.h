#pragma once

#include "core/platform/DomainError.h"
#include "core/platform/Log.h"
#include "core/platform/TVError.h"
#include "core/net/URLError.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace orvane {

// Turns failures into records the user can read, retries the recoverable ones with growing
// waits, and publishes the one to show. Use it on the GUI thread.
class TVErrorHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant currentError READ currentErrorValue NOTIFY currentErrorChanged)
    Q_PROPERTY(bool isShowingError READ isShowingError NOTIFY isShowingErrorChanged)

public:
    static constexpr int maxRetryAttempts = 3;

    using RetryAction = std::function<QCoro::Task<void>()>;
    // Waits between attempts; tests pass one that records the waits instead.
    using Sleeper = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    explicit TVErrorHandler(Sleeper sleep = {}, QObject* parent = nullptr);

    const std::optional<TVError>& currentError() const { return currentError_; }
    // The current record for views; invalid when there is none.
    QVariant currentErrorValue() const;
    bool isShowingError() const { return isShowingError_; }
    // Retries already scheduled, by retry key.
    const QHash<QString, int>& retryAttempts() const { return retryAttempts_; }

    // Logs the failure; a recoverable one with a retry action is retried after 1, 2 and 4
    // seconds on its first three occurrences under its context, anything else is published.
    void handleError(std::exception_ptr error, const QString& context = {}, RetryAction retryAction = {});

    TVError classifyError(std::exception_ptr error, const QString& context) const;
    TVError classifyURLError(const URLError& error, const QString& context) const;
    TVError classifyNSError(const DomainError& error, const QString& context) const;

    void clearError();
    void resetRetryAttempts(const QString& key);

    // Runs the operation up to maxAttempts times (at least once), waiting 1, 2, 4, ...
    // seconds between attempts; after the last failure the error is published and thrown.
    template <class T>
    QCoro::Task<T> executeWithRetry(int maxAttempts, QString context,
                                    std::function<QCoro::Task<T>()> operation);

    // The primary's value, or when it fails, the fallback's after publishing the failure.
    template <class T>
    QCoro::Task<T> provideFallback(std::function<QCoro::Task<T>()> primary,
                                   std::function<QCoro::Task<T>()> fallback, QString context);

    // The failure's text for the log.
    static QString describe(std::exception_ptr error);

Q_SIGNALS:
    void currentErrorChanged();
    void isShowingErrorChanged();

private:
    static QCoro::Task<void> retryLater(Sleeper sleep, std::chrono::milliseconds delay, RetryAction action);
    void publish(const TVError& error);

    Sleeper sleep_;
    std::optional<TVError> currentError_;
    bool isShowingError_ = false;
    QHash<QString, int> retryAttempts_;
};

template <class T>
QCoro::Task<T> TVErrorHandler::executeWithRetry(int maxAttempts, QString context,
                                                std::function<QCoro::Task<T>()> operation)
{
    const int attempts = std::max(1, maxAttempts);
    std::exception_ptr lastError;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            co_return co_await operation();
        } catch (...) {
            lastError = std::current_exception();
        }
        ORV_LOG(QStringLiteral("executeWithRetry(maxAttempts:context:operation:)"),
                QStringLiteral("Attempt %1/%2 failed for %3: %4")
                    .arg(attempt)
                    .arg(attempts)
                    .arg(context, describe(lastError)));
        if (attempt < attempts)
            co_await sleep_(std::chrono::seconds(1LL << std::min(attempt - 1, 30)));
    }
    handleError(lastError, context);
    std::rethrow_exception(lastError);
}

template <class T>
QCoro::Task<T> TVErrorHandler::provideFallback(std::function<QCoro::Task<T>()> primary,
                                               std::function<QCoro::Task<T>()> fallback, QString context)
{
    std::exception_ptr failure;
    try {
        co_return co_await primary();
    } catch (...) {
        failure = std::current_exception();
    }
    ORV_LOG(QStringLiteral("provideFallback(primary:fallback:context:)"),
            QStringLiteral("Primary source failed for %1, using fallback").arg(context));
    handleError(failure, context);
    co_return co_await fallback();
}

} // namespace orvane
