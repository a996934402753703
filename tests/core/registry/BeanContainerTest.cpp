/*
 * Exercises a registry that returns a single registered bean as it is and, from the second live
 * registration on, a proxy that passes calls to every bean still alive. The types at the top
 * supply two keys, Greeter and Counter, each with its proxy class, and beans that either log their
 * calls or answer a fixed number. The registry does not keep beans alive, so the tests' own shared
 * pointers decide when one disappears. The tests use the same shared registry, and each leaves its
 * keys empty for the next.
 */
#include "core/registry/BeanContainer.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace orvane;

namespace {

// The three operations cover what a proxy has to forward: a call with an argument, a call with a
// result and an optional call with a default body.
class Greeter
{
public:
    virtual ~Greeter() = default;
    virtual void greet(const QString& who) = 0;
    virtual int answer() const = 0;
    // Optional: beans that do not care keep the default.
    virtual void wave() {}
};

// Each override hands its member pointer to forward(), which calls the live beans in registration
// order. With a result, the last live bean's answer wins; with no bean left it is the empty value,
// 0 for an int.
class GreeterProxy final : public BeanProxyOf<Greeter>
{
public:
    void greet(const QString& who) override { forward(&Greeter::greet, who); }
    int answer() const override { return forward(&Greeter::answer); }
    void wave() override { forward(&Greeter::wave); }
};
// Ties the proxy class to its key, so that the container can create one when a second live bean is
// registered.
ORV_BEAN_PROXY(Greeter, GreeterProxy)

// Records every call it receives into a log shared by all beans of a case.
class Named : public Greeter
{
public:
    // The log is borrowed, not owned, and must outlive every call made to the bean.
    Named(QString name, int value, QStringList* calls)
        : name_(std::move(name))
        , value_(value)
        , calls_(calls)
    {}

    // Writes entries such as "a:x". StateTable cuts them at the colon to get the bean's name back.
    void greet(const QString& who) override { calls_->append(name_ + ':' + who); }
    int answer() const override { return value_; }
    const QString& name() const { return name_; }

protected:
    QString name_;
    int value_;
    QStringList* calls_;
};

// Differs from Named only in implementing the optional operation, so a proxy over one of each
// shows who reacts to wave().
class Waver : public Named
{
public:
    using Named::Named;
    void wave() override { calls_->append(name_ + ":wave"); }
};

// A second registry key, so that a writer also adds and drops whole entries.
class Counter : public Greeter
{};

// Counter declares no operations of its own, so the Greeter member pointers serve here too. wave()
// is not overridden, so calling it on this proxy runs the empty default and reaches no bean.
class CounterProxy final : public BeanProxyOf<Counter>
{
public:
    void greet(const QString& who) override { forward(&Greeter::greet, who); }
    int answer() const override { return forward(&Greeter::answer); }
};
ORV_BEAN_PROXY(Counter, CounterProxy)

class Fixed : public Counter
{
public:
    explicit Fixed(int value)
        : value_(value)
    {}
    void greet(const QString&) override {}
    int answer() const override { return value_; }

private:
    // Set in the constructor and not changed afterwards, so several threads can read it without a
    // lock.
    int value_;
};

// Keeps no log, unlike Named: the threaded test calls it from several readers at once, and
// appending to a shared QStringList would be a data race.
class FixedGreeter : public Greeter
{
public:
    explicit FixedGreeter(int value)
        : value_(value)
    {}
    void greet(const QString&) override {}
    int answer() const override { return value_; }

private:
    int value_;
};

// One row: the steps run in order on an emptied key, then the lookup result is written in the
// notation of `expected` and compared.
struct StateCase
{
    const char* name;
    // "+a" registers bean a (made on first use), "~a" releases it, "-a" removes it with
    // removeBean, "*" removes the key.
    std::vector<std::string> steps;
    // "none", "direct:<bean>" or "proxy:<beans that received one call, in order>".
    QString expected;
    // Counts the slots in the proxy, including those whose bean is gone, and is compared only when
    // the lookup finds a proxy. For "+a", "+b", "~a", "~b" it is 2 although no bean receives the
    // call.
    std::size_t slots = 0;
};

} // namespace

TEST(BeanContainer, StateTable)
{
    // Releasing a bean leaves its slot in place; removeBean also clears out the dead ones. In
    // "+a", "+b", "+c", "~b", "-c" the proxy has three slots until the last step, which drops c
    // and the dead b and leaves 1.
    const StateCase cases[] = {
        {"never registered", {}, "none"},
        {"one registration is held directly", {"+a"}, "direct:a"},
        {"a second live registration makes a proxy, first bean first", {"+a", "+b"}, "proxy:a,b", 2},
        {"later registrations are appended", {"+a", "+b", "+c"}, "proxy:a,b,c", 3},
        {"a registration after the first bean is gone stays direct", {"+a", "~a", "+b"}, "direct:b"},
        {"the same bean twice is called twice", {"+a", "+a"}, "proxy:a,a", 2},
        {"the proxy stands once its beans are gone", {"+a", "+b", "~a", "~b"}, "proxy:", 2},
        {"a registration then joins the standing proxy", {"+a", "+b", "~a", "~b", "+c"}, "proxy:c", 3},
        {"a released direct bean reads as absent", {"+a", "~a"}, "none"},
        {"removing every bean of a direct key", {"+a", "*"}, "none"},
        {"removing every bean of a proxied key", {"+a", "+b", "*"}, "none"},
        {"after removing the key a registration is direct again", {"+a", "+b", "*", "+c"}, "direct:c"},
        {"removing the direct bean", {"+a", "-a"}, "none"},
        {"removing an object that was never registered", {"+a", "+b", "-c"}, "proxy:a,b", 2},
        {"removing another object leaves the direct bean", {"+a", "-b"}, "direct:a"},
        {"removing one proxied bean", {"+a", "+b", "-a"}, "proxy:b", 1},
        {"removing only the first slot of a bean registered twice", {"+a", "+a", "-a"}, "proxy:a", 1},
        {"removing compacts released slots away", {"+a", "+b", "+c", "~b", "-c"}, "proxy:a", 1},
        {"the proxy goes with its last slot", {"+a", "+b", "-a", "-b"}, "none"},
        {"compaction can take the last slot", {"+a", "+b", "~a", "-b"}, "none"},
    };

    BeanContainer& registry = BeanContainer::shared();
    for (const StateCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The registry outlives the row, so whatever the previous row left under the key has to go
        // first.
        registry.removeAllBeans<Greeter>();
        QStringList calls;
        // Holds the only lasting strong reference to each bean, so resetting an entry here is what
        // releases the bean.
        std::map<char, std::shared_ptr<Named>> beans;
        for (const std::string& step : test.steps) {
            // "+a" splits into '+' and 'a'. "*" has no second character and gets the name 0, which
            // its branch does not use.
            const char op = step[0];
            const char name = step.size() > 1 ? step[1] : 0;
            if (op == '+') {
                // A bean that is still alive is reused, so "+a", "+a" registers one object twice
                // and gives "proxy:a,a".
                if (!beans[name])
                    beans[name] = std::make_shared<Named>(QString(QChar(name)), 0, &calls);
                registry.setBean<Greeter>(beans[name]);
            } else if (op == '~') {
                beans[name].reset();
            } else if (op == '-') {
                // Removal goes by address. For a bean the row never made, the probe supplies the
                // address of an object the registry has not seen.
                Named probe(QString(QChar(name)), 0, &calls);
                registry.removeBean<Greeter>(beans[name] ? beans[name].get() : &probe);
            } else {
                registry.removeAllBeans<Greeter>();
            }
        }

        const std::shared_ptr<Greeter> found = registry.getBean<Greeter>();
        QString observed = "none";
        if (found) {
            // The proxy is a Greeter but not a Named, so this cast tells a directly held bean from
            // a proxy.
            if (const auto* direct = dynamic_cast<const Named*>(found.get())) {
                observed = "direct:" + direct->name();
            } else {
                // No step calls greet(), so the log is empty up to here. One call through the
                // proxy then records which beans are reached and in what order.
                found->greet("x");
                QStringList order;
                for (const QString& call : calls)
                    order.append(call.section(':', 0, 0));
                observed = "proxy:" + order.join(',');
                const auto* proxy = dynamic_cast<const BeanProxy*>(found.get());
                ASSERT_NE(proxy, nullptr);
                EXPECT_EQ(proxy->count(), test.slots);
            }
        }
        EXPECT_EQ(observed.toStdString(), test.expected.toStdString());
    }
    registry.removeAllBeans<Greeter>();
}

TEST(BeanContainer, ProxyResultsAndOptionalOperations)
{
    BeanContainer& registry = BeanContainer::shared();
    QStringList calls;
    auto first = std::make_shared<Waver>("first", 1, &calls);
    auto second = std::make_shared<Named>("second", 2, &calls);
    registry.setBean<Greeter>(first);
    // A single registration comes back as the same object, with no wrapper around it.
    EXPECT_EQ(registry.getBean<Greeter>(), first);
    registry.setBean<Greeter>(second);

    // This pointer is kept while the beans are released below, to show that a proxy already handed
    // out follows their lifetime.
    const std::shared_ptr<Greeter> proxy = registry.getBean<Greeter>();
    // The caller sees the last bean's result.
    EXPECT_EQ(proxy->answer(), 2);
    // An optional operation reaches the bean that implements it; the other ignores it.
    proxy->wave();
    EXPECT_EQ(calls, QStringList{"first:wave"});

    // The first bean is now the last live one, so the answer falls from 2 to 1.
    second.reset();
    EXPECT_EQ(proxy->answer(), 1);
    first.reset();
    // No bean left: the empty result, and the call goes nowhere.
    EXPECT_EQ(proxy->answer(), 0);
    proxy->greet("nobody");
    // The single entry is the earlier "first:wave"; the greeting added nothing.
    EXPECT_EQ(calls.size(), 1);
    // The container goes on returning the same proxy even when no bean behind it is alive.
    EXPECT_EQ(registry.getBean<Greeter>(), proxy);
    registry.removeAllBeans<Greeter>();
}

TEST(BeanContainer, KeysAreSeparateAndEmptyValuesChangeNothing)
{
    BeanContainer& registry = BeanContainer::shared();
    auto greeter = std::make_shared<FixedGreeter>(7);
    registry.setBean<Greeter>(greeter);
    // An empty pointer under an unused key must not create an entry.
    registry.setBean<Counter>(std::shared_ptr<Counter>());
    EXPECT_EQ(registry.getBean<Counter>(), nullptr);
    // Under a key in use, an empty pointer neither replaces the bean nor counts as the second
    // registration that would make a proxy.
    registry.setBean<Greeter>(std::shared_ptr<Greeter>());
    EXPECT_EQ(registry.getBean<Greeter>(), greeter);
    // Counter derives from Greeter, yet clearing its key must leave the Greeter entry alone.
    registry.removeAllBeans<Counter>();
    EXPECT_EQ(registry.getBean<Greeter>(), greeter);
    registry.removeAllBeans<Greeter>();
}

// Readers on other threads (as libmpv's event thread is) look beans up and call them while
// the GUI thread registers, proxies, removes and releases. Run it in a ThreadSanitizer
// build (-DORVANE_TSAN=ON) to have every unguarded access reported.
TEST(BeanContainer, ReadersOnOtherThreadsWhileTheGuiThreadWrites)
{
    BeanContainer& registry = BeanContainer::shared();
    registry.removeAllBeans<Greeter>();
    registry.removeAllBeans<Counter>();

    // The readers only count what they see in these atomics; the checks are made on the test's own
    // thread.
    std::atomic<bool> stop{false};
    std::atomic<int> running{0};
    std::atomic<long> lookups{0};
    std::atomic<long> unexpected{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            // Lets each reader add itself to `running` once, after its first full pass, so that a
            // count of 3 means all of them are really looking beans up.
            bool counted = false;
            while (!stop.load()) {
                if (const std::shared_ptr<Greeter> greeter = registry.getBean<Greeter>()) {
                    const int value = greeter->answer();
                    // The beans answer 1, 2 or 3, and a proxy whose beans are all gone answers 0,
                    // so 0 to 3 are all valid.
                    if (value < 0 || value > 3)
                        ++unexpected;
                }
                if (const std::shared_ptr<Counter> counter = registry.getBean<Counter>()) {
                    // 9 comes from a live bean. 0 is the empty result of a proxy the reader still
                    // holds after the bean was released.
                    if (counter->answer() != 9 && counter->answer() != 0)
                        ++unexpected;
                }
                ++lookups;
                if (!counted) {
                    counted = true;
                    ++running;
                }
            }
        });
    }
    // Writing starts only when all three readers are busy; otherwise the rounds could finish
    // before there is anything to collide with.
    ASSERT_TRUE(test::waitUntil([&] { return running.load() == 3; }));

    // Each round takes the Greeter key from a direct bean to a proxy, adds a dead slot, removes a
    // bean, clears the key and ends with a direct bean that is released while registered. The next
    // round therefore starts on an entry whose bean is gone.
    for (int round = 0; round < 2000; ++round) {
        auto one = std::make_shared<FixedGreeter>(1);
        auto two = std::make_shared<FixedGreeter>(2);
        registry.setBean<Greeter>(one);
        registry.setBean<Greeter>(two);
        // The temporary is the bean's only owner, so the slot is dead as soon as the statement
        // ends.
        registry.setBean<Greeter>(std::make_shared<FixedGreeter>(3)); // released at once
        registry.removeBean<Greeter>(one.get());
        one.reset();
        // Registering the same bean twice makes a Counter proxy, and clearing the key drops it
        // again. Odd rounds skip this, so readers also meet a longer time without the key.
        if (round % 2 == 0) {
            auto counter = std::make_shared<Fixed>(9);
            registry.setBean<Counter>(counter);
            registry.setBean<Counter>(counter);
            registry.removeAllBeans<Counter>();
        }
        registry.removeAllBeans<Greeter>();
        registry.setBean<Greeter>(two);
        two.reset();
    }
    // The count must still rise after the last write, which shows that at least one reader is not
    // stuck.
    const long seen = lookups.load();
    EXPECT_TRUE(test::waitUntil([&] { return lookups.load() > seen; }));
    stop = true;
    // The threads use the locals above by reference, so they must end before those go out of
    // scope.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(unexpected.load(), 0);
    registry.removeAllBeans<Greeter>();
}
