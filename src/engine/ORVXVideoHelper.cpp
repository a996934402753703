/*
 * Resolves OpenGL function names through the calling thread's Qt context.
 */
#include "engine/ORVXVideoHelper.h"

#include <QOpenGLContext>

namespace orvane {

void* ORVXVideoHelper::getProcAddress(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // QByteArray would turn a null name into an empty one.
    if (!context || !name)
        return nullptr;
    return reinterpret_cast<void*>(context->getProcAddress(QByteArray(name)));
}

} // namespace orvane
