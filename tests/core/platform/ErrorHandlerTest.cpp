/*
 * Drives TVErrorHandler with known exceptions and checks what becomes of them: a classified
 * record, a retry after a growing wait, or a shown error. Where waits matter, an injected sleeper
 * records each delay and returns at once. handleError() keeps a count per context, which decides
 * between another retry and giving up. executeWithRetry() and provideFallback() run tasks
 * themselves and publish a failure. Publication happens later, on the event loop, so the tests
 * call settle() or waitUntil() before they look for a shown error.
 */
#include "core/RunTask.h"
#include "core/net/URLError.h"
#include "core/platform/DomainError.h"
#include "core/platform/Log.h"
#include "core/platform/TVErrorHandler.h"
#include "support/LanguageScope.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include <stdexcept>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// Records the waits instead of waiting.
struct RecordedSleeps
{
    QList<std::chrono::milliseconds> waits;

    // The returned function holds a pointer to this object, so the object must outlive the
    // handler; the tests declare it first. The task has already finished when it is returned,
    // since nothing in it suspends.
    TVErrorHandler::Sleeper sleeper()
    {
        return [this](std::chrono::milliseconds delay) -> QCoro::Task<void> {
            waits.append(delay);
            co_return;
        };
    }
};

// The error is stored under its static type E, so a rethrow can be caught as that type.
// errorOf(42) therefore makes an exception that is no std::exception.
template <class E>
std::exception_ptr errorOf(E error)
{
    return std::make_exception_ptr(std::move(error));
}

std::exception_ptr timedOut()
{
    return errorOf(URLError(URLError::Code::timedOut));
}

// Lets queued publications through.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(ErrorHandler, ClassifiesFailuresIntoRecords)
{
    // The URLError text follows the UI language, as the badURL row shows, while the handler's own
    // titles and messages are expected in English. Fixing the language keeps that row independent
    // of the machine.
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    using C = URLError::Code;
    // The rows mark where each rule ends. Code -1001 in NSURLErrorDomain counts as a timeout, but
    // 4242 falls through to the plain "Error" with its own text. An AuthenticationError gets a
    // fixed message, so "token 1234 rejected" is not shown. Domain names are compared with case,
    // and a thrown int ends as "unknown error".
    const struct
    {
        std::exception_ptr error;
        const char* title;
        const char* message;
        ErrorSeverity severity;
        std::optional<RecoveryAction> action;
    } cases[] = {
        {errorOf(URLError(C::notConnectedToInternet)), "No Internet Connection",
         "Please check your network connection and try again.", ErrorSeverity::recoverable,
         RecoveryAction::retry},
        {errorOf(URLError(C::networkConnectionLost)), "No Internet Connection",
         "Please check your network connection and try again.", ErrorSeverity::recoverable,
         RecoveryAction::retry},
        {timedOut(), "Connection Timeout", "The server took too long to respond. Please try again.",
         ErrorSeverity::recoverable, RecoveryAction::retry},
        {errorOf(URLError(C::cannotFindHost)), "Server Unreachable",
         "Cannot connect to the media server. Please check the server address.", ErrorSeverity::critical,
         RecoveryAction::settings},
        {errorOf(URLError(C::cannotConnectToHost)), "Server Unreachable",
         "Cannot connect to the media server. Please check the server address.", ErrorSeverity::critical,
         RecoveryAction::settings},
        {errorOf(URLError(C::badServerResponse)), "Server Error", "The server returned an invalid response.",
         ErrorSeverity::warning, RecoveryAction::retry},
        {errorOf(URLError(C::badURL)), "Network Error", "无效的URL地址", ErrorSeverity::warning,
         RecoveryAction::retry},
        {errorOf(DomainError("NSURLErrorDomain", -1001, "timed out")), "Connection Timeout",
         "The server took too long to respond. Please try again.", ErrorSeverity::recoverable,
         RecoveryAction::retry},
        {errorOf(DomainError("NSURLErrorDomain", 4242, "odd")), "Error", "odd", ErrorSeverity::warning,
         std::nullopt},
        {errorOf(DomainError("PlayerError", 3, "The stream ended early")), "Playback Error",
         "The stream ended early", ErrorSeverity::warning, RecoveryAction::retry},
        {errorOf(DomainError("AuthenticationError", 1, "token 1234 rejected")), "Authentication Failed",
         "Please check your credentials and try again.", ErrorSeverity::critical, RecoveryAction::settings},
        {errorOf(DomainError("authenticationerror", 1, "case matters")), "Error", "case matters",
         ErrorSeverity::warning, std::nullopt},
        {errorOf(std::runtime_error("disk full")), "Error", "disk full", ErrorSeverity::warning,
         std::nullopt},
        {errorOf(42), "Error", "unknown error", ErrorSeverity::warning, std::nullopt},
    };
    TVErrorHandler handler;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const TVError first = handler.classifyError(c.error, "load");
        const TVError second = handler.classifyError(c.error, "load");
        EXPECT_EQ(first.title, QString::fromUtf8(c.title));
        EXPECT_EQ(first.message, QString::fromUtf8(c.message));
        EXPECT_EQ(first.severity, c.severity);
        EXPECT_EQ(first.recoveryAction, c.action);
        EXPECT_EQ(first.context, "load");
        EXPECT_NE(first.id, second.id) << "every record is new";
    }
}

TEST(ErrorHandler, RecoverableErrorsAreRetriedWithGrowingWaitsThenShown)
{
    RecordedSleeps sleeps;
    TVErrorHandler handler(sleeps.sleeper());
    int retries = 0;
    // The retry succeeds every time, yet the count goes on: a retry that returns normally does not
    // reset the attempts of its context.
    const TVErrorHandler::RetryAction retry = [&]() -> QCoro::Task<void> {
        ++retries;
        co_return;
    };

    // The wait doubles with each attempt: 1 s, 2 s, 4 s. The fourth failure exceeds the limit of
    // three, so it is shown and the count for the context is dropped. That is why the fifth starts
    // again at attempt 1/3.
    const struct
    {
        int occurrence;
        std::optional<std::chrono::milliseconds> wait;
        const char* line;
        bool shown;
    } steps[] = {
        {1, 1s, "Retrying load (attempt 1/3) after 1.0s", false},
        {2, 2s, "Retrying load (attempt 2/3) after 2.0s", false},
        {3, 4s, "Retrying load (attempt 3/3) after 4.0s", false},
        {4, std::nullopt, "Max retry attempts reached for load", true},
        {5, 1s, "Retrying load (attempt 1/3) after 1.0s", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.occurrence);
        // One handler serves all steps so that the count carries over. The shown error is cleared,
        // or the one from step 4 would still show in step 5.
        handler.clearError();
        // A new sink for each step: steps 1 and 5 expect the same line, which must not be found in
        // older logs.
        log::CaptureSink logs;
        const int retriesBefore = retries;
        handler.handleError(timedOut(), "load", retry);
        settle();
        EXPECT_TRUE(
            logs.contains("Error occurred: Connection Timeout - The server took too long to respond."));
        EXPECT_TRUE(logs.contains(step.line));
        EXPECT_EQ(handler.isShowingError(), step.shown);
        EXPECT_EQ(handler.currentError().has_value(), step.shown);
        if (step.wait) {
            ASSERT_FALSE(sleeps.waits.isEmpty());
            EXPECT_EQ(sleeps.waits.last(), *step.wait);
            EXPECT_EQ(retries, retriesBefore + 1) << "the retry ran after its wait";
        } else {
            EXPECT_EQ(retries, retriesBefore);
            EXPECT_EQ(handler.currentError()->title, "Connection Timeout");
            EXPECT_FALSE(handler.retryAttempts().contains("load"));
        }
    }
    EXPECT_EQ(handler.retryAttempts().value("load"), 1);
}

TEST(ErrorHandler, AnEmptyContextCountsUnderDefault)
{
    RecordedSleeps sleeps;
    TVErrorHandler handler(sleeps.sleeper());
    const TVErrorHandler::RetryAction retry = []() -> QCoro::Task<void> { co_return; };
    log::CaptureSink logs;
    // No events run between the two calls, so the count must have risen before handleError()
    // returns.
    handler.handleError(timedOut(), "", retry);
    handler.handleError(timedOut(), "", retry);
    EXPECT_EQ(handler.retryAttempts().value("default"), 2);
    // The line prints the context as given, hence the two spaces, while the count is kept under
    // "default".
    EXPECT_TRUE(logs.contains("Retrying  (attempt 2/3) after 2.0s"));
    // A reset takes its key literally: the empty one is not mapped to "default" and leaves the
    // count at 2.
    handler.resetRetryAttempts("");
    EXPECT_EQ(handler.retryAttempts().value("default"), 2);
    handler.resetRetryAttempts("default");
    EXPECT_FALSE(handler.retryAttempts().contains("default"));
}

TEST(ErrorHandler, OtherErrorsAreShownAtOnce)
{
    const TVErrorHandler::RetryAction retry = []() -> QCoro::Task<void> { co_return; };
    // A retry needs both a recoverable error and a retry action. Each row lacks one of the two, so
    // nothing is slept or counted and the error is published.
    const struct
    {
        const char* name;
        std::exception_ptr error;
        bool withRetry;
        const char* title;
    } cases[] = {
        {"recoverable without a retry action", timedOut(), false, "Connection Timeout"},
        {"critical with a retry action", errorOf(URLError(URLError::Code::cannotFindHost)), true,
         "Server Unreachable"},
        {"warning with a retry action", errorOf(URLError(URLError::Code::badServerResponse)), true,
         "Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedSleeps sleeps;
        TVErrorHandler handler(sleeps.sleeper());
        QSignalSpy shown(&handler, &TVErrorHandler::isShowingErrorChanged);
        handler.handleError(c.error, "load", c.withRetry ? retry : TVErrorHandler::RetryAction());
        EXPECT_FALSE(handler.isShowingError()) << "published later, on the event loop";
        ASSERT_TRUE(test::waitUntil([&] { return handler.isShowingError(); }));
        EXPECT_EQ(handler.currentError()->title, QString::fromUtf8(c.title));
        EXPECT_EQ(handler.currentErrorValue().value<TVError>(), *handler.currentError());
        EXPECT_TRUE(sleeps.waits.isEmpty());
        EXPECT_TRUE(handler.retryAttempts().isEmpty());

        handler.clearError();
        EXPECT_FALSE(handler.isShowingError());
        EXPECT_FALSE(handler.currentError().has_value());
        EXPECT_FALSE(handler.currentErrorValue().isValid());
        EXPECT_EQ(shown.count(), 2);
    }
}

TEST(ErrorHandler, ExecuteWithRetryWaitsBetweenAttemptsAndThrowsTheLastError)
{
    // Waits lie between attempts, so three failures cost two of them: 1 s and 2 s. A limit of 0
    // still runs the operation once. With a limit of 4 and two failures, the third attempt
    // succeeds, after two waits and two log lines.
    const struct
    {
        int maxAttempts;
        int failures;
        QList<std::chrono::milliseconds> waits;
        int attemptLines;
        bool succeeds;
    } cases[] = {
        {3, 3, {1s, 2s}, 3, false},
        {1, 1, {}, 1, false},
        {0, 1, {}, 1, false},
        {4, 2, {1s, 2s}, 2, true},
        {5, 5, {1s, 2s, 4s, 8s}, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxAttempts);
        RecordedSleeps sleeps;
        TVErrorHandler handler(sleeps.sleeper());
        log::CaptureSink logs;
        int attempts = 0;
        const std::function<QCoro::Task<int>()> operation = [&]() -> QCoro::Task<int> {
            ++attempts;
            if (attempts <= c.failures)
                throw URLError(URLError::Code::timedOut);
            co_return 42;
        };
        const auto outcome =
            test::runTask(handler.executeWithRetry<int>(c.maxAttempts, "refresh", operation));
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(sleeps.waits, c.waits);
        int lines = 0;
        // The pattern takes one digit on each side of the slash, so a row with a limit of ten or
        // more would not be counted.
        for (const QString& entry : logs.entries())
            lines += entry.contains(QRegularExpression("Attempt \\d/\\d failed for refresh: "));
        EXPECT_EQ(lines, c.attemptLines);
        if (c.succeeds) {
            EXPECT_EQ(outcome.value, 42);
            // Gives an error published by mistake the chance to appear before its absence is
            // checked.
            settle();
            EXPECT_FALSE(handler.isShowingError());
            continue;
        }
        // On the last attempt both numbers equal the limit; for a limit of 0 the line reads
        // "Attempt 1/1".
        EXPECT_TRUE(logs.contains(
            QStringLiteral("Attempt %1/%1 failed for refresh").arg(std::max(1, c.maxAttempts))));
        ASSERT_TRUE(outcome.errorAs<URLError>().has_value());
        EXPECT_EQ(outcome.errorAs<URLError>()->code(), URLError::Code::timedOut);
        ASSERT_TRUE(test::waitUntil([&] { return handler.isShowingError(); })) << "the last error is shown";
        EXPECT_EQ(handler.currentError()->context, "refresh");
        EXPECT_TRUE(handler.retryAttempts().isEmpty()) << "published errors schedule no retries";
    }
}

TEST(ErrorHandler, AFailingPrimaryFallsBackAndIsShown)
{
    TVErrorHandler handler;
    log::CaptureSink logs;
    const std::function<QCoro::Task<QString>()> primary = []() -> QCoro::Task<QString> {
        // The co_return below is never reached, but it makes the lambda a coroutine. Without it
        // the throw would leave the call itself instead of ending up in the task.
        throw DomainError("PlayerError", 7, "The engine refused the stream");
        co_return QString();
    };
    const std::function<QCoro::Task<QString>()> fallback = []() -> QCoro::Task<QString> {
        co_return "cached";
    };
    const auto outcome = test::runTask(handler.provideFallback<QString>(primary, fallback, "home"));
    ASSERT_TRUE(outcome.finished);
    // The caller gets the fallback's value and no error; the failure of the primary reaches the
    // user through the handler.
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value, "cached");
    EXPECT_TRUE(logs.contains("Primary source failed for home, using fallback"));
    ASSERT_TRUE(test::waitUntil([&] { return handler.isShowingError(); }));
    EXPECT_EQ(handler.currentError()->title, "Playback Error");
    EXPECT_EQ(handler.currentError()->message, "The engine refused the stream");

    const std::function<QCoro::Task<QString>()> working = []() -> QCoro::Task<QString> { co_return "fresh"; };
    // A handler of its own, because the first one is still showing the primary's error.
    TVErrorHandler quiet;
    EXPECT_EQ(test::runTask(quiet.provideFallback<QString>(working, fallback, "home")).value, "fresh");
    settle();
    EXPECT_FALSE(quiet.isShowingError());
}
