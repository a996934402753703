/*
 * Checks how the system colour scheme is read from the desktop portal over D-Bus, and how changes
 * to it are followed. One test has no reachable bus and expects Dark. The other starts a private
 * bus daemon, registers a fake portal on it from a second connection, and then compares both the
 * direct read and the live object with what the portal answers or announces. That test runs in a
 * process of its own, since the bus address has to be set before Qt first connects.
 */
#include "settings/PortalColorScheme.h"

#include "support/ThreadsafeDeathTests.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

using namespace orvane;

namespace {

const QString kPortalService = "org.freedesktop.portal.Desktop";
const QString kPortalPath = "/org/freedesktop/portal/desktop";
const QString kPortalInterface = "org.freedesktop.portal.Settings";

// The portal's settings interface, answering the appearance preference a test sets.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Atomic because the test changes it from its own thread while Read() runs on the portal's
    // thread.
    std::atomic<uint> preference{0};

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        // Any other setting gets an empty text, so a caller asking for the wrong group or key does
        // not see the preference.
        if (group != "org.freedesktop.appearance" || key != "color-scheme")
            return QDBusVariant(QString());
        // The portal answers a variant inside a variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(preference))));
    }
};

// A private session bus with nothing on it but what a test registers.
class PrivateBus
{
public:
    // Returns true once the daemon has printed its address; until then address() is empty. Every
    // failed step returns false, and the destructor then ends whatever was started.
    bool start()
    {
        if (!folder_.isValid())
            return false;
        const QString config = folder_.filePath("bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(
            QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                .arg(folder_.path())
                .toUtf8());
        // Closing writes out the buffered text, which the daemon needs in full when it reads the
        // file at its start.
        file.close();
        // With --nofork the daemon stays the child process that daemon_ can end, and
        // --print-address=1 sends its address to standard output, where it is read below.
        daemon_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
        if (!daemon_.waitForStarted(10000))
            return false;
        // A started process has not necessarily printed anything yet, so the line has to be waited
        // for.
        if (!orvane::test::waitUntil([this] { return daemon_.canReadLine(); }))
            return false;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        return !address_.isEmpty();
    }

    ~PrivateBus()
    {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    const QString& address() const { return address_; }

private:
    // Declared first and so removed last, after the daemon whose socket and configuration lie in
    // it.
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

} // namespace

TEST(PortalColorScheme, WithoutASessionBusTheSchemeIsDark)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane-test-bus");
    // The first call to sessionBus() makes the connection, so the address must be set before it.
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    EXPECT_EQ(PortalColorScheme::read(), ColorScheme::Dark);
    EXPECT_EQ(PortalColorScheme().current(), ColorScheme::Dark);
}

TEST(PortalColorScheme, ReadsAndFollowsThePortalsAppearance)
{
    // Qt keeps a process's first session bus, whatever the address says later.
    orvane::test::inANewRun([] {
        PrivateBus bus;
        ASSERT_TRUE(bus.start());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());

        // A bus without a portal gives no answer: dark.
        EXPECT_EQ(PortalColorScheme::read(), ColorScheme::Dark);

        // The portal answers from a thread of its own, as a separate process would.
        QThread portalThread;
        portalThread.start();
        FakePortal portal;
        portal.preference = 2;
        // Slots now run on portalThread, so a read that waits in the test's thread can still be
        // answered.
        portal.moveToThread(&portalThread);
        // A named connection of its own keeps the portal apart from the session bus connection
        // that the code under test uses.
        QDBusConnection portalBus = QDBusConnection::connectToBus(bus.address(), "fake-portal");
        ASSERT_TRUE(portalBus.isConnected());
        ASSERT_TRUE(portalBus.registerObject(kPortalPath, &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus.registerService(kPortalService));
        // A failed assertion returns early, so the clean-up sits in a guard. It is declared after
        // the portal and its thread and therefore runs before they are destroyed; destroying a
        // QThread that is still running would abort the process.
        const auto cleanup = qScopeGuard([&] {
            portalBus.unregisterObject(kPortalPath);
            QDBusConnection::disconnectFromBus("fake-portal");
            portalThread.quit();
            portalThread.wait();
        });

        // 2 is the one answer here that means Light; 1, 0 and the unknown 7 all give Dark.
        const struct
        {
            uint preference;
            ColorScheme scheme;
        } answers[] = {
            {2, ColorScheme::Light}, {1, ColorScheme::Dark}, {0, ColorScheme::Dark}, {7, ColorScheme::Dark}};
        for (const auto& answer : answers) {
            portal.preference = answer.preference;
            EXPECT_EQ(PortalColorScheme::read(), answer.scheme) << answer.preference;
        }

        // Set before the object is made, so it starts as Light and the first announcement of 1 is
        // a real change.
        portal.preference = 2;
        PortalColorScheme scheme;
        EXPECT_EQ(scheme.current(), ColorScheme::Light);
        QSignalSpy changed(&scheme, &SystemColorScheme::changed);
        // The announced value travels in the signal while the portal's own preference stays at 2.
        // Seeing Dark after an announced 1 therefore shows that the value comes from the signal
        // and not from a fresh read.
        const auto announce = [&](const QString& group, const QString& key, uint value) {
            QDBusMessage signal = QDBusMessage::createSignal(kPortalPath, kPortalInterface, "SettingChanged");
            signal << group << key << QVariant::fromValue(QDBusVariant(value));
            ASSERT_TRUE(portalBus.send(signal));
        };
        announce("org.freedesktop.appearance", "accent-color", 1); // another setting: ignored
        announce("org.freedesktop.appearance", "color-scheme", 1);
        // Signals arrive through the event loop some time after sending, so the count is waited
        // for rather than checked at once.
        ASSERT_TRUE(orvane::test::waitUntil([&] { return changed.count() == 1; }));
        EXPECT_EQ(scheme.current(), ColorScheme::Dark);
        announce("org.freedesktop.appearance", "color-scheme", 2);
        ASSERT_TRUE(orvane::test::waitUntil([&] { return changed.count() == 2; }));
        EXPECT_EQ(scheme.current(), ColorScheme::Light);
    });
}

#include "PortalColorSchemeTest.moc"
