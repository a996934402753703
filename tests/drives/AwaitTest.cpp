// The drive tests' await: a wait that gives up leaves nothing for a task that ends later to
// write into.
#include "Await.h"

#include "support/Wait.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <memory>

using namespace orvane::test;

namespace {

// A result that counts the copies of it alive, so that one made where nobody owns it shows.
struct Counted
{
    static inline int alive = 0;

    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    Counted(Counted&&) noexcept { ++alive; }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() { --alive; }
};

// Ends when the gate fires, and then says so.
QCoro::Task<Counted> heldUntil(QTimer& gate, std::shared_ptr<bool> ended)
{
    co_await qCoro(&gate, &QTimer::timeout);
    *ended = true;
    co_return Counted{};
}

} // namespace

TEST(DriveTestAwait, AResultThatArrivesAfterTheWaitGaveUpIsKeptAndThenLetGo)
{
    QTimer gate;
    gate.setSingleShot(true);
    const auto ended = std::make_shared<bool>(false);
    {
        EXPECT_NONFATAL_FAILURE((void)await(heldUntil(gate, ended), std::chrono::milliseconds(50)),
                                "the task never ended");
    }
    ASSERT_EQ(Counted::alive, 0);

    // The task ends now, long after the wait returned.
    gate.start(0);
    ASSERT_TRUE(waitUntil([&] { return *ended; }));
    ASSERT_TRUE(queuedCallsRan());
    EXPECT_EQ(Counted::alive, 0) << "the late result went into storage nobody owns";
}
