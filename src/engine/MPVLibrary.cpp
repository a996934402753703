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

#include "core/platform/SharedLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QThreadPool>

#include <mutex>

// The file name carries the client API's major version, the one the headers describe.
static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "update the libmpv file name below");

namespace {

using orvane::Lookup;
using orvane::realFunction;
using orvane::SharedLibrary;

const SharedLibrary& libmpv()
{
    static const SharedLibrary library("libmpv.so.2");
    return library;
}

} // namespace

void orvane::preloadLibmpv()
{
    // Asked for each time a play may be near: one task on the pool is enough.
    static std::once_flag started;
    std::call_once(started, [] { QThreadPool::globalInstance()->start([] { libmpv(); }); });
}

extern "C" {

mpv_handle* mpv_create(void)
{
    const auto real = realFunction<libmpv, &mpv_create, Lookup::IfOpened>("mpv_create");
    return real ? real() : nullptr;
}

int mpv_initialize(mpv_handle* ctx)
{
    return realFunction<libmpv, &mpv_initialize>("mpv_initialize")(ctx);
}

void mpv_terminate_destroy(mpv_handle* ctx)
{
    realFunction<libmpv, &mpv_terminate_destroy>("mpv_terminate_destroy")(ctx);
}

const char* mpv_error_string(int error)
{
    return realFunction<libmpv, &mpv_error_string>("mpv_error_string")(error);
}

void mpv_free(void* data)
{
    realFunction<libmpv, &mpv_free>("mpv_free")(data);
}

void mpv_free_node_contents(mpv_node* node)
{
    realFunction<libmpv, &mpv_free_node_contents>("mpv_free_node_contents")(node);
}

int mpv_command(mpv_handle* ctx, const char** args)
{
    return realFunction<libmpv, &mpv_command>("mpv_command")(ctx, args);
}

int mpv_command_node(mpv_handle* ctx, mpv_node* args, mpv_node* result)
{
    return realFunction<libmpv, &mpv_command_node>("mpv_command_node")(ctx, args, result);
}

int mpv_set_option(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    return realFunction<libmpv, &mpv_set_option>("mpv_set_option")(ctx, name, format, data);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data)
{
    return realFunction<libmpv, &mpv_set_option_string>("mpv_set_option_string")(ctx, name, data);
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    return realFunction<libmpv, &mpv_get_property>("mpv_get_property")(ctx, name, format, data);
}

char* mpv_get_property_string(mpv_handle* ctx, const char* name)
{
    return realFunction<libmpv, &mpv_get_property_string>("mpv_get_property_string")(ctx, name);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    return realFunction<libmpv, &mpv_set_property>("mpv_set_property")(ctx, name, format, data);
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data)
{
    return realFunction<libmpv, &mpv_set_property_string>("mpv_set_property_string")(ctx, name, data);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format)
{
    return realFunction<libmpv, &mpv_observe_property>("mpv_observe_property")(mpv, reply_userdata, name,
                                                                               format);
}

int mpv_unobserve_property(mpv_handle* mpv, uint64_t registered_reply_userdata)
{
    return realFunction<libmpv, &mpv_unobserve_property>("mpv_unobserve_property")(mpv,
                                                                                   registered_reply_userdata);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level)
{
    return realFunction<libmpv, &mpv_request_log_messages>("mpv_request_log_messages")(ctx, min_level);
}

mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout)
{
    return realFunction<libmpv, &mpv_wait_event>("mpv_wait_event")(ctx, timeout);
}

void mpv_wakeup(mpv_handle* ctx)
{
    realFunction<libmpv, &mpv_wakeup>("mpv_wakeup")(ctx);
}

void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d)
{
    realFunction<libmpv, &mpv_set_wakeup_callback>("mpv_set_wakeup_callback")(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params)
{
    return realFunction<libmpv, &mpv_render_context_create>("mpv_render_context_create")(res, mpv, params);
}

void mpv_render_context_free(mpv_render_context* ctx)
{
    realFunction<libmpv, &mpv_render_context_free>("mpv_render_context_free")(ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params)
{
    return realFunction<libmpv, &mpv_render_context_render>("mpv_render_context_render")(ctx, params);
}

int mpv_render_context_get_info(mpv_render_context* ctx, mpv_render_param param)
{
    return realFunction<libmpv, &mpv_render_context_get_info>("mpv_render_context_get_info")(ctx, param);
}

void mpv_render_context_report_swap(mpv_render_context* ctx)
{
    realFunction<libmpv, &mpv_render_context_report_swap>("mpv_render_context_report_swap")(ctx);
}

void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx)
{
    realFunction<libmpv, &mpv_render_context_set_update_callback>("mpv_render_context_set_update_callback")(
        ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx)
{
    return realFunction<libmpv, &mpv_render_context_update>("mpv_render_context_update")(ctx);
}

} // extern "C"
