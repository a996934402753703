#include "DisplayLossExit.h"

#include "core/storage/PlaybackPositionStore.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace orvane {

namespace {

QtMessageHandler previousHandler = nullptr;
std::atomic_flag ending = ATOMIC_FLAG_INIT;

// Both of Qt's reports start so: the GUI thread's ("... (error 1). Did the X11 server die?")
// and that of Xlib's error handler (": I/O error (code 1)"). Either is followed by exit(1).
bool reportsDisplayLoss(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

[[noreturn]] void endWithoutDisplay()
{
    if (ending.test_and_set()) {
        for (;;)
            ::pause();
    }
    // Every other store writes each change as it is made; SQLite keeps what was committed.
    PlaybackPositionStore::shared().synchronize();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (reportsDisplayLoss(type, message))
        endWithoutDisplay();
}

} // namespace

void DisplayLossExit::install()
{
    previousHandler = qInstallMessageHandler(onMessage);
}

} // namespace orvane
