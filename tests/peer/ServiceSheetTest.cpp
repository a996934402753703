// The service list sheet offscreen, driven by keys, over the peer list on a scripted client
// and the switch over a loopback listener.
#include "FakeDiscovery.h"
#include "ScriptedPeerLink.h"

#include "peer/BonjourServiceViewModel.h"
#include "peer/IncomingPeers.h"
#include "support/FocusProbe.h"
#include "support/LanguageScope.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::readProperty;
using test::waitUntil;

// Builds a discovery result as the link would report it. The host comes from the name in lower
// case without spaces, so "Living Room" becomes "livingroom.local.". With no entries the TXT
// record stays unset rather than empty.
BrowseResult peer(const QString& name, QList<QByteArray> txt = {})
{
    BrowseResult result{{name, QStringLiteral("_orvane._tcp."), QStringLiteral("local."), 1}, std::nullopt};
    result.endpoint.host = name.toLower().remove(QLatin1Char(' ')) + QStringLiteral(".local.");
    result.endpoint.addresses = {QHostAddress(QStringLiteral("192.168.1.20"))};
    result.endpoint.port = 5353;
    if (!txt.isEmpty())
        result.txtRecord = TxtRecord::fromEntries(txt);
    return result;
}

// Puts the real view models under the sheet and replaces what lies below them: a scripted link for
// the peers, a manual sleeper for the retry wait and a fake discovery for the listener. Tests act
// through keys or link signals, then read both the items and the models.
class ServiceSheetStage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sheet is handed no models by open(), so the shared ones have to be in place before
        // it is created.
        BonjourServiceViewModel::installShared(&viewModel);
        IncomingPeers::installShared(&incoming);
        window.resize(1920, 1080);
        window.setColor(QColor(0x10, 0x14, 0x1c));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // Kept apart from SetUp() so that a test can first prepare peers, a running scan or a
    // language. It may be called again for a new sheet.
    void open()
    {
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Peer/ServiceManagementSheet.qml")));
        // As a loader makes it: in the window before it completes.
        sheet.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
        ASSERT_TRUE(sheet) << component.errorString().toStdString();
        sheet->setParentItem(window.contentItem());
        sheet->setPosition({320, 110});
        component.completeCreate();
        // A new spy for each sheet, so the count of dismissals starts at zero with every open().
        dismissed = std::make_unique<QSignalSpy>(sheet.get(), SIGNAL(dismissed()));
        window.show();
        window.requestActivate();
        ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    }

    void TearDown() override
    {
        // The sheet goes first, while the shared objects it is bound to still exist. The shared
        // pointers are cleared next, before the members they point to are destroyed.
        sheet.reset();
        BonjourServiceViewModel::installShared(nullptr);
        IncomingPeers::installShared(nullptr);
    }

    QQuickItem* item(const char* name) const
    {
        return test::findItem(sheet.get(), QString::fromLatin1(name));
    }
    void key(int key) { QTest::keyClick(&window, Qt::Key(key)); }

    // Looks a row up by the peer's name, not by position. Null when no row has that name, so
    // callers assert the result before they read from it.
    QQuickItem* row(const QString& name) const
    {
        for (QQuickItem* candidate : test::findItems(sheet.get(), QStringLiteral("serviceRow")))
            if (readProperty(candidate, "name").toString() == name)
                return candidate;
        return nullptr;
    }
    // Taken from the view model, not from the sheet. An unknown name gives an empty text, which
    // uuidOf() turns into a null id.
    QString idOf(const QString& name) const
    {
        for (const BonjourServiceModel& record : viewModel.records())
            if (record.name == name)
                return record.id.toString(QUuid::WithoutBraces);
        return {};
    }
    QUuid uuidOf(const QString& name) const { return QUuid(idOf(name)); }

    // The name of the item that holds the focus, or of its nearest named ancestor, and the row
    // it sits in when there is one.
    QString focused() const
    {
        QString where;
        // The first name met on the way up is kept while the walk goes on to look for a row. A
        // button in a row gives "rowActionButton@Living Room"; one outside any row gives just its
        // own name, such as "closeButton".
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
            if (where.isEmpty() && !at->objectName().isEmpty())
                where = at->objectName();
            if (at->objectName() == QLatin1String("serviceRow"))
                return where + QLatin1Char('@') + readProperty(at, "name").toString();
        }
        return where;
    }
    // Waits, because the focus may move a little after the key. Callers assert the result: with
    // the focus elsewhere, the next key would act on the wrong control. The added failure tells
    // where the focus really was.
    bool focusIs(const QString& expected) const
    {
        const bool found = waitUntil([&] { return focused() == expected; });
        if (!found)
            ADD_FAILURE() << "focus is on " << focused().toStdString() << ", not " << expected.toStdString();
        return found;
    }
    QString text(QQuickItem* within, const char* name) const
    {
        return readProperty(test::findItem(within, QString::fromLatin1(name)), "text").toString();
    }
    // False both for an item that is hidden, itself or through a parent, and for one that does not
    // exist.
    bool shown(QQuickItem* within, const char* name) const
    {
        QQuickItem* found = test::findItem(within, QString::fromLatin1(name));
        return found && found->isVisible();
    }

    // The order of the members matters. The link and the sleeper are passed to the view model, and
    // the sleeper's function points back at its object, so both must be built before the view
    // model and outlive it. The folder comes before the preferences, and the preferences and the
    // listener before the object that uses them.
    std::shared_ptr<test::ScriptedPeerLink> link = std::make_shared<test::ScriptedPeerLink>();
    test::ManualSleeper sleeper;
    BonjourServiceViewModel viewModel{link, {}, sleeper.sleeper()};
    QTemporaryDir folder;
    // Preferences live in a temporary folder, so each test starts from defaults and leaves the
    // user's own settings alone.
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    NetworkServerService listener{std::make_shared<test::FakeDiscovery>(), QString()};
    IncomingPeers incoming{prefs, &listener};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> sheet;
    std::unique_ptr<QSignalSpy> dismissed;
};

TEST_F(ServiceSheetStage, ScanningThenEmptyThenScanningAgain)
{
    open();
    // Opening the sheet is enough to start a scan when none is running.
    EXPECT_EQ(link->calls, QStringList{"startBrowsing"});
    EXPECT_TRUE(shown(sheet.get(), "scanningState"));
    EXPECT_FALSE(shown(sheet.get(), "startScanningButton"));
    EXPECT_EQ(readProperty(item("scanButton"), "symbol").toString(), QStringLiteral("stop.circle"));
    // With no rows to offer, the focus starts on the close button.
    ASSERT_TRUE(focusIs(QStringLiteral("closeButton")));
    test::grabScreen(window, QStringLiteral("peer-sheet-scanning"));

    key(Qt::Key_Right);
    ASSERT_TRUE(focusIs(QStringLiteral("scanButton")));
    // One toolbar button does both jobs: it stops a running scan and starts one otherwise, and its
    // symbol tells which comes next.
    key(Qt::Key_Return);
    EXPECT_EQ(link->calls.last(), QStringLiteral("stopBrowsing"));
    EXPECT_FALSE(viewModel.isScanning());
    EXPECT_TRUE(shown(sheet.get(), "emptyState"));
    EXPECT_EQ(readProperty(item("scanButton"), "symbol").toString(), QStringLiteral("arrow.clockwise"));
    test::grabScreen(window, QStringLiteral("peer-sheet-empty"));

    // Both start buttons start a scan; the switch lies between the toolbar and the content.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("incomingSwitch")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("startScanningButton")));
    key(Qt::Key_Up);
    ASSERT_TRUE(focusIs(QStringLiteral("incomingSwitch")));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_TRUE(viewModel.isScanning());
    // Two so far: one from opening the sheet, one from the button in the empty state.
    EXPECT_EQ(link->count(QStringLiteral("startBrowsing")), 2);
    // The button went with the empty state; the toolbar takes the focus where it left it.
    ASSERT_TRUE(focusIs(QStringLiteral("scanButton")));
    key(Qt::Key_Return);
    EXPECT_FALSE(viewModel.isScanning());
    key(Qt::Key_Return);
    // The first Enter on the toolbar button stopped the scan and the second started it, which
    // makes three.
    EXPECT_EQ(link->count(QStringLiteral("startBrowsing")), 3);
}

TEST_F(ServiceSheetStage, WithoutDiscoveryItSaysSoOnceAndWhatToStart)
{
    struct Case
    {
        UiLanguage::Language language;
        const char* suffix;
        const char* title;
        const char* hint;
    };
    const Case cases[] = {
        {UiLanguage::Language::English, "en", "Local network discovery is not running",
         "Start the avahi-daemon service on this device, then search again."},
        {UiLanguage::Language::Chinese, "zh", "本机的局域网发现服务未运行",
         "请在本机启动 avahi-daemon 服务，然后重新搜索。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // Set before the sheet is made, so its texts come up in this language without a
        // retranslate.
        const test::LanguageScope language(c.language);
        open();
        // Holds in the second round too, because the first one ends with the scan stopped and
        // open() then starts a new one.
        ASSERT_TRUE(viewModel.isScanning());
        // Emitted by hand in place of the real client. The slots run within this call, so the
        // sheet can be read on the next line.
        Q_EMIT link->discoveryUnavailable();
        EXPECT_TRUE(shown(sheet.get(), "emptyState"));
        EXPECT_EQ(text(sheet.get(), "emptyStateTitle"), QString::fromUtf8(c.title));
        EXPECT_EQ(text(sheet.get(), "emptyStateHint"), QString::fromUtf8(c.hint));
        // No alert with a code before it.
        EXPECT_FALSE(viewModel.hasErrorMessage());
        EXPECT_FALSE(shown(sheet.get(), "alertOkButton"));
        test::grabScreen(window, QStringLiteral("peer-sheet-no-discovery-%1").arg(QLatin1String(c.suffix)));
        // From the close button, one step down to the switch and a second to the start button.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        ASSERT_TRUE(focusIs(QStringLiteral("startScanningButton")));

        // Searching again asks again; found nothing, the sheet's usual words come back.
        key(Qt::Key_Return);
        EXPECT_TRUE(shown(sheet.get(), "scanningState"));
        // Ends the new search without a result, which brings back the empty state but not the
        // words about discovery.
        viewModel.stopScanning();
        EXPECT_NE(text(sheet.get(), "emptyStateTitle"), QString::fromUtf8(c.title));
        // Removes the old sheet before the language scope ends, and before the next round builds
        // another one.
        sheet.reset();
    }
}

TEST_F(ServiceSheetStage, OpeningWhileScanningAndClosingCallNothing)
{
    // The scan is already running and its call is wiped from the record, so whatever is noted from
    // here on was caused by opening or closing the sheet.
    viewModel.startScanning();
    link->calls.clear();
    open();
    EXPECT_TRUE(link->calls.isEmpty());
    key(Qt::Key_Escape);
    // The sheet only reports that it wants to go. It stays in the window and keeps taking keys,
    // which lets the close button be tried on the same sheet.
    EXPECT_EQ(dismissed->size(), 1);
    // Right to the scan button and Left back, so Enter falls on the close button.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    key(Qt::Key_Return); // "close"
    EXPECT_EQ(dismissed->size(), 2);
    // Closing leaves the scan running: no stop was sent to the link.
    EXPECT_TRUE(link->calls.isEmpty());
}

TEST_F(ServiceSheetStage, RowsInEveryState)
{
    const QByteArray longNote = "a note far longer than the row is wide, " + QByteArray(300, 'x');
    // Sent before the sheet exists, so the rows come from the view model's list. The four peers
    // differ in what they announce: everything with an overlong note, a name and note that equal
    // string table keys, no TXT record, and a version without a note.
    Q_EMIT link->discoveredServices({
        peer(QStringLiteral("Living Room"), {"version=2.1", "platform=linux", "note=" + longNote}),
        peer(QStringLiteral("connect"), {"platform=macos", "note=connected"}),
        peer(QStringLiteral("Bedroom"), {}),
        peer(QStringLiteral("Office"), {"platform=windows", "version=1.0"}),
    });
    open();
    EXPECT_TRUE(shown(sheet.get(), "serviceList"));
    // The scan still runs, as the stop symbol shows, but rows take the place of the scanning line.
    EXPECT_FALSE(shown(sheet.get(), "scanningState"));
    EXPECT_EQ(readProperty(item("scanButton"), "symbol").toString(), QStringLiteral("stop.circle"));
    // With rows present the focus starts on the first row's button instead of the close button.
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Living Room")));

    QQuickItem* living = row(QStringLiteral("Living Room"));
    ASSERT_TRUE(living);
    EXPECT_EQ(text(living, "versionLine"), QStringLiteral("Version: 2.1"));
    EXPECT_EQ(readProperty(test::findItem(living, QStringLiteral("noteLine")), "lineCount").toInt(), 1);
    EXPECT_TRUE(readProperty(test::findItem(living, QStringLiteral("noteLine")), "truncated").toBool());
    // The root dot at the end of the host name is left out, and the address follows it. The port
    // is not shown.
    EXPECT_EQ(text(living, "hostLine"), QStringLiteral("livingroom.local · 192.168.1.20"));
    EXPECT_EQ(text(living, "stateLabel"), QStringLiteral("Not connected"));
    EXPECT_EQ(text(living, "rowActionButton"), QStringLiteral("Connect"));
    // Names and notes are shown as they are, even when they are keys of the string table.
    QQuickItem* named = row(QStringLiteral("connect"));
    ASSERT_TRUE(named);
    EXPECT_EQ(text(named, "nameLine"), QStringLiteral("connect"));
    EXPECT_EQ(text(named, "noteLine"), QStringLiteral("connected"));
    EXPECT_FALSE(shown(named, "versionLine"));
    QQuickItem* bare = row(QStringLiteral("Bedroom"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(shown(bare, "versionLine"));
    EXPECT_FALSE(shown(bare, "noteLine"));
    test::grabScreen(window, QStringLiteral("peer-sheet-list"));

    // Enter connects: the row waits with a spinner and nothing to focus.
    key(Qt::Key_Return);
    EXPECT_EQ(link->calls.last(), QStringLiteral("connect Living Room"));
    EXPECT_TRUE(shown(living, "rowSpinner"));
    EXPECT_FALSE(shown(living, "rowActionButton"));
    EXPECT_EQ(text(living, "stateLabel"), QStringLiteral("Connecting…"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@connect")));
    key(Qt::Key_Up);
    // Up passes over the connecting row to the switch.
    ASSERT_TRUE(focusIs(QStringLiteral("incomingSwitch")));
    test::grabScreen(window, QStringLiteral("peer-sheet-connecting"));

    // Connected: the button comes back as "disconnect".
    link->settle();
    EXPECT_EQ(text(living, "stateLabel"), QStringLiteral("Connected"));
    // Connecting out to a peer does not turn on receiving, and neither did passing over the switch
    // with the arrows.
    EXPECT_FALSE(incoming.acceptIncoming());
    EXPECT_EQ(text(living, "rowActionButton"), QStringLiteral("Disconnect"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Living Room")));

    // A failed row: the retry button, and the alert over the sheet until "ok".
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@connect")));
    key(Qt::Key_Return);
    // The first connect is already settled, so this failure goes to the one just started. Its text
    // shows up twice, in the row's label and in the alert.
    link->settle(std::make_exception_ptr(PeerLinkError(QStringLiteral("Connection refused"))));
    EXPECT_EQ(text(named, "stateLabel"), QStringLiteral("Connection failed: Connection refused"));
    EXPECT_EQ(text(named, "rowActionButton"), QStringLiteral("Retry"));
    ASSERT_TRUE(focusIs(QStringLiteral("alertOkButton")));
    EXPECT_EQ(readProperty(item("alertMessage"), "text").toString(),
              QStringLiteral("Connection failed: Connection refused"));
    test::grabScreen(window, QStringLiteral("peer-sheet-alert"));
    key(Qt::Key_Down); // the alert keeps the focus
    key(Qt::Key_Return);
    // Closing the alert clears the message in the view model, and the focus goes back to the row
    // that failed.
    EXPECT_FALSE(viewModel.hasErrorMessage());
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@connect")));
    test::grabScreen(window, QStringLiteral("peer-sheet-failed"));

    // That connect let the held peer go first; connect it again, then disconnect.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Living Room")));
    EXPECT_EQ(text(living, "rowActionButton"), QStringLiteral("Connect"));
    // No key moves the focus during this connect, so once the button is back it holds the focus
    // again.
    key(Qt::Key_Return);
    link->settle();
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Living Room")));
    EXPECT_EQ(text(living, "rowActionButton"), QStringLiteral("Disconnect"));
    key(Qt::Key_Return);
    EXPECT_EQ(link->calls.last(), QStringLiteral("disconnect"));
    // The view model lets go of the peer at once; nothing has to be settled for a disconnect.
    EXPECT_TRUE(viewModel.connectedServiceId().isEmpty());
    EXPECT_EQ(text(living, "rowActionButton"), QStringLiteral("Connect"));

    // A disconnected row that the list holds as connected cannot connect; an empty failure
    // text leaves the label's beginning alone.
    key(Qt::Key_Return);
    link->settle();
    // Written straight into the list, past the view model, because the keys alone do not lead to
    // this mix: the row says disconnected while the view model still names the peer as connected.
    viewModel.services()->setState(uuidOf(QStringLiteral("Living Room")),
                                   ServiceConnectionState::disconnected());
    viewModel.services()->setState(uuidOf(QStringLiteral("connect")), ServiceConnectionState::failed({}));
    // Disabled, not hidden, which is why the next steps check that the arrows skip it.
    EXPECT_FALSE(readProperty(test::findItem(living, QStringLiteral("rowActionButton")), "enabled").toBool());
    EXPECT_EQ(text(living, "stateLabel"), QStringLiteral("Not connected"));
    EXPECT_EQ(text(named, "stateLabel"), QStringLiteral("Connection failed: "));
    test::grabScreen(window, QStringLiteral("peer-sheet-disabled"));
    // The disabled button is passed over.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@connect")));
    key(Qt::Key_Up);
    ASSERT_TRUE(focusIs(QStringLiteral("incomingSwitch")));
    key(Qt::Key_Up);
    // The toolbar is entered at the close button, as this test has not visited the scan button.
    ASSERT_TRUE(focusIs(QStringLiteral("closeButton")));
}

// Peers that leave take their rows from under the remote: it lands on a control in view,
// and once none is left, beside the line that says the search goes on.
TEST_F(ServiceSheetStage, TheRemoteStaysInViewWhenPeersLeave)
{
    QList<BrowseResult> peers;
    // Nine peers, "Room 0" to "Room 8", so eight steps down lead from the first row to the last.
    for (int i = 0; i < 9; ++i)
        peers.append(peer(QStringLiteral("Room %1").arg(i)));
    Q_EMIT link->discoveredServices(peers);
    open();
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Room 0")));
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Room 8")));

    // The last row goes, then every other one.
    peers.removeLast();
    // The signal carries the full list of peers, not a change to it: a peer missing from the list
    // has left.
    Q_EMIT link->discoveredServices(peers);
    // Any row will do. What counts is that the focus did not vanish along with the last row.
    EXPECT_TRUE(waitUntil([&] { return focused().startsWith(QStringLiteral("rowActionButton@")); }))
        << focused().toStdString();
    // The probe answers with a text, and an empty one means that all is well.
    EXPECT_EQ(test::focusNotSeen(window), "");
    test::grabScreen(window, QStringLiteral("peer-sheet-peer-left"));

    // All remaining rows go in one step. The scan is still on, so the scanning line takes their
    // place and has to be in view.
    Q_EMIT link->discoveredServices({});
    EXPECT_EQ(test::focusNotSeen(window), "");
    EXPECT_EQ(test::notInView(window, item("scanningState")), "");
    test::grabScreen(window, QStringLiteral("peer-sheet-peers-left"));
}

TEST_F(ServiceSheetStage, TheSwitchAtTheTopLetsOtherDevicesSendVideos)
{
    Q_EMIT link->discoveredServices({peer(QStringLiteral("Living Room"), {"platform=linux"})});
    open();
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Living Room")));
    QQuickItem* incomingSwitch = item("incomingSwitch");
    ASSERT_TRUE(incomingSwitch);
    EXPECT_EQ(text(sheet.get(), "incomingSwitchLabel"), QStringLiteral("Accept videos from other devices"));
    // Receiving is off with fresh preferences, and the listener does not run.
    EXPECT_FALSE(readProperty(incomingSwitch, "checked").toBool());
    EXPECT_FALSE(incoming.isListening());

    // Up from the first row, Enter: the listener runs.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusIs(QStringLiteral("incomingSwitch")));
    // One key press has to reach three places: the switch on screen, the stored preference and the
    // listener, which then has a port.
    key(Qt::Key_Return);
    EXPECT_TRUE(readProperty(incomingSwitch, "checked").toBool());
    EXPECT_EQ(prefs.boolValue(IncomingPeers::preferenceKey), true);
    EXPECT_TRUE(incoming.isListening());
    EXPECT_NE(listener.port(), 0);
    test::grabScreen(window, QStringLiteral("peer-sheet-switch-on"));

    // A change made elsewhere shows; Enter switches it back on, then off.
    prefs.setValue(IncomingPeers::preferenceKey, false);
    EXPECT_FALSE(readProperty(incomingSwitch, "checked").toBool());
    EXPECT_FALSE(incoming.isListening());
    // The keypad's Enter and the main Return key are separate key codes, and both must work the
    // switch.
    key(Qt::Key_Enter);
    EXPECT_TRUE(incoming.isListening());
    key(Qt::Key_Return);
    EXPECT_FALSE(incoming.isListening());
    EXPECT_EQ(prefs.boolValue(IncomingPeers::preferenceKey), false);

    // Down goes back to the rows, Up from the switch to the toolbar.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("rowActionButton@Living Room")));
    // The first Up returns to the switch and the second goes on to the toolbar. Down from there
    // stops at the switch again instead of jumping to the rows.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_TRUE(focusIs(QStringLiteral("closeButton")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("incomingSwitch")));
}

} // namespace
} // namespace orvane
