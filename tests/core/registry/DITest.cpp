/*
 * Checks a container that stores weak entries under a key string per type and an optional name,
 * inside a context chosen by a scope. The tests cover how a scope turns into a context key, how
 * entries are replaced and expire, and how contexts get their ids. The scope cases use a container
 * of their own for each row, while the entry test works on the shared one and expects to find its
 * key unused there.
 */
#include "core/registry/DI.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QThread>

#include <future>

using namespace orvane;

namespace {

// The type under which receivers are registered and looked up. The tests compare the pointers that
// come back, not the effect of a command.
class RemoteControlAction
{
public:
    virtual ~RemoteControlAction() = default;
    virtual void onRemoteControl(int command) = 0;
};

class Receiver : public RemoteControlAction
{
public:
    void onRemoteControl(int command) override { last = command; }
    int last = 0;
};

// Has the same key string as RemoteControlAction but no common base with Receiver, so an entry
// found under that key cannot be cast to it.
class Unrelated
{};

// Answers the context key of `scope` as seen from a thread with the given name (the GUI
// thread when there is none).
QString contextKeyOn(const DI::Scope& scope, const std::optional<QString>& threadName)
{
    // No name and an empty name are different cases: std::nullopt asks on the calling thread,
    // QString("") on a new thread whose name is empty.
    if (!threadName)
        return scope.contextKey();
    // The answer travels through a future so that sanitizer builds see the hand-over.
    std::promise<QString> key;
    // The name has to be set before start(), because the thread reads its own name while working
    // out the key.
    std::unique_ptr<QThread> thread(QThread::create([&] { key.set_value(scope.contextKey()); }));
    thread->setObjectName(*threadName);
    thread->start();
    // Blocks until the thread has delivered the key. The wait() after it is still needed: the
    // function may not have returned yet, and a QThread must not be destroyed while it runs.
    const QString answer = key.get_future().get();
    thread->wait();
    return answer;
}

} // namespace

// Two types share one key string on purpose, so that a lookup can find an entry of the wrong type.
ORV_DI_KEY(RemoteControlAction, "RemoteControlAction")
ORV_DI_KEY(Unrelated, "RemoteControlAction")

TEST(DI, ScopeTable)
{
    struct Case
    {
        const char* name;
        DI::Scope scope;
        std::optional<QString> threadName;
        QString key;
    };
    const Case cases[] = {
        {"global", DI::Scope::global(), std::nullopt, "@global"},
        {"custom text", DI::Scope::custom("player"), std::nullopt, "player"},
        {"custom naming the global context", DI::Scope::custom("@global"), std::nullopt, "@global"},
        {"thread: the GUI thread has no name", DI::Scope::thread(), std::nullopt, "@global"},
        {"thread with an empty name", DI::Scope::thread(), QString(""), "@global"},
        {"thread with a name", DI::Scope::thread(), QString("decoder"), "decoder"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(contextKeyOn(test.scope, test.threadName), test.key);

        // Only the global context exists: anything else stores nothing and finds nothing.
        DI::Bean container;
        auto receiver = std::make_shared<Receiver>();
        // The computed key goes back in as custom text, so a thread row can be checked from this
        // thread: "decoder" must store nothing, while "@global" must store the receiver.
        container.registerBean<RemoteControlAction>(receiver, std::nullopt, DI::Scope::custom(test.key));
        const bool global = test.key == "@global";
        // Resolving without arguments looks in the global context. For "player" the lookup gives
        // no receiver, so the comparison is false, as `global` is.
        EXPECT_EQ(container.resolve<RemoteControlAction>() == receiver, global);
        EXPECT_EQ(container.resolve<RemoteControlAction>(std::nullopt, DI::Scope::custom(test.key)) ==
                      receiver,
                  global);
    }
}

TEST(DI, EntriesAreWeakAndReplacedNeverRemoved)
{
    DI::Bean& container = DI::Bean::shared();
    const auto global = DI::Scope::global();
    EXPECT_EQ(container.resolve<RemoteControlAction>(std::nullopt, global), nullptr);

    auto first = std::make_shared<Receiver>();
    container.registerBean<RemoteControlAction>(first, std::nullopt, global);
    EXPECT_EQ(container.resolve<RemoteControlAction>(std::nullopt, global), first);
    // The same entry through the context-key form with no key.
    EXPECT_EQ(container.resolve<RemoteControlAction>(), first);

    // The player page's disappearance registers nothing; the entry stays.
    container.registerBean<RemoteControlAction>(nullptr, std::nullopt, global);
    EXPECT_EQ(container.resolve<RemoteControlAction>(std::nullopt, global), first);

    // A second registration takes the place of the first, even though the first object is still
    // alive.
    auto second = std::make_shared<Receiver>();
    container.registerBean<RemoteControlAction>(second, std::nullopt, global);
    EXPECT_EQ(container.resolve<RemoteControlAction>(std::nullopt, global), second);

    // Registered as one type, resolved as another under the same key: the cast fails.
    EXPECT_EQ(container.resolve<Unrelated>(std::nullopt, global), nullptr);

    // The entry does not keep its object alive, so the lookup is empty now. The replaced `first`
    // still exists but does not come back.
    second.reset();
    EXPECT_EQ(container.resolve<RemoteControlAction>(std::nullopt, global), nullptr);

    // Used directly, a context stores by name as well: the bean registered as "a" is not found by
    // a lookup without a name.
    DI::Context context;
    auto named = std::make_shared<Receiver>();
    context.registerBean<RemoteControlAction>(named, QString("a"));
    EXPECT_EQ(context.resolve<RemoteControlAction>(), nullptr);
    EXPECT_EQ(context.resolve<RemoteControlAction>(QString("a")), named);
    named.reset();
    EXPECT_EQ(context.resolve<RemoteControlAction>(QString("a")), nullptr);
    // These look at the entry, not at its object: the receiver is gone, but its slot remains and
    // still counts.
    EXPECT_TRUE(context.contains("a"));
    EXPECT_EQ(context.count(), 1);
}

TEST(DI, ContextIds)
{
    // Upper-case hex in groups of 8-4-4-4-12, without the braces that QUuid::toString() adds by
    // default.
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    DI::Context first;
    DI::Context second;
    EXPECT_TRUE(uuid.match(first.id()).hasMatch()) << first.id().toStdString();
    EXPECT_NE(first.id(), second.id());
    // An id that is passed in is kept as it is instead of being generated.
    EXPECT_EQ(DI::Context(QString("@global")).id(), "@global");
}
