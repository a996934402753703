/*
 * Drives the network, clock, on-demand resource and exception-handling code with inputs the tests
 * control. Most network cases hand the monitor a fake counter reader, set the counters, call
 * checkNetworkflow() directly and compare the posted notifications with the monitor's getters, so
 * no real second has to pass. One network case uses the system's reader and the monitor's own
 * timer instead. The clock case injects its time source in the same way. The handler's fatal paths
 * are judged from outside, by the signal that ended a child process and the text it printed.
 */
#include "core/platform/InterfaceCounters.h"
#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "core/platform/ORVXDatetimeMonitor.h"
#include "core/platform/ORVXNetworkMonitor.h"
#include "core/platform/ORVXOnDemand.h"
#include "core/platform/ORVXUncaughtExceptionHandler.h"
#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <csignal>
#include <stdexcept>

using namespace orvane;

namespace {

// Everything posted under one name while it lives.
class NotificationRecorder
{
public:
    explicit NotificationRecorder(const QString& name)
        : token_(NotificationCenter::defaultCenter().addObserver(
              name, nullptr, [this](const Notification& notification) { received.append(notification); }))
    {}
    // The callback holds this, so the observer has to go before the recorder does. The destructor
    // body runs while received is still alive; without it a later post would append to a dead
    // list.
    ~NotificationRecorder() { NotificationCenter::defaultCenter().removeObserver(token_); }

    // Declared before token_ so that it is already constructed when the observer is registered,
    // since members are initialised in declaration order.
    QList<Notification> received;

private:
    NotificationCenter::Token token_;
};

// Counters the test sets before each sample.
struct FakeCounters
{
    // An empty optional stands for a listing that could not be read; an empty list is a successful
    // reading with no interfaces.
    std::optional<QList<InterfaceCounters>> current = QList<InterfaceCounters>{};

    // The returned function reads current at each call, so assigning current sets what the next
    // sample sees. It keeps a pointer to this object, which is why the tests declare the counters
    // before the monitor: the monitor is then destroyed first.
    ORVXNetworkMonitor::CounterReader reader()
    {
        return [this] { return current; };
    }
};

} // namespace

TEST(NetworkMonitor, RateTextsByUnit)
{
    // The unit is chosen before rounding: 1048575 is one byte short of 1024 * 1024, so it stays in
    // KB, and 1023.999 rounds up to "1024.0KB". 3000 / 1024 is 2.93, shown as 2.9.
    const struct
    {
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0B"},          {1023, "1023B"},       {1024, "1.0KB"},
        {1536, "1.5KB"},    {3000, "2.9KB"},       {1048575, "1024.0KB"},
        {1048576, "1.0MB"}, {1073741824, "1.0GB"}, {5368709120, "5.0GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ORVXNetworkMonitor::bytesToAvaiUnit(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(NetworkMonitor, SamplesPostPerSecondRatesOfNonLoopbackInterfaces)
{
    using Sample = QList<InterfaceCounters>;
    // A value lower than before is either a wrap or a restart. From 0xFFFFFF00 it takes 0x100
    // bytes to pass the 32-bit limit and 0x100 more to reach the new value, 512 in all. 5000000000
    // does not fit in 32 bits, so its drop to 2048 cannot be a 32-bit wrap and the 2048 bytes
    // count whole. An interface seen for the first time has no earlier value to subtract, so the
    // 7777777 bytes of tun0 stay out of the sum.
    const struct
    {
        const char* name;
        Sample before;
        Sample after;
        const char* received;
        const char* sent;
    } cases[] = {
        {"3,000 bytes arrived", {{"eth0", 10000, 500}}, {{"eth0", 13000, 500}}, "2.9KB/s", "0B/s"},
        {"loopback is left out",
         {{"lo", 0, 0}, {"eth0", 0, 0}},
         {{"lo", 999999, 999999}, {"eth0", 1023, 1024}},
         "1023B/s",
         "1.0KB/s"},
        {"interfaces add up",
         {{"eth0", 0, 0}, {"wlan0", 0, 0}},
         {{"eth0", 1024, 0}, {"wlan0", 512, 0}},
         "1.5KB/s",
         "0B/s"},
        {"a 32-bit counter wraps", {{"eth0", 0xFFFFFF00u, 0}}, {{"eth0", 0x100, 0}}, "512B/s", "0B/s"},
        {"a 64-bit counter past 4 GiB",
         {{"eth0", 0x1FFFFFF00ull, 0}},
         {{"eth0", 0x200000100ull, 0}},
         "512B/s",
         "0B/s"},
        {"a restarted counter counts from zero",
         {{"eth0", 5000000000ull, 0}},
         {{"eth0", 2048, 0}},
         "2.0KB/s",
         "0B/s"},
        {"a new interface starts its own baseline",
         {{"eth0", 0, 0}},
         {{"eth0", 100, 0}, {"tun0", 7777777, 0}},
         "100B/s",
         "0B/s"},
        {"a vanished interface adds nothing",
         {{"eth0", 0, 0}, {"tun0", 5, 5}},
         {{"eth0", 100, 0}},
         "100B/s",
         "0B/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCounters counters;
        // A fresh monitor for each case, so no baseline carries over from the case before.
        ORVXNetworkMonitor monitor(counters.reader());
        NotificationRecorder received(ORVXNetworkMonitor::receivedSpeedNotification);
        NotificationRecorder sent(ORVXNetworkMonitor::sendSpeedNotification);

        counters.current = c.before;
        monitor.checkNetworkflow();
        EXPECT_TRUE(received.received.isEmpty()) << "the first sample only records";
        EXPECT_TRUE(sent.received.isEmpty());

        // The two samples follow each other at once, yet the texts end in "/s": the difference
        // between samples is taken as one second's traffic, with no elapsed time measured.
        counters.current = c.after;
        monitor.checkNetworkflow();
        ASSERT_EQ(received.received.size(), 1);
        ASSERT_EQ(sent.received.size(), 1);
        // The rate travels as the notification's object, not its user info.
        EXPECT_EQ(received.received.at(0).object.toMap(), (QVariantMap{{"received", c.received}}));
        EXPECT_TRUE(received.received.at(0).userInfo.isEmpty());
        EXPECT_EQ(sent.received.at(0).object.toMap(), (QVariantMap{{"send", c.sent}}));
        EXPECT_EQ(monitor.receivedNetworkSpeed(), QString::fromLatin1(c.received));
        EXPECT_EQ(monitor.sendNetworkSpeed(), QString::fromLatin1(c.sent));
    }
}

TEST(NetworkMonitor, AnUnreadableListSkipsTheSampleAndARestartTakesANewBaseline)
{
    FakeCounters counters;
    ORVXNetworkMonitor monitor(counters.reader());
    NotificationRecorder received(ORVXNetworkMonitor::receivedSpeedNotification);

    counters.current = QList<InterfaceCounters>{{"eth0", 1000, 0}};
    monitor.startMonitoring();
    monitor.checkNetworkflow();
    // The reader now returns no list at all. Had the failed reading replaced the baseline, the
    // next sample would only record and post nothing; instead 3000 - 1000 = 2000 bytes gives 1.95,
    // shown as 2.0KB/s.
    counters.current.reset();
    monitor.checkNetworkflow(); // skipped: the baseline stays at 1000
    counters.current = QList<InterfaceCounters>{{"eth0", 3000, 0}};
    monitor.checkNetworkflow();
    // One post after three samples also shows that startMonitoring() takes no sample itself;
    // otherwise the first manual call would already have had a baseline to post against.
    ASSERT_EQ(received.received.size(), 1);
    EXPECT_EQ(monitor.receivedNetworkSpeed(), "2.0KB/s");

    // Stopped for a while: the bytes of the pause must not show as one second's rate.
    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
    counters.current = QList<InterfaceCounters>{{"eth0", 900000000, 0}};
    monitor.startMonitoring();
    // Starting twice must leave a single running monitor with the same interval.
    monitor.startMonitoring();
    EXPECT_TRUE(monitor.isMonitoring());
    EXPECT_EQ(monitor.timer().interval(), 1000);
    // This sample only records 900000000 as the new baseline, so the count stays at one. Measured
    // against the old baseline of 3000 it would have posted about 858MB/s.
    monitor.checkNetworkflow();
    EXPECT_EQ(received.received.size(), 1);
    counters.current = QList<InterfaceCounters>{{"eth0", 900001024, 0}};
    monitor.checkNetworkflow();
    ASSERT_EQ(received.received.size(), 2);
    EXPECT_EQ(monitor.receivedNetworkSpeed(), "1.0KB/s");
}

TEST(NetworkMonitor, TheTimerSamplesTheSystemCounters)
{
    const std::optional<QList<InterfaceCounters>> system = readInterfaceCounters();
    ASSERT_TRUE(system.has_value());
    // The loopback interface is the one name a Linux machine can be expected to list, whatever its
    // hardware.
    EXPECT_TRUE(std::any_of(system->begin(), system->end(), [](const auto& i) { return i.name == "lo"; }));

    ORVXNetworkMonitor monitor;
    NotificationRecorder received(ORVXNetworkMonitor::receivedSpeedNotification);
    monitor.startMonitoring();
    // The first tick records the baseline and the second one posts, so the wait is about two
    // seconds; five leave room for a slow machine.
    ASSERT_TRUE(test::waitUntil([&] { return !received.received.isEmpty(); }, std::chrono::seconds(5)));
    // The real traffic is unknown, so only the ending shared by the B, KB, MB and GB texts is
    // checked.
    EXPECT_TRUE(monitor.receivedNetworkSpeed().endsWith("B/s"));
    monitor.stopMonitoring();
}

TEST(NetworkMonitor, ParsesTheKernelListing)
{
    // Received bytes are the first column after the colon and sent bytes the ninth. The eth0 line
    // has no space after its colon and carries 2^64 - 1, which needs the full unsigned 64-bit
    // range. The line with too few columns and the one with a non-number are dropped on their own,
    // without failing the rest.
    const QByteArray listing =
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo "
        "colls "
        "carrier compressed\n"
        "    lo: 123456     100    0    0    0     0          0         0   123456     100    0    0    0    "
        " 0    "
        "   0          0\n"
        "  eth0:18446744073709551615 2 0 0 0 0 0 0 42 1 0 0 0 0 0 0\n"
        "broken: 1 2 3\n"
        "  wlan0: x 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n";
    const auto parsed = parseInterfaceCounters(listing);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed,
              (QList<InterfaceCounters>{{"lo", 123456, 123456}, {"eth0", 18446744073709551615ull, 42}}));
    // Text that is no listing gives no value rather than an empty list, which lets the monitor
    // skip the sample instead of taking every interface as gone.
    EXPECT_FALSE(parseInterfaceCounters("no listing here").has_value());
    EXPECT_FALSE(readInterfaceCounters("/nonexistent/net/dev").has_value());
}

TEST(DatetimeMonitor, WeekdayDayPeriodAndTwelveHourTimeInTheLocale)
{
    // Weekday names and the AM/PM texts come from the default locale, so it is fixed here to keep
    // the host's settings out of the result.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QDateTime now(QDate(2024, 1, 1), QTime(14, 5)); // a Monday
    // The clock function refers to now, so assigning now is enough to move the monitor's time.
    ORVXDatetimeMonitor monitor([&] { return now; });
    EXPECT_EQ(monitor.datetime(), "Monday PM 02:05");
    now = QDateTime(QDate(2024, 1, 6), QTime(9, 30));
    EXPECT_EQ(monitor.datetime(), "Saturday AM 09:30");
    // Midnight is the edge of the twelve-hour form: hour 0 reads as 12 AM, not 00.
    now = QDateTime(QDate(2024, 1, 7), QTime(0, 0));
    EXPECT_EQ(monitor.datetime(), "Sunday AM 12:00");
}

TEST(DatetimeMonitor, AnnouncesAtStartAndKeepsOneTimer)
{
    ORVXDatetimeMonitor monitor;
    NotificationRecorder changes(ORVXDatetimeMonitor::changeNotification);
    monitor.startMonitoring();
    // The announcement is posted inside startMonitoring(), before any timer tick, so observers
    // have to be registered first.
    EXPECT_EQ(changes.received.size(), 1);
    EXPECT_FALSE(changes.received.at(0).object.isValid());
    monitor.startMonitoring();
    EXPECT_EQ(changes.received.size(), 2);
    EXPECT_TRUE(monitor.isMonitoring());
    EXPECT_EQ(monitor.timer().interval(), 45000);
    // One stop ends what two starts began: starts are not counted.
    monitor.stopMonitoring();
    EXPECT_FALSE(monitor.isMonitoring());
}

TEST(OnDemand, PresentResourcesAreAvailableAndOthersAreNot)
{
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    QFile file(resources.filePath("intro-video"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is left empty, so availability does not depend on its content.
    file.close();
    // This makes the folder named by "../outside" really exist, as ".." does anyway. Their refusal
    // in the cases below therefore cannot come from a missing path.
    QDir().mkpath(resources.filePath("../outside"));

    const struct
    {
        const char* tag;
        bool available;
    } cases[] = {
        {"intro-video", true}, {"missing", false}, {"", false}, {"..", false}, {"../outside", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new sink for each case, so a warning logged for an earlier tag cannot satisfy or spoil
        // this one's check.
        log::CaptureSink logs;
        std::optional<bool> answer;
        // The completion writes to the local answer by reference, so the loop body must not end
        // before it has run; the wait below sees to that.
        const auto request = ORVXOnDemand::downloadResource(
            c.tag, [&](bool available) { answer = available; }, {resources.path()});
        EXPECT_FALSE(answer.has_value()) << "the completion comes later";
        ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.available);
        EXPECT_EQ(request->isAccessing(), c.available);
        EXPECT_EQ(logs.contains("on-demand resource unavailable"), !c.available);
        if (c.available) {
            EXPECT_EQ(request->path(), resources.filePath("intro-video"));
            request->endAccessingResources();
            EXPECT_FALSE(request->isAccessing());
        }
    }
    // Without a completion there is nothing to call.
    EXPECT_FALSE(ORVXOnDemand::downloadResource("missing", {}, {resources.path()})->isAccessing());
}

TEST(UncaughtExceptionHandler, BacktraceKeepsFiveFramesBeyondTheInnermostFour)
{
    const QStringList frames = ORVXUncaughtExceptionHandler::backtrace();
    // A range rather than an exact five, because the number of frames left depends on how deep the
    // caller's stack is.
    EXPECT_GE(frames.size(), 1);
    EXPECT_LE(frames.size(), 5);
    for (const QString& frame : frames)
        EXPECT_FALSE(frame.isEmpty());
}

// Each case ends the process, so each runs in a child of its own.
TEST(UncaughtExceptionHandlerDeathTest, LogsAndEndsTheProcessAsTheFailureWouldHave)
{
    // Has to stay alive across all the EXPECT_EXIT statements below.
    const test::ThreadsafeDeathTests style;

    // Calls the handler directly with a signal record. The signal number under signalKey decides
    // how the process ends: the parent must see death by SIGSEGV, not an ordinary exit.
    EXPECT_EXIT(
        {
            ORVXUncaughtExceptionHandler handler;
            handler.handleException({ORVXUncaughtExceptionHandler::signalExceptionName,
                                     "Signal 11 was raised.",
                                     {{ORVXUncaughtExceptionHandler::signalKey, SIGSEGV}},
                                     {}});
        },
        testing::KilledBySignal(SIGSEGV),
        "UncaughtExceptionHandlerSignalExceptionName: Signal 11 was raised");

    // Leaving the noexcept lambda calls std::terminate. The exception's type and text must come
    // first, then the "terminate called" line of the standard library's own handler, whose abort
    // gives SIGABRT.
    EXPECT_EXIT(
        {
            ORVXUncaughtExceptionHandler::install();
            const auto fail = [] { throw std::runtime_error("the playlist went away"); };
            // Nothing may catch it: it leaves a function that promised not to throw.
            [&]() noexcept { fail(); }();
        },
        testing::KilledBySignal(SIGABRT),
        "std::runtime_error: the playlist went away(.|\n)*terminate called");

    EXPECT_EXIT(
        {
            ORVXUncaughtExceptionHandler::install();
            std::raise(SIGFPE);
        },
        testing::KilledBySignal(SIGFPE), "Fatal signal 8, call stack:\n.+");

    // The pointer itself is volatile, so the compiler cannot see that it is null and has to
    // perform the store, which raises a real SIGSEGV.
    EXPECT_EXIT(
        {
            ORVXUncaughtExceptionHandler::install();
            int* volatile nowhere = nullptr;
            *nowhere = 1;
        },
        testing::KilledBySignal(SIGSEGV), "Fatal signal 11, call stack:\n.+");
}
