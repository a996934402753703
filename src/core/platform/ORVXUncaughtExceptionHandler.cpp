#include "core/platform/ORVXUncaughtExceptionHandler.h"

#include "core/platform/Log.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>
#include <unistd.h>

namespace orvane {

namespace {

constexpr int fatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE};

std::terminate_handler previousTerminate = nullptr;

void restoreDefaultSignalActions()
{
    for (int signal : fatalSignals)
        std::signal(signal, SIG_DFL);
}

// Only async-signal-safe calls from here on: the process may be in any state.
void writeRaw(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void writeNumber(int value)
{
    char digits[12];
    int length = 0;
    unsigned magnitude = value < 0 ? unsigned(-(value + 1)) + 1 : unsigned(value);
    do {
        digits[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && length < 11);
    if (value < 0)
        writeRaw("-");
    char reversed[12];
    for (int i = 0; i < length; ++i)
        reversed[i] = digits[length - 1 - i];
    reversed[length] = '\0';
    writeRaw(reversed);
}

extern "C" void onFatalSignal(int signal)
{
    writeRaw("Fatal signal ");
    writeNumber(signal);
    writeRaw(", call stack:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    restoreDefaultSignalActions();
    // Delivered with the default action once this handler returns (the signal is blocked
    // while it runs); a fault that repeats at the same instruction ends the process as well.
    ::raise(signal);
}

QString describeType(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

ORVXException describeCurrentException()
{
    ORVXException exception;
    exception.original = std::current_exception();
    if (!exception.original) {
        exception.name = QStringLiteral("std::terminate");
        exception.reason = QStringLiteral("terminate called without an active exception");
        return exception;
    }
    try {
        std::rethrow_exception(exception.original);
    } catch (const std::exception& error) {
        exception.name = describeType(typeid(error));
        exception.reason = QString::fromUtf8(error.what());
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        exception.name = type ? describeType(*type) : QStringLiteral("unknown exception");
    }
    return exception;
}

void onTerminate()
{
    ORVXUncaughtExceptionHandler handler;
    handler.handleException(describeCurrentException());
}

} // namespace

void ORVXUncaughtExceptionHandler::install()
{
    // The first backtrace() loads the unwinder, which a signal handler must not have to do.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    const std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        previousTerminate = previous;
    for (int signal : fatalSignals)
        std::signal(signal, onFatalSignal);
}

void ORVXUncaughtExceptionHandler::uninstall()
{
    if (std::get_terminate() == onTerminate)
        std::set_terminate(previousTerminate);
    restoreDefaultSignalActions();
}

QStringList ORVXUncaughtExceptionHandler::backtrace()
{
    constexpr int skipped = 4;
    constexpr int kept = 5;
    void* frames[skipped + kept];
    const int count = ::backtrace(frames, skipped + kept);
    QStringList lines;
    if (count <= skipped)
        return lines;
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
    if (!symbols)
        return lines;
    for (int i = skipped; i < count; ++i)
        lines.append(QString::fromLocal8Bit(symbols.get()[i]));
    return lines;
}

void ORVXUncaughtExceptionHandler::handleException(const ORVXException& exception)
{
    validateAndSaveCriticalApplicationData();
    ORVX_LOG(QStringLiteral("handleException:"),
             QStringLiteral("%1: %2\n%3")
                 .arg(exception.name, exception.reason, backtrace().join(QLatin1Char('\n'))));

    uninstall();
    if (exception.name == signalExceptionName) {
        bool ok = false;
        const int signal = exception.userInfo.value(signalKey).toInt(&ok);
        if (ok)
            ::raise(signal);
        // A signal whose default action does not end the process must not let us return.
        std::abort();
    }
    // The handler that was there before reports the exception again (its type and what())
    // and aborts.
    const std::terminate_handler next = std::get_terminate();
    if (exception.original && next && next != onTerminate)
        next();
    std::abort();
}

} // namespace orvane
