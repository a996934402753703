/*
 * Sorts exceptions into user-readable records and decides whether each is retried quietly or
 * shown. handleError() classifies the exception; a recoverable one that came with a retry action
 * is scheduled through retryLater() until its context has used up its attempts, and the rest go to
 * publish(). Classification looks at the exception's type first, then at its URL error code or its
 * domain. The retry counters last between calls, so a caller whose operation succeeds has to reset
 * them for a later failure to start again at the shortest wait.
 */
#include "core/platform/TVErrorHandler.h"

#include "core/net/NetworkUtility.h"

#include <QMetaObject>

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace orvane {

namespace {

QString typeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle() returns a buffer from malloc, hence std::free as the deleter. When it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

// Guards the cast from a plain number to URLError::Code in classifyNSError(). A code missing from
// this list is reported through the general record there, so a new case of the enum must be added
// here too.
bool isKnownURLErrorCode(int code)
{
    using C = URLError::Code;
    for (C known : {C::unknown, C::cancelled, C::badURL, C::timedOut, C::unsupportedURL, C::cannotFindHost,
                    C::cannotConnectToHost, C::networkConnectionLost, C::httpTooManyRedirects,
                    C::notConnectedToInternet, C::badServerResponse, C::userCancelledAuthentication,
                    C::userAuthenticationRequired, C::fileDoesNotExist, C::secureConnectionFailed}) {
        if (int(known) == code)
            return true;
    }
    return false;
}

// The record gets a fresh id from its default initializer. As equality compares the id as well,
// two records of the same failure are not equal.
TVError record(QString title, QString message, ErrorSeverity severity, const QString& context,
               std::optional<RecoveryAction> recoveryAction)
{
    TVError error;
    error.title = std::move(title);
    error.message = std::move(message);
    error.severity = severity;
    error.context = context;
    error.recoveryAction = recoveryAction;
    return error;
}

} // namespace

TVErrorHandler::TVErrorHandler(Sleeper sleep, QObject* parent)
    : QObject(parent)
    , sleep_(sleep ? std::move(sleep) : Sleeper([](std::chrono::milliseconds delay) {
        // The default wait gets a stop token without a source, so it cannot be cancelled.
        return NetworkUtility::sleepFor(delay, std::stop_token());
    }))
{}

QVariant TVErrorHandler::currentErrorValue() const
{
    return currentError_ ? QVariant::fromValue(*currentError_) : QVariant();
}

void TVErrorHandler::handleError(std::exception_ptr error, const QString& context, RetryAction retryAction)
{
    const QString function = QStringLiteral("handleError(_:context:retryAction:)");
    const TVError classified = classifyError(error, context);
    // Logged before the retry decision, so failures that are retried and not shown still leave a
    // trace.
    ORV_LOG(function, QStringLiteral("Error occurred: %1 - %2").arg(classified.title, classified.message));

    if (classified.severity == ErrorSeverity::recoverable && retryAction) {
        // Failures without a context share one counter under "default"; that is also the key to
        // pass to resetRetryAttempts() for them.
        const QString key = context.isEmpty() ? QStringLiteral("default") : context;
        const int scheduled = retryAttempts_.value(key, 0);
        // The counter is dropped as the failure is published, so the next failure under this
        // context begins a new round of retries.
        if (scheduled >= maxRetryAttempts) {
            retryAttempts_.remove(key);
            ORV_LOG(function, QStringLiteral("Max retry attempts reached for ") + context);
        } else {
            retryAttempts_.insert(key, scheduled + 1);
            // Doubles with each retry already scheduled: 0, 1 and 2 give 1, 2 and 4 seconds. With
            // 3 scheduled the limit above is reached and no wait is computed.
            const std::chrono::seconds delay(1LL << scheduled);
            ORV_LOG(function, QStringLiteral("Retrying %1 (attempt %2/%3) after %4s")
                                  .arg(context)
                                  .arg(scheduled + 1)
                                  .arg(maxRetryAttempts)
                                  .arg(QString::number(double(delay.count()), 'f', 1)));
            // The returned task is dropped on purpose: a QCoro task starts at once and carries on
            // without its handle. A retry that fails again counts as a further attempt only if the
            // action itself reports to handleError().
            retryLater(sleep_, delay, std::move(retryAction));
            return;
        }
    }
    publish(classified);
}

// Static and with parameters by value, because the coroutine outlives the call that started it and
// may outlive the handler. The action stays in the coroutine's frame until its task ends, which
// keeps the captures of a coroutine lambda alive.
QCoro::Task<void> TVErrorHandler::retryLater(Sleeper sleep, std::chrono::milliseconds delay,
                                             RetryAction action)
{
    co_await sleep(delay);
    co_await action();
}

void TVErrorHandler::publish(const TVError& error)
{
    // Always later, even from the GUI thread, so the caller finishes first.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            // The record is set before the showing flag, so a view that reacts to the flag finds
            // the error in place. A further error while one is showing replaces the record and
            // signals that change alone.
            currentError_ = error;
            Q_EMIT currentErrorChanged();
            if (!isShowingError_) {
                isShowingError_ = true;
                Q_EMIT isShowingErrorChanged();
            }
        },
        Qt::QueuedConnection);
}

TVError TVErrorHandler::classifyError(std::exception_ptr error, const QString& context) const
{
    // An exception_ptr reveals its type only by being rethrown. Handlers are tried from the top,
    // so std::exception stays below the specific ones, or it would take any that derive from it. A
    // null pointer throws nothing and ends at the last line, like an exception of an unknown type.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const URLError& urlError) {
        return classifyURLError(urlError, context);
    } catch (const DomainError& domainError) {
        return classifyNSError(domainError, context);
    } catch (const std::exception& other) {
        // The readable type name becomes the domain and 0 the code, so other exceptions pass
        // through the same domain checks.
        return classifyNSError(DomainError(typeName(typeid(other)), 0, QString::fromUtf8(other.what())),
                               context);
    } catch (...) {
    }
    return classifyNSError(DomainError(QString(), 0, QStringLiteral("unknown error")), context);
}

TVError TVErrorHandler::classifyURLError(const URLError& error, const QString& context) const
{
    using C = URLError::Code;
    // The lost connection and the timeout are the recoverable cases, and so the ones handleError()
    // retries by itself. An unreachable host is critical and points to the settings, since waiting
    // does not correct a wrong address.
    switch (error.code()) {
    case C::notConnectedToInternet:
    case C::networkConnectionLost:
        return record(QStringLiteral("No Internet Connection"),
                      QStringLiteral("Please check your network connection and try again."),
                      ErrorSeverity::recoverable, context, RecoveryAction::retry);
    case C::timedOut:
        return record(QStringLiteral("Connection Timeout"),
                      QStringLiteral("The server took too long to respond. Please try again."),
                      ErrorSeverity::recoverable, context, RecoveryAction::retry);
    case C::cannotFindHost:
    case C::cannotConnectToHost:
        return record(QStringLiteral("Server Unreachable"),
                      QStringLiteral("Cannot connect to the media server. Please check the server address."),
                      ErrorSeverity::critical, context, RecoveryAction::settings);
    case C::badServerResponse:
        return record(QStringLiteral("Server Error"),
                      QStringLiteral("The server returned an invalid response."), ErrorSeverity::warning,
                      context, RecoveryAction::retry);
    default:
        return record(QStringLiteral("Network Error"), error.localizedMessage(), ErrorSeverity::warning,
                      context, RecoveryAction::retry);
    }
}

TVError TVErrorHandler::classifyNSError(const DomainError& error, const QString& context) const
{
    // A URL error that arrives as a domain and a code is turned back into a URLError, so a timeout
    // gets the same text and the same retries in either form.
    if (error.domain() == DomainError::urlErrorDomain && isKnownURLErrorCode(error.code()))
        return classifyURLError(URLError(URLError::Code(error.code())), context);
    if (error.domain() == QLatin1String("PlayerError")) {
        return record(QStringLiteral("Playback Error"), error.localizedDescription(), ErrorSeverity::warning,
                      context, RecoveryAction::retry);
    }
    if (error.domain() == QLatin1String("AuthenticationError")) {
        return record(QStringLiteral("Authentication Failed"),
                      QStringLiteral("Please check your credentials and try again."), ErrorSeverity::critical,
                      context, RecoveryAction::settings);
    }
    // Without a recovery action, views read -1.
    return record(QStringLiteral("Error"), error.localizedDescription(), ErrorSeverity::warning, context,
                  std::nullopt);
}

void TVErrorHandler::clearError()
{
    // Each signal goes out only when its value really changes, so clearing twice is silent the
    // second time.
    if (currentError_) {
        currentError_.reset();
        Q_EMIT currentErrorChanged();
    }
    if (isShowingError_) {
        isShowingError_ = false;
        Q_EMIT isShowingErrorChanged();
    }
}

void TVErrorHandler::resetRetryAttempts(const QString& key)
{
    retryAttempts_.remove(key);
}

// Follows the same ladder as classifyError() but keeps the raw codes: a URL error reads "text
// (code)", a domain error "text (domain code)". Null gives "unknown error".
QString TVErrorHandler::describe(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const URLError& urlError) {
        return QStringLiteral("%1 (%2)").arg(urlError.localizedMessage()).arg(urlError.rawValue());
    } catch (const DomainError& domainError) {
        return QStringLiteral("%1 (%2 %3)")
            .arg(domainError.localizedDescription(), domainError.domain())
            .arg(domainError.code());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

} // namespace orvane

#include "moc_TVErrorHandler.cpp"

// Header-only TVError, which TVErrorHandler.h includes.
#include "moc_TVError.cpp"
