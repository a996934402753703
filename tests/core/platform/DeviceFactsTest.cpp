/*
 * Checks what the application reports about its build, name and device, then how it deals with the
 * desktop around it. The device id tests compare what separate UserDefaults objects and several
 * threads read back. The URL test puts a recorder behind Qt's URL handlers, so an opened address
 * lands in a list. The screen saver tests run a private dbus-daemon, with a fake service on one
 * connection and the inhibitor on another, and wait on the event loop for the replies.
 */
#include "core/storage/AppPaths.h"
#include "core/platform/Application.h"
#include "core/platform/Log.h"
#include "core/platform/ORVDeviceModule.h"
#include "core/platform/ScreenSaverInhibitor.h"
#include "core/storage/UserDefaults.h"
#include "orvane/BuildInfo.h"

#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <set>
#include <thread>

using namespace orvane;

TEST(DeviceFacts, BuildAndDeviceCodes)
{
    EXPECT_EQ(ORVDeviceModule::getDeviceType(), 2);
    EXPECT_EQ(ORVDeviceModule::getBuildId(), "unknown");
    EXPECT_EQ(ORVDeviceModule::getAppVersion(), buildinfo::version);
    EXPECT_EQ(ORVDeviceModule::getBuildNumber(), buildinfo::buildNumber);

    const QString revision = ORVDeviceModule::getSourceId();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(revision).hasMatch()) << revision.toStdString();
    EXPECT_EQ(ORVDeviceModule::getSourceShortId(), revision.left(7));

    EXPECT_FALSE(ORVDeviceModule::getDeviceModel().isEmpty());
    EXPECT_FALSE(ORVDeviceModule::getSystemName().isEmpty());
}

TEST(DeviceFacts, AppNameFallsBackToTheApplicationName)
{
    QGuiApplication::setApplicationName("orvane");
    // The display name is process-wide and may be left over from another test, so it is cleared
    // first. Without one, Qt answers the application name.
    QGuiApplication::setApplicationDisplayName(QString());
    EXPECT_EQ(ORVDeviceModule::getAppName(), QString("orvane"));
    QGuiApplication::setApplicationDisplayName("Orvane");
    EXPECT_EQ(ORVDeviceModule::getAppName(), QString("Orvane"));
}

TEST(DeviceFacts, DeviceIdIsMadeOnceAndSurvivesARestart)
{
    const QString path = paths::configDir() + "/device-prefs.json";
    QString first;
    {
        // The block destroys this object before the same path is opened again, so the second
        // reading cannot lean on its memory.
        UserDefaults preferences(path);
        first = ORVDeviceModule::getDeviceId(preferences);
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(first).hasMatch()) << first.toStdString();
        EXPECT_NE(first, ORVDeviceModule::getDeviceModel());
        EXPECT_EQ(ORVDeviceModule::getDeviceId(preferences), first);
    }
    UserDefaults restarted(path);
    EXPECT_EQ(ORVDeviceModule::getDeviceId(restarted), first);

    // Another installation gets another id.
    UserDefaults other(paths::configDir() + "/other-prefs.json");
    EXPECT_NE(ORVDeviceModule::getDeviceId(other), first);
}

TEST(DeviceFacts, FirstCallsFromManyThreadsAgreeOnOneId)
{
    UserDefaults preferences(paths::configDir() + "/racing-prefs.json");
    // Sized before the threads start: each thread writes its own element, and nothing may resize
    // the vector while they run.
    std::vector<QString> ids(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < ids.size(); ++i)
        threads.emplace_back([&, i] { ids[i] = ORVDeviceModule::getDeviceId(preferences); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), 1u);
    EXPECT_EQ(UserDefaults(paths::configDir() + "/racing-prefs.json").string(ORVDeviceModule::deviceIdKey),
              ids[0]);
}

namespace {

// Takes the place of the desktop's URL opener. QDesktopServices calls the slot by its name, so
// "open" must stay the same here and in setUrlHandler.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// Answers screen saver calls on the test bus and records them in order. The class info sets the
// D-Bus interface under which the slots are exported; without it Qt would derive a name from the
// class, and calls to org.freedesktop.ScreenSaver would not match.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason)
    {
        calls.append(QStringLiteral("Inhibit %1: %2").arg(application, reason));
        return 42;
    }
    void UnInhibit(uint cookie) { calls.append(QStringLiteral("UnInhibit %1").arg(cookie)); }
};

// A private session bus for one test.
class SessionBus
{
public:
    SessionBus()
    {
        // The daemon writes its address to standard output, where daemon_ reads it as one line.
        // With --nofork it stays the direct child, so kill() reaches it.
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!test::waitUntil([this] { return daemon_.canReadLine(); }))
            return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }

    ~SessionBus()
    {
        // Qt keeps connections by name for the whole process. Left open, "client" would give the
        // next SessionBus the connection to this dead bus instead of a new one.
        QDBusConnection::disconnectFromBus("service");
        QDBusConnection::disconnectFromBus("client");
        daemon_.kill();
        daemon_.waitForFinished();
    }

    QDBusConnection connect(const QString& name) const
    {
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace

TEST(DeviceFacts, OpensOnlyWebAndMailUrls)
{
    struct Case
    {
        const char* url;
        bool opened;
        bool logged;
    };
    // Opened means the URL reached the handler; logged means it was refused with a log line. The
    // last two rows, a host with a space and an empty string, do neither.
    const Case cases[] = {
        {"https://example.org/privacy", true, false}, {"HTTP://example.org/", true, false},
        {"mailto:support@example.org", true, false},  {"file:///etc/passwd", false, true},
        {"orvane://route/media/1", false, true},      {"javascript:alert(1)", false, true},
        {"ftp://example.org/a", false, true},         {"example.org/no-scheme", false, true},
        {"http://exa mple.org/", false, false},       {"", false, false},
    };
    UrlRecorder recorder;
    // Refused schemes get a handler too, so that a URL opened by mistake is recorded here and not
    // passed to the desktop.
    for (const char* scheme : {"http", "https", "mailto", "file", "orvane", "javascript", "ftp"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.url);
        recorder.opened.clear();
        log::CaptureSink sink;
        Application::shared().open(test.url);
        EXPECT_EQ(recorder.opened.size(), test.opened ? 1 : 0);
        EXPECT_EQ(sink.entries().size(), test.logged ? 1 : 0);
        if (test.logged) {
            EXPECT_TRUE(sink.contains("[open(_:)]:"));
        }
    }
    for (const char* scheme : {"http", "https", "mailto", "file", "orvane", "javascript", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST(DeviceFacts, KeepScreenAwakeOverTheSessionBus)
{
    SessionBus bus;
    QDBusConnection service = bus.connect("service");
    ASSERT_TRUE(service.isConnected());
    FakeScreenSaver screenSaver;
    // The object goes up before the service name, so whoever finds the name also finds the object
    // behind it.
    ASSERT_TRUE(service.registerObject("/org/freedesktop/ScreenSaver", &screenSaver,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.ScreenSaver"));

    log::CaptureSink sink;
    ScreenSaverInhibitor inhibitor(bus.connect("client"));
    inhibitor.inhibit("Orvane", "Playing video");
    inhibitor.inhibit("Orvane", "Playing video"); // one inhibition at a time
    ASSERT_TRUE(test::waitUntil([&] { return inhibitor.isHeld(); }));
    inhibitor.uninhibit();
    inhibitor.uninhibit(); // nothing held any more
    ASSERT_TRUE(test::waitUntil([&] { return screenSaver.calls.size() == 2; }));
    // Two requests and two releases leave one call of each kind on the bus, and the release
    // carries the cookie that Inhibit returned.
    EXPECT_EQ(screenSaver.calls, QStringList({"Inhibit Orvane: Playing video", "UnInhibit 42"}));

    // Turned off before the grant arrived: the grant is handed back as soon as it comes.
    screenSaver.calls.clear();
    // No event runs between these two calls, so the reply with the cookie cannot have been handled
    // when uninhibit() is called.
    inhibitor.inhibit("Orvane", "Playing video");
    inhibitor.uninhibit();
    ASSERT_TRUE(test::waitUntil([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls, QStringList({"Inhibit Orvane: Playing video", "UnInhibit 42"}));
    EXPECT_FALSE(inhibitor.isHeld());
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST(DeviceFacts, KeepAwakeWithoutABusOrServiceLogsOnceAndCarriesOn)
{
    {
        log::CaptureSink sink;
        // The socket path does not exist, so the inhibitor starts with a dead connection. Two
        // attempts must still leave a single log entry.
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "absent"));
        inhibitor.inhibit("Orvane", "Playing video");
        inhibitor.inhibit("Orvane", "Playing video");
        inhibitor.uninhibit();
        EXPECT_FALSE(inhibitor.isHeld());
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TRUE(sink.contains("no session bus"));
    }

    SessionBus bus; // a bus on which no screen saver answers
    log::CaptureSink sink;
    ScreenSaverInhibitor inhibitor(bus.connect("client"));
    inhibitor.inhibit("Orvane", "Playing video");
    ASSERT_TRUE(test::waitUntil([&] { return !sink.entries().isEmpty(); }));
    inhibitor.uninhibit();
    inhibitor.inhibit("Orvane", "Playing video");
    inhibitor.uninhibit();
    EXPECT_FALSE(inhibitor.isHeld());
    EXPECT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.contains("org.freedesktop.DBus.Error.ServiceUnknown"))
        << sink.entries().join('\n').toStdString();
}

#include "DeviceFactsTest.moc"
