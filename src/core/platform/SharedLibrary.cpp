#include "core/platform/SharedLibrary.h"

#include "core/platform/Log.h"

#include <dlfcn.h>

namespace orvane {

SharedLibrary::SharedLibrary(const char* fileName)
    : fileName_(fileName)
    // RTLD_LOCAL keeps the library's symbols from competing with definitions of the same
    // names in the program (the stand-ins that forward to it).
    , handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_) {
        error_ = QString::fromLocal8Bit(dlerror());
        ORVX_LOG(QStringLiteral("SharedLibrary"),
                 QStringLiteral("cannot open %1: %2").arg(QLatin1String(fileName), error_));
    }
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace orvane
