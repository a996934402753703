#include "engine/MPVTeardown.h"

#include "core/platform/Log.h"
#include "engine/GuiThreadQueue.h"
#include "engine/ORVXVideoRender.h"

#include <QCoreApplication>

#include <mpv/client.h>
#include <mpv/render.h>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace orvane {

namespace {

// How long a closing application waits for teardown work: libmpv's own shutdown takes
// milliseconds, far less than this even on a loaded machine; a handle stuck for longer is
// left to the process's exit rather than holding the exit up.
constexpr std::chrono::seconds closingWait{5};
// How often that wait looks for work handed to the GUI thread meanwhile.
constexpr std::chrono::milliseconds guiThreadPoll{5};

void applicationClosing();

// Teardown work on views' queues that has not finished: counted from its hand-over until
// the work and all it held are gone.
class QueuedWork
{
public:
    // Never destroyed: work that outlasts the closing wait still reports here as the
    // process's statics go.
    static QueuedWork& shared()
    {
        static QueuedWork* const work = new QueuedWork;
        return *work;
    }

    std::function<void()> track(std::function<void()> work)
    {
        {
            std::lock_guard lock(mutex_);
            ++count_;
            if (!hooked_) {
                hooked_ = true;
                qAddPostRoutine(&applicationClosing);
            }
        }
        return [item = std::make_shared<Item>(std::move(work))] {
            // What the work holds (the engine, the view) goes with it, before it counts as done.
            std::exchange(item->work, nullptr)();
        };
    }

    bool waitUntilDone(std::chrono::milliseconds timeout)
    {
        const auto giveUp = std::chrono::steady_clock::now() + timeout;
        std::unique_lock lock(mutex_);
        guiThreadWaits_ = true;
        for (;;) {
            if (count_ == 0)
                break;
            // Work for the GUI thread (the OpenGL view's teardown, an engine's deletion) would
            // otherwise wait for this very thread: once the application closes, its event loop
            // never comes back to it. It runs here, outside the lock its end takes.
            lock.unlock();
            const bool ran = GuiThreadQueue::isGuiThread() && GuiThreadQueue::runPending();
            lock.lock();
            if (count_ == 0 || std::chrono::steady_clock::now() >= giveUp)
                break;
            // Other queues' work ends by itself; the GUI thread's may come at any moment.
            if (!ran)
                idle_.wait_for(lock, guiThreadPoll);
        }
        const bool done = count_ == 0;
        guiThreadWaits_ = false;
        return done;
    }

    bool guiThreadWaits()
    {
        std::lock_guard lock(mutex_);
        return guiThreadWaits_;
    }

    // The routine runs once per application object; the next one needs its own.
    void unhook()
    {
        std::lock_guard lock(mutex_);
        hooked_ = false;
    }

private:
    struct Item
    {
        explicit Item(std::function<void()> work)
            : work(std::move(work))
        {}
        ~Item()
        {
            work = nullptr;
            shared().finished();
        }
        std::function<void()> work;
    };

    void finished()
    {
        {
            std::lock_guard lock(mutex_);
            --count_;
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    int count_ = 0;
    bool hooked_ = false;
    bool guiThreadWaits_ = false;
};

void applicationClosing()
{
    QueuedWork::shared().unhook();
    if (!MPVTeardown::waitForQueuedWork(closingWait))
        ORV_LOG("applicationClosing()",
                QStringLiteral("a player's teardown did not end within %1 s: left to the exit")
                    .arg(closingWait.count()));
}

} // namespace

MPVTeardown::MPVTeardown(mpv_handle* mpv, mpv_render_context* ctx, std::shared_ptr<ORVXVideoRender> drawable)
    : mpv_(mpv)
    , ctx_(ctx)
    , drawable_(std::move(drawable))
{}

void MPVTeardown::dispatch(const std::shared_ptr<ORVXVideoRender>& drawable, std::function<void()> work)
{
    if (drawable && drawable->supportsQueue())
        drawable->dispatchOnQueue(QueuedWork::shared().track(std::move(work)));
    else
        GuiThreadQueue::async(std::move(work));
}

bool MPVTeardown::waitForQueuedWork(std::chrono::milliseconds timeout)
{
    return QueuedWork::shared().waitUntilDone(timeout);
}

bool MPVTeardown::guiThreadWaits()
{
    return QueuedWork::shared().guiThreadWaits();
}

void MPVTeardown::start()
{
    dispatch(drawable_, [self = shared_from_this()] { self->run(); });
}

void MPVTeardown::run()
{
    if (drawable_ && drawable_->supportsCleanDisplayLink())
        drawable_->cleanDisplayLink();
    if (mpv_render_context* ctx = std::exchange(ctx_, nullptr)) {
        mpv_render_context_set_update_callback(ctx, nullptr, nullptr);
        mpv_render_context_free(ctx);
    }
    if (!mpv_)
        return;
    if (drawable_)
        drawable_->afterRenderContextFreed([self = shared_from_this()] { self->destroyHandle(); });
    else
        destroyHandle();
}

void MPVTeardown::destroyHandle()
{
    if (mpv_handle* mpv = std::exchange(mpv_, nullptr))
        mpv_terminate_destroy(mpv);
}

} // namespace orvane
