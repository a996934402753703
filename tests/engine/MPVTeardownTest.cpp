// A libmpv teardown still waiting on its view's queue when the application closes: the
// application waits for it, and the engine and its view are gone before the application.
#include "engine/MPVTeardown.h"
#include "engine/GuiThreadQueue.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/ORVXVideoRender.h"
#include "engine/SerialQueue.h"
#include "support/LoadScale.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace orvane;
using test::waitUntil;

namespace {

// A view's queue on a loaded machine, at its slowest: work handed to it runs only once the
// GUI thread waits for teardowns, as it does when the application closes.
class LateQueue
{
public:
    void async(std::function<void()> work)
    {
        ++waiting_;
        queue_.async([this, work = std::move(work)] {
            // Bounded, so that a failed test still ends.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!MPVTeardown::guiThreadWaits() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --waiting_;
            work();
        });
    }

    bool holdsWork() const { return waiting_ > 0; }

private:
    std::atomic<int> waiting_{0};
    SerialQueue queue_{"late-queue"};
};

// A software render view without a picture whose teardown runs on a LateQueue; it tells
// when it is destroyed.
class QueuedView final : public ORVXVideoRender
{
public:
    QueuedView(LateQueue& queue, std::shared_ptr<std::atomic<bool>> destroyed)
        : queue_(queue)
        , destroyed_(std::move(destroyed))
    {}
    ~QueuedView() override { *destroyed_ = true; }

    void display() override {}
    void clean() override {}
    MPVRenderAPI mpvRenderAPI() const override { return MPVRenderAPI::software; }
    bool supportsQueue() const override { return true; }
    void dispatchOnQueue(std::function<void()> work) override { queue_.async(std::move(work)); }

private:
    LateQueue& queue_;
    std::shared_ptr<std::atomic<bool>> destroyed_;
};

} // namespace

TEST(MPVTeardownTest, TheClosingApplicationWaitsForTeardownOnAViewQueue)
{
    struct Row
    {
        const char* name;
        bool quit; // else the engine is let go while it plays
    };
    const Row rows[] = {{"let go without quit", false}, {"quit, then let go", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LateQueue queue;
        const auto viewDestroyed = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<ORVXMPVPlayerViewModel> engine =
            ORVXMPVPlayerViewModel::initWithLayer(std::make_shared<QueuedView>(queue, viewDestroyed));
        ASSERT_TRUE(engine->hasHandle());
        if (row.quit) {
            // libmpv's shutdown event hands the teardown, and the engine with it, to the queue.
            engine->quit();
            ASSERT_TRUE(waitUntil([&] { return queue.holdsWork(); }));
        }
        engine.reset();
        // The engine may outlive this owner by a moment: when its event drain holds it as the
        // last reference goes, the drain hands it to the GUI thread to delete, and the
        // teardown reaches the queue from there.
        ASSERT_TRUE(waitUntil([&] { return queue.holdsWork(); }));
        EXPECT_FALSE(*viewDestroyed);

        // What the application object does as it closes. The engine let go by the teardown
        // is deleted meanwhile: the GUI thread would never come to it afterwards.
        EXPECT_TRUE(MPVTeardown::waitForQueuedWork(std::chrono::seconds(30)));
        EXPECT_TRUE(*viewDestroyed) << "the engine still holds its view";
        EXPECT_FALSE(queue.holdsWork());
    }
}

namespace {

// A render view whose queue is the GUI thread, as the OpenGL view's is: its teardown waits for
// that thread, which runs no event loop any more once the application closes.
class GuiThreadView final : public ORVXVideoRender
{
public:
    explicit GuiThreadView(std::shared_ptr<std::atomic<bool>> destroyed)
        : destroyed_(std::move(destroyed))
    {}
    ~GuiThreadView() override { *destroyed_ = true; }

    void display() override {}
    void clean() override {}
    MPVRenderAPI mpvRenderAPI() const override { return MPVRenderAPI::software; }
    bool supportsQueue() const override { return true; }
    void dispatchOnQueue(std::function<void()> work) override
    {
        GuiThreadQueue::async(std::move(work));
        handed_ = true;
    }

    bool handed() const { return handed_; }

private:
    std::shared_ptr<std::atomic<bool>> destroyed_;
    std::atomic<bool> handed_{false};
};

} // namespace

// The application quits while a video plays: its event loop has ended when libmpv's shutdown
// hands the teardown to the GUI thread. The closing wait runs it there rather than waiting
// its whole limit for an event loop that never comes back.
TEST(MPVTeardownTest, TheClosingWaitRunsTheTeardownHandedToTheGuiThread)
{
    const auto viewDestroyed = std::make_shared<std::atomic<bool>>(false);
    auto view = std::make_shared<GuiThreadView>(viewDestroyed);
    GuiThreadView* const seen = view.get();
    std::shared_ptr<ORVXMPVPlayerViewModel> engine = ORVXMPVPlayerViewModel::initWithLayer(std::move(view));
    ASSERT_TRUE(engine->hasHandle());
    engine->quit();
    engine.reset();
    // Without an event loop, as after the application's: the shutdown reaches the view's queue.
    const auto giveUp = std::chrono::steady_clock::now() + test::scaled(std::chrono::seconds(10));
    while (!seen->handed() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(seen->handed());
    EXPECT_FALSE(*viewDestroyed);

    EXPECT_TRUE(MPVTeardown::waitForQueuedWork(test::scaled(std::chrono::seconds(10))));
    EXPECT_TRUE(*viewDestroyed) << "the engine still holds its view";
}
