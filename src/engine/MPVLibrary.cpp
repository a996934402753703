// libmpv is opened the first time something asks it for a handle, not when the program starts.
//
// Debian's libmpv brings in about 230 shared libraries (the whole codec stack), and the dynamic
// loader relocates them all before main() whenever the program names libmpv as a dependency:
// about 0.3 s of processor time per start on a small box, paid by the app before its first
// frame and by every process that never plays anything. These definitions stand in for the
// client and render API functions the engine uses; the program links them instead of libmpv,
// and each one forwards to the real function, looked up once.
//
// Only mpv_create() can come first: every other function takes something libmpv made. So
// mpv_create() is where a missing or unloadable libmpv shows, as the failure the engine
// already handles (no handle); anything else unresolved means a libmpv without a function
// its headers declare, which nothing can survive.

#include "engine/MPVLibrary.h"

#include "core/platform/Log.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QThreadPool>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The file name carries the client API's major version, the one the headers describe.
static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "update the libmpv file name below");

namespace {

constexpr const char* kLibmpvFile = "libmpv.so.2";

void* libmpvHandle()
{
    static void* const handle = [] {
        // RTLD_LOCAL keeps libmpv's symbols out of the global scope, where they would compete
        // with the definitions below.
        void* opened = dlopen(kLibmpvFile, RTLD_NOW | RTLD_LOCAL);
        if (!opened)
            ORVX_LOG(QStringLiteral("libmpv"),
                     QStringLiteral("cannot open %1: %2")
                         .arg(QLatin1String(kLibmpvFile), QString::fromLocal8Bit(dlerror())));
        return opened;
    }();
    return handle;
}

template <typename Function>
Function lookUp(const char* name)
{
    void* handle = libmpvHandle();
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

template <typename Function>
Function lookUpRequired(const char* name)
{
    const auto function = lookUp<Function>(name);
    if (!function) {
        std::fprintf(stderr, "%s has no %s\n", kLibmpvFile, name);
        std::abort();
    }
    return function;
}

} // namespace

void orvane::preloadLibmpv()
{
    QThreadPool::globalInstance()->start([] { libmpvHandle(); });
}

// Each definition keeps its looked-up pointer in a function-local static: resolved once,
// thread-safe, and the cost of a call afterwards is one guard check.
extern "C" {

mpv_handle* mpv_create(void)
{
    static const auto real = lookUp<decltype(&mpv_create)>("mpv_create");
    return real ? real() : nullptr;
}

int mpv_initialize(mpv_handle* ctx)
{
    static const auto real = lookUpRequired<decltype(&mpv_initialize)>("mpv_initialize");
    return real(ctx);
}

void mpv_terminate_destroy(mpv_handle* ctx)
{
    static const auto real = lookUpRequired<decltype(&mpv_terminate_destroy)>("mpv_terminate_destroy");
    real(ctx);
}

const char* mpv_error_string(int error)
{
    static const auto real = lookUpRequired<decltype(&mpv_error_string)>("mpv_error_string");
    return real(error);
}

void mpv_free(void* data)
{
    static const auto real = lookUpRequired<decltype(&mpv_free)>("mpv_free");
    real(data);
}

void mpv_free_node_contents(mpv_node* node)
{
    static const auto real = lookUpRequired<decltype(&mpv_free_node_contents)>("mpv_free_node_contents");
    real(node);
}

int mpv_command(mpv_handle* ctx, const char** args)
{
    static const auto real = lookUpRequired<decltype(&mpv_command)>("mpv_command");
    return real(ctx, args);
}

int mpv_command_node(mpv_handle* ctx, mpv_node* args, mpv_node* result)
{
    static const auto real = lookUpRequired<decltype(&mpv_command_node)>("mpv_command_node");
    return real(ctx, args, result);
}

int mpv_set_option(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    static const auto real = lookUpRequired<decltype(&mpv_set_option)>("mpv_set_option");
    return real(ctx, name, format, data);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data)
{
    static const auto real = lookUpRequired<decltype(&mpv_set_option_string)>("mpv_set_option_string");
    return real(ctx, name, data);
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    static const auto real = lookUpRequired<decltype(&mpv_get_property)>("mpv_get_property");
    return real(ctx, name, format, data);
}

char* mpv_get_property_string(mpv_handle* ctx, const char* name)
{
    static const auto real = lookUpRequired<decltype(&mpv_get_property_string)>("mpv_get_property_string");
    return real(ctx, name);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    static const auto real = lookUpRequired<decltype(&mpv_set_property)>("mpv_set_property");
    return real(ctx, name, format, data);
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data)
{
    static const auto real = lookUpRequired<decltype(&mpv_set_property_string)>("mpv_set_property_string");
    return real(ctx, name, data);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format)
{
    static const auto real = lookUpRequired<decltype(&mpv_observe_property)>("mpv_observe_property");
    return real(mpv, reply_userdata, name, format);
}

int mpv_unobserve_property(mpv_handle* mpv, uint64_t registered_reply_userdata)
{
    static const auto real = lookUpRequired<decltype(&mpv_unobserve_property)>("mpv_unobserve_property");
    return real(mpv, registered_reply_userdata);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level)
{
    static const auto real = lookUpRequired<decltype(&mpv_request_log_messages)>("mpv_request_log_messages");
    return real(ctx, min_level);
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout)
{
    static const auto real = lookUpRequired<decltype(&mpv_wait_event)>("mpv_wait_event");
    return real(ctx, timeout);
}

void mpv_wakeup(mpv_handle* ctx)
{
    static const auto real = lookUpRequired<decltype(&mpv_wakeup)>("mpv_wakeup");
    real(ctx);
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d)
{
    static const auto real = lookUpRequired<decltype(&mpv_set_wakeup_callback)>("mpv_set_wakeup_callback");
    real(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params)
{
    static const auto real =
        lookUpRequired<decltype(&mpv_render_context_create)>("mpv_render_context_create");
    return real(res, mpv, params);
}

void mpv_render_context_free(mpv_render_context* ctx)
{
    static const auto real = lookUpRequired<decltype(&mpv_render_context_free)>("mpv_render_context_free");
    real(ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params)
{
    static const auto real =
        lookUpRequired<decltype(&mpv_render_context_render)>("mpv_render_context_render");
    return real(ctx, params);
}

void mpv_render_context_report_swap(mpv_render_context* ctx)
{
    static const auto real =
        lookUpRequired<decltype(&mpv_render_context_report_swap)>("mpv_render_context_report_swap");
    real(ctx);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx)
{
    static const auto real = lookUpRequired<decltype(&mpv_render_context_set_update_callback)>(
        "mpv_render_context_set_update_callback");
    real(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx)
{
    static const auto real =
        lookUpRequired<decltype(&mpv_render_context_update)>("mpv_render_context_update");
    return real(ctx);
}

} // extern "C"
