/*
 * Checks which observers a NotificationCenter post reaches, on which thread, and when. Callbacks
 * record into locals of the test, and posts come either from the test's own thread or from
 * workers. Where delivery is queued to the GUI thread, the test first blocks in runOnWorker, so
 * the call stays pending, then changes something or waits with waitUntil and looks at the result.
 * Other tests cover changes to the observer list during a delivery, selection by name and sender,
 * and posting while observers are added and dropped.
 */
#include "core/platform/NotificationCenter.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace orvane;
using Delivery = NotificationCenter::Delivery;

namespace {

// Runs `work` on a thread of its own and returns once it has ended, without spinning the GUI
// thread's event loop meanwhile: anything queued to the GUI thread is still pending after it.
void runOnWorker(const std::function<void()>& work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    // The wait must come before the unique_ptr lets go, since destroying a QThread that is still
    // running aborts the program. It also keeps alive the locals that `work` refers to.
    thread->wait();
}

// The application object lives in the thread that made it, so this needs a QCoreApplication to
// exist already.
QThread* guiThread()
{
    return QCoreApplication::instance()->thread();
}

} // namespace

TEST(NotificationCenter, DeliveryThreadFollowsTheObserversChoice)
{
    struct Row
    {
        const char* what;
        Delivery delivery;
        bool postFromWorker;
        bool deliveredBeforePostReturns;
        bool onGuiThread;
    };
    const Row rows[] = {
        {"posting thread, posted on GUI", Delivery::PostingThread, false, true, true},
        {"posting thread, posted on worker", Delivery::PostingThread, true, true, false},
        {"GUI thread, posted on GUI", Delivery::GuiThread, false, true, true},
        {"GUI thread, posted on worker", Delivery::GuiThread, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NotificationCenter center;
        QObject context;
        // Set last in the callback, after `received`. A thread that sees it non-null can therefore
        // read the map too, even when the callback ran elsewhere.
        std::atomic<QThread*> deliveredOn{nullptr};
        QVariantMap received;
        center.addObserver(
            "Changed", &context,
            [&](const QString& name, const QVariantMap& userInfo) {
                EXPECT_EQ(name, "Changed");
                received = userInfo;
                deliveredOn = QThread::currentThread();
            },
            row.delivery);

        QThread* poster = nullptr;
        bool deliveredWhenPostReturned = false;
        auto post = [&] {
            poster = QThread::currentThread();
            center.post("Changed", {{"mediaId", "42"}});
            // Read on the posting thread right after post() returns. For the GUI delivery from a
            // worker it must still be null, as the GUI thread is blocked and cannot have run the
            // queued call.
            deliveredWhenPostReturned = deliveredOn != nullptr;
        };
        // A worker that waited for the GUI thread would never end here, as the GUI thread is
        // blocked in QThread::wait() until it does.
        if (row.postFromWorker)
            runOnWorker(post);
        else
            post();

        EXPECT_EQ(deliveredWhenPostReturned, row.deliveredBeforePostReturns);
        ASSERT_TRUE(test::waitUntil([&] { return deliveredOn != nullptr; }));
        // With posting-thread delivery the expected thread is whichever one ran `post`, which is
        // the worker in the second row.
        EXPECT_EQ(deliveredOn.load(), row.onGuiThread ? guiThread() : poster);
        EXPECT_EQ(received.value("mediaId").toString(), "42");
    }
}

TEST(NotificationCenter, ObserverEndsWithItsContextOrItsRemoval)
{
    enum class End
    {
        ContextDestroyedBeforePost,
        ContextDestroyedWhileQueued,
        RemovedWhileQueued,
    };
    const End ends[] = {End::ContextDestroyedBeforePost, End::ContextDestroyedWhileQueued,
                        End::RemovedWhileQueued};
    for (End end : ends) {
        SCOPED_TRACE(int(end));
        NotificationCenter center;
        auto context = std::make_unique<QObject>();
        int calls = 0;
        const auto token = center.addObserver(
            "Tick", context.get(), [&](const QString&, const QVariantMap&) { ++calls; }, Delivery::GuiThread);
        // The witness has the same name and delivery as the observer under test but stays
        // registered. Once it has been called, the queued delivery has been worked through, so
        // zero calls to the other means it was dropped and not just late.
        int witnessCalls = 0;
        QObject witnessContext;
        center.addObserver(
            "Tick", &witnessContext, [&](const QString&, const QVariantMap&) { ++witnessCalls; },
            Delivery::GuiThread);

        if (end == End::ContextDestroyedBeforePost)
            context.reset();
        // Leaves the deliveries queued, which gives the next two steps their chance to end the
        // observer between post and delivery.
        runOnWorker([&] { center.post("Tick"); });
        if (end == End::ContextDestroyedWhileQueued)
            context.reset();
        if (end == End::RemovedWhileQueued)
            center.removeObserver(token);

        ASSERT_TRUE(test::waitUntil([&] { return witnessCalls == 1; }));
        EXPECT_EQ(calls, 0);
        // Nothing is left behind that a later post could reach.
        center.post("Tick");
        EXPECT_EQ(calls, 0);
        // One call came from the worker's queued post and one from the direct post just above,
        // which is delivered at once because it is made on the GUI thread.
        EXPECT_EQ(witnessCalls, 2);
    }
}

TEST(NotificationCenter, CallbacksMayAddAndRemoveObserversDuringDelivery)
{
    NotificationCenter center;
    QObject context;
    std::vector<QString> calls;
    // Declared ahead of the callbacks and captured by reference, because the tokens are known only
    // after addObserver returns.
    NotificationCenter::Token first = 0;
    NotificationCenter::Token second = 0;
    first = center.addObserver("Reload", &context, [&](const QString&, const QVariantMap&) {
        calls.push_back("first");
        center.removeObserver(first); // itself
        center.removeObserver(second);
        center.addObserver("Reload", &context,
                           [&](const QString&, const QVariantMap&) { calls.push_back("added"); });
    });
    second = center.addObserver("Reload", &context,
                                [&](const QString&, const QVariantMap&) { calls.push_back("second"); });
    center.addObserver("Reload", &context,
                       [&](const QString&, const QVariantMap&) { calls.push_back("third"); });

    center.post("Reload");
    // "second" is removed before its turn and is skipped although the post had begun. "added"
    // joins during the post and has to wait for the next one.
    EXPECT_EQ(calls, (std::vector<QString>{"first", "third"}));
    calls.clear();
    center.post("Reload");
    EXPECT_EQ(calls, (std::vector<QString>{"third", "added"}));
}

TEST(NotificationCenter, NameAndSenderSelectTheObserversReached)
{
    NotificationCenter center;
    QObject context;
    QObject store;
    QObject otherStore;
    std::vector<QString> seen;
    center.addObserver("Changed", &context,
                       [&](const QString& name, const QVariantMap&) { seen.push_back("any:" + name); });
    // The last argument limits this observer to posts whose sender is `store`; the observer above
    // names no sender and hears them all.
    center.addObserver(
        "Changed", &context,
        [&](const Notification& notification) {
            seen.push_back("store:" + notification.userInfo.value("n").toString());
        },
        Delivery::PostingThread, &store);

    center.post(Notification{"Changed", QVariant::fromValue(&store), {{"n", "1"}}});
    center.post(Notification{"Changed", QVariant::fromValue(&otherStore), {{"n", "2"}}});
    // The sender here is a map and not an object, so it matches no sender filter but still reaches
    // the unfiltered observer.
    center.post(Notification{"Changed", QVariantMap{{"received", "3 KB/s"}}, {{"n", "3"}}});
    center.post("Other");
    EXPECT_EQ(seen, (std::vector<QString>{"any:Changed", "store:1", "any:Changed", "any:Changed"}));
}

TEST(NotificationCenter, PostsFromManyThreadsWhileObserversComeAndGo)
{
    NotificationCenter center;
    QObject context;
    std::atomic_int stableCalls{0};
    // No delivery is given, and the total is checked right after the joins without running an
    // event loop, so the test relies on the default being the posting thread. That is why the
    // counters are atomic.
    center.addObserver("Load", &context, [&](const QString&, const QVariantMap&) { ++stableCalls; });

    // Plain threads: posters need no Qt event loop of their own.
    std::atomic_int finishedPosters{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                center.post("Load", {{"i", i}});
            ++finishedPosters;
        });
    }
    std::atomic_int churnCalls{0};
    while (finishedPosters < 4) {
        auto transient = std::make_unique<QObject>();
        const auto token = center.addObserver("Load", transient.get(),
                                              [&](const QString&, const QVariantMap&) { ++churnCalls; });
        // Two ways of leaving are mixed in: this observer is removed by token before its context
        // dies, while `dropped` below just goes out of scope and its destruction has to end the
        // registration.
        center.removeObserver(token);
        transient.reset();
        QObject dropped;
        center.addObserver("Load", &dropped, [&](const QString&, const QVariantMap&) { ++churnCalls; });
    }
    for (auto& poster : posters)
        poster.join();
    // 4 threads times 500 posts. churnCalls is not checked, as it depends on how the threads
    // happen to interleave.
    EXPECT_EQ(stableCalls.load(), 2000);
}
