#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <exception>

namespace orvane {

// What the last-resort handler is told about a failure that ends the process: an uncaught
// C++ exception (kept in `original`) or a fatal signal (named signalExceptionName, with the
// signal number under signalKey).
struct ORVXException
{
    QString name;
    QString reason;
    QVariantMap userInfo;
    std::exception_ptr original;
};

// Logs a failure that ends the process, with the stack it happened on, and then lets it end
// the process the way it would have without the handler: the signal is sent again with its
// default action, an exception goes back to the default termination. Nothing installs it
// unless asked.
class ORVXUncaughtExceptionHandler
{
public:
    inline static const QString signalExceptionName =
        QStringLiteral("UncaughtExceptionHandlerSignalExceptionName");
    inline static const QString signalKey = QStringLiteral("UncaughtExceptionHandlerSignalKey");

    // Installs the handler for uncaught exceptions and for SIGABRT, SIGILL, SIGSEGV, SIGFPE,
    // SIGBUS and SIGPIPE.
    static void install();
    // Puts back the previous termination handler and the default signal actions.
    static void uninstall();

    // Up to five symbolised frames of the current stack, without the four innermost.
    static QStringList backtrace();

    void validateAndSaveCriticalApplicationData() {}

    [[noreturn]] void handleException(const ORVXException& exception);
};

} // namespace orvane
