#include "core/platform/FreedMemory.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void returnFreedMemory(std::chrono::milliseconds after)
{
#if defined(__GLIBC__)
    // Walking every arena takes milliseconds and holds each arena's lock meanwhile.
    const auto trim = [] { QThreadPool::globalInstance()->start([] { malloc_trim(0); }); };
    if (after.count() > 0 && QCoreApplication::instance())
        QTimer::singleShot(after, QCoreApplication::instance(), trim);
    else
        trim();
#else
    Q_UNUSED(after);
#endif
}

} // namespace orvane
