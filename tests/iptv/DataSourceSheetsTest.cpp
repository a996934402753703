// The add-source and source management sheets offscreen, driven by keys, over the real IPTV
// service, a store file of its own and playlists served on 127.0.0.1.

#include "ManagedSourcesFixture.h"

#include "iptv/AddDataSourceViewModel.h"
#include "iptv/DataSourceManagementViewModel.h"
#include "iptv/LiveTVViewModel.h"
#include "shell/ViewStore.h"
#include "support/ClosedPort.h"
#include "support/FocusProbe.h"
#include "support/PageOnStage.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/StandInTabStack.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <initializer_list>

using namespace orvane;
using test::HeldAnswer;
using test::readProperty;
using test::waitUntil;
using Status = AddDataSourceViewModel::ValidationStatus;

namespace {

class DataSourceSheetsTest : public test::ManagedSourcesFixture
{
protected:
    void SetUp() override
    {
        ManagedSourcesFixture::SetUp();
        // The sheets make their models over the app's service, as in the app.
        ViewStore::shared().setIptvService(service);
    }

    void TearDown() override
    {
        sheet.reset();
        ViewStore::shared().setIptvService(nullptr);
    }

    // Made at the stage's size: a sheet first laid out at none scrolls its body for a focus
    // it cannot show, and its pictures show that scroll. A page shorter than the stage lies
    // at its bottom, as a tab's page lies under the tab bar.
    void show(const char* file, int height = 1080)
    {
        sheet = test::showPage(window, engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/") + file),
                               {{QStringLiteral("width"), 1920},
                                {QStringLiteral("height"), height},
                                {QStringLiteral("y"), 1080 - height}});
        ASSERT_TRUE(sheet);
    }

    template <class T>
    T* model() const
    {
        return qobject_cast<T*>(readProperty(sheet.get(), "model").value<QObject*>());
    }

    // The live page over the model, once its content shows this state.
    void showLivePage(LiveTVViewModel& live, const QString& state)
    {
        sheet = test::showPage(window, engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/LiveTVPage.qml")),
                               {{QStringLiteral("viewModel"), QVariant::fromValue(&live)}});
        ASSERT_TRUE(sheet);
        sheet->setSize(QSizeF(1920, 1080));
        ASSERT_TRUE(waitUntil([&] { return readProperty(sheet.get(), "contentState").toString() == state; }));
    }

    // The management sheet over the stored sources, its list read; null when it did not show.
    DataSourceManagementViewModel* showManagement()
    {
        show("ManageDataSourcesView.qml");
        auto* manager = sheet ? model<DataSourceManagementViewModel>() : nullptr;
        if (!manager || !waitUntil([&] { return manager->hasDataSources() && !manager->isLoading(); }))
            return nullptr;
        return manager;
    }

    QQuickItem* item(const char* name) const
    {
        return test::findItem(window.contentItem(), QString::fromLatin1(name));
    }
    // The named item inside the row that shows the source.
    QQuickItem* inRow(int row, const char* name) const
    {
        QQuickItem* list = item("sourceList");
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, row));
        return found ? test::findItem(found, QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char* name) const { return readProperty(item(name), "text").toString(); }
    bool shown(const char* name) const
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    void key(int key) { QTest::keyClick(&window, Qt::Key(key)); }
    void keys(std::initializer_list<int> list)
    {
        for (int each : list)
            key(each);
    }
    void type(const QString& text)
    {
        for (const char each : text.toLatin1())
            QTest::keyClick(&window, each);
    }
    void clearField()
    {
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
    }
    bool focusedIn(const char* name) const { return test::focusedIn(window, name); }
    // Whether the focused button shows its ring.
    bool ringShown() const
    {
        QQuickItem* focused = window.activeFocusItem();
        QQuickItem* ring = focused ? test::findItem(focused, QStringLiteral("focusRing")) : nullptr;
        return ring && readProperty(ring, "shown").toBool();
    }
    void grab(const char* name) { test::grabScreen(window, QStringLiteral("iptv-") + QLatin1String(name)); }

    // From the first row's "refresh": its source's edit sheet, the address "/moved.m3u"
    // (answered by `moved`), saved; the sheet stays while the new address downloads.
    void repointFirst(const HeldAnswer& moved)
    {
        server.on("GET", "/moved.m3u", moved.handler());
        server.clearRequests();
        key(Qt::Key_Right);
        ASSERT_TRUE(focusedIn("editButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusedIn("nameField"));
        key(Qt::Key_Down);
        clearField();
        type(address("/moved.m3u"));
        keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right});
        ASSERT_TRUE(focusedIn("saveButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(server.waitForRequests(1));
    }

    // repointFirst(), and the sheet left with Back while it downloads.
    void repointFirstAndLeave(const HeldAnswer& moved)
    {
        ASSERT_NO_FATAL_FAILURE(repointFirst(moved));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return focusedIn("editButton"); }));
    }

    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> sheet;
};

TEST_F(DataSourceSheetsTest, TheAddFormChecksWhenEditingFinishes)
{
    ASSERT_NO_FATAL_FAILURE(show("AddDataSourceView.qml"));
    auto* form = model<AddDataSourceViewModel>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(focusedIn("nameField"));
    EXPECT_FALSE(shown("statusRow"));
    grab("add-empty");

    // A name with an inner space keeps it; the ends go when the field is left.
    type(" BBC One ");
    EXPECT_EQ(form->name(), " BBC One ");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("urlField"));
    EXPECT_EQ(form->name(), "BBC One");

    // An address typed without a scheme: nothing checked per key, "http://" and one check at
    // the end, the spinner while the playlist is held back.
    HeldAnswer held(Response::make(200, playlistOf({"A"}), "audio/x-mpegurl"));
    server.on("GET", "/slow.m3u", held.handler());
    const QString typed = address("/slow.m3u").mid(int(qstrlen("http://")));
    type(typed);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(form->validationStatus(), Status::none);
    key(Qt::Key_Return);
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), "http://" + typed);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(shown("statusSpinner"));
    EXPECT_EQ(text("validationMessage"), "Checking the playlist...");
    grab("add-checking");
    held.release();
    ASSERT_TRUE(waitUntil([&] { return form->validationStatus() == Status::valid; }));
    EXPECT_FALSE(shown("statusSpinner"));
    EXPECT_EQ(text("validationMessage"), "The playlist can be added");
    EXPECT_EQ(server.requestCount(), 1);
    grab("add-valid");

    // Malformed, then a playlist that is not one, one that is not there, a server that is
    // not there, and one without a channel: the reason the refresh and edit alerts give.
    const struct
    {
        QString url;
        QString message;
        const char* picture;
    } refused[] = {
        {"http://", "Invalid URL format", "add-invalid-format"},
        {serve("/page.html", "<html></html>"), "The playlist is malformed: Not a valid M3U playlist",
         "add-not-a-playlist"},
        {address("/missing.m3u"), "The server answered 404: Not found", "add-missing"},
        {test::closedPortAddress() + "/list.m3u", "Cannot connect to the server", "add-refused"},
        {serve("/header.m3u", "#EXTM3U\n"), "The playlist holds no channels", "add-no-channels"},
    };
    for (const auto& [url, message, picture] : refused) {
        clearField();
        type(url);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return form->validationStatus() == Status::invalid; })) << picture;
        EXPECT_EQ(text("validationMessage"), message) << picture;
        EXPECT_FALSE(readProperty(item("addButton"), "enabled").toBool());
        grab(picture);
    }

    // The URL first and the name after it: the name completes the form and starts the check.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("nameField"));
    clearField();
    key(Qt::Key_Down);
    clearField();
    type(serve("/good.m3u", playlistOf({"A", "B"})));
    key(Qt::Key_Return);
    EXPECT_EQ(form->validationStatus(), Status::none);
    EXPECT_TRUE(shown("statusRow"));
    grab("add-blank");
    key(Qt::Key_Up);
    type("Mine");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->validationStatus() == Status::valid; }));

    // Down past the address and "paste" to "add": stored, the callback once, the sheet closes.
    QSignalSpy added(sheet.get(), SIGNAL(dataSourceAdded()));
    QSignalSpy closed(sheet.get(), SIGNAL(closeRequested()));
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    ASSERT_TRUE(focusedIn("addActions"));
    ASSERT_TRUE(focusedIn("addButton"));
    EXPECT_TRUE(ringShown());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
    EXPECT_EQ(added.size(), 1);
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
    EXPECT_EQ(stored("url", "Mine").toString(), address("/good.m3u"));
}

TEST_F(DataSourceSheetsTest, TheAddFormRefusesADuplicateAndKeepsTheFields)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Mine", "/good.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(show("AddDataSourceView.qml"));
    auto* form = model<AddDataSourceViewModel>();
    type("Again");
    key(Qt::Key_Down);
    type(address("/good.m3u"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->canAddDataSource(); }));
    keys({Qt::Key_Down, Qt::Key_Down});
    ASSERT_TRUE(focusedIn("addButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("alertOkButton"));
    EXPECT_EQ(text("alertTitle"), "The source already exists");
    grab("add-duplicate");
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !form->showingAlert(); }));
    EXPECT_TRUE(focusedIn("addButton"));
    EXPECT_EQ(readProperty(item("nameField"), "text").toString(), "Again");
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), address("/good.m3u"));
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
}

TEST_F(DataSourceSheetsTest, TheAddFormIsWalkedInTheOrderItIsLaidOut)
{
    ASSERT_NO_FATAL_FAILURE(show("AddDataSourceView.qml"));
    auto* form = model<AddDataSourceViewModel>();
    QSignalSpy closed(sheet.get(), SIGNAL(closeRequested()));
    // Where the focused control lies in the body, however far the body has scrolled.
    const auto top = [&] {
        QQuickItem* focused = window.activeFocusItem();
        auto* body = readProperty(item("sheetBody"), "contentItem").value<QQuickItem*>();
        return focused && body ? focused->mapToItem(body, QPointF(0, 0)).y() : -1.0;
    };
    // Each Down reaches the next control below; nothing below the last or above the first
    // lets the focus leave the sheet. "add" cannot be pressed yet: the row is entered on "cancel".
    const char* const order[] = {"nameField", "urlField", "pasteButton", "cancelButton", "presetToggle"};
    ASSERT_TRUE(focusedIn("nameField"));
    double above = top();
    for (const char* next : {order[1], order[2], order[3], order[4]}) {
        key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn(next)) << next;
        EXPECT_GT(top(), above) << next;
        above = top();
    }
    key(Qt::Key_Down);
    EXPECT_TRUE(focusedIn("presetToggle"));
    for (int at = 3; at >= 0; --at) {
        key(Qt::Key_Up);
        ASSERT_TRUE(focusedIn(order[at])) << order[at];
    }
    key(Qt::Key_Up);
    EXPECT_TRUE(focusedIn("nameField"));
    EXPECT_EQ(closed.size(), 0);

    // A name, then Down: what is typed next is the address.
    type("Mine");
    key(Qt::Key_Down);
    type(serve("/good.m3u", playlistOf({"A"})));
    EXPECT_EQ(form->url(), address("/good.m3u"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->canAddDataSource(); }));
    grab("add-actions");
    // From the address: "paste", then the action row on "add"; Left and Right walk the row.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("pasteButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("addButton"));
    EXPECT_TRUE(ringShown());
    key(Qt::Key_Left);
    ASSERT_TRUE(focusedIn("cancelButton"));
    key(Qt::Key_Left);
    ASSERT_TRUE(focusedIn("cancelButton"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("addButton"));
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("pasteButton"));

    // "cancel" and Back close the sheet.
    keys({Qt::Key_Down, Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(closed.size(), 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 2);
    EXPECT_EQ(probe().count("IPTVDataSource"), 0);
}

// A sheet closed while its playlist downloads: the work goes on, and its outcome reaches the
// live page, which reads the lists again and shows it once.
TEST_F(DataSourceSheetsTest, WorkThatEndsAfterItsSheetClosedReachesTheLivePage)
{
    LiveTVViewModel live(service, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_NO_FATAL_FAILURE(showLivePage(live, "empty"));
    const auto alertShownOnce = [&](const QString& title, const QString& message) {
        EXPECT_TRUE(waitUntil([&] { return live.showingAlert(); }));
        EXPECT_EQ(live.alertTitle(), title);
        EXPECT_EQ(live.alertMessage(), message);
        EXPECT_TRUE(focusedIn("alertOkButton"));
        key(Qt::Key_Return);
        EXPECT_FALSE(live.showingAlert());
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_FALSE(live.showingAlert());
    };

    // Added from the add sheet, which Back closes while the playlist downloads.
    live.showAddDataSource();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("nameField"); }));
    type("Mine");
    key(Qt::Key_Down);
    type(serve("/mine.m3u", playlistOf({"A|News", "B|News"})));
    key(Qt::Key_Return);
    auto* form = qobject_cast<AddDataSourceViewModel*>(
        readProperty(item("addDataSourceView"), "model").value<QObject*>());
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitUntil([&] { return form->canAddDataSource(); }));
    HeldAnswer adding(Response::make(200, playlistOf({"A|News", "B|News"}), "audio/x-mpegurl"));
    server.on("GET", "/mine.m3u", adding.handler());
    server.clearRequests();
    keys({Qt::Key_Down, Qt::Key_Down});
    ASSERT_TRUE(focusedIn("addButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !item("addDataSourceView"); }));
    adding.release();
    alertShownOnce("Added", "Source Mine added");
    ASSERT_TRUE(waitUntil([&] { return live.channels().size() == 2; }));
    EXPECT_EQ(live.dataSourceCount(), 1);
    EXPECT_EQ(storedChannelsOf("Mine"), 2);
    grab("live-after-late-add");

    // Refreshed from the management sheet, which Back closes while the playlist downloads.
    live.showManageDataSources();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("refreshButton"); }));
    HeldAnswer refreshing(Response::make(200, playlistOf({"A|News", "B|News", "C|Kids"}), "audio/x-mpegurl"));
    server.on("GET", "/mine.m3u", refreshing.handler());
    server.clearRequests();
    key(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !item("manageDataSourcesView"); }));
    refreshing.release();
    alertShownOnce("Refreshed", "Source Mine has been updated");
    ASSERT_TRUE(waitUntil([&] { return live.channels().size() == 3; }));

    // A failure comes the same way, and changes nothing.
    live.showManageDataSources();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("refreshButton"); }));
    HeldAnswer failing(Response::make(404, "gone"));
    server.on("GET", "/mine.m3u", failing.handler());
    server.clearRequests();
    key(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !item("manageDataSourcesView"); }));
    failing.release();
    alertShownOnce("Network error", "The server answered 404: Not found");
    EXPECT_EQ(storedChannelsOf("Mine"), 3);
    sheet.reset();
}

// An outcome the live page shows over a sheet still open: after "ok" the remote is on that
// sheet, which shows the new counts; Back closes it and the remote goes back to what opened
// it. Two ways to meet it: a refresh that ends after its sheet closed, while the sheet is
// open again; and the page's refresh of every source, ending while the sheet is open.
TEST_F(DataSourceSheetsTest, AnAlertOverAnOpenSheetGivesTheRemoteBackToIt)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Mine", "/mine.m3u", {"A|News", "B|News"}));
    LiveTVViewModel live(service, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_NO_FATAL_FAILURE(showLivePage(live, "grid"));
    ASSERT_TRUE(focusedIn("channelCard"));
    // The open sheet's summary once its list is read.
    const auto sheetSays = [&](const QString& summary) {
        return waitUntil([&] { return item("manageDataSourcesView") && text("statusText") == summary; });
    };
    const auto okThenBack = [&](const char* picture) {
        ASSERT_TRUE(waitUntil([&] { return focusedIn("alertOkButton"); }));
        grab(picture);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !live.showingAlert(); }));
        EXPECT_TRUE(waitUntil([&] { return focusedIn("manageDataSourcesView"); }));
        EXPECT_TRUE(focusedIn("refreshButton"));
        // The remote moves in the sheet, and Back closes it.
        key(Qt::Key_Right);
        EXPECT_TRUE(focusedIn("editButton"));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !item("manageDataSourcesView"); }));
    };

    // (a) "refresh" on a slow source, Back, the sheet again: the outcome comes over it.
    HeldAnswer first(Response::make(200, playlistOf({"A|News", "B|News", "C|Kids"}), "audio/x-mpegurl"));
    server.on("GET", "/mine.m3u", first.handler());
    server.clearRequests();
    live.showManageDataSources();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("refreshButton"); }));
    key(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !item("manageDataSourcesView"); }));
    ASSERT_TRUE(waitUntil([&] { return focusedIn("channelCard"); }));
    live.showManageDataSources();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("refreshButton"); }));
    ASSERT_TRUE(sheetSays("Sources: 1, channels: 2"));
    first.release();
    ASSERT_NO_FATAL_FAILURE(okThenBack("live-outcome-over-sheet"));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("channelCard"); }));
    ASSERT_TRUE(waitUntil([&] { return live.channels().size() == 3; }));
    // The sheet opened again shows the new counts.
    live.showManageDataSources();
    ASSERT_TRUE(sheetSays("Sources: 1, channels: 3"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedIn("channelCard"); }));

    // (b) The page menu's "refresh", then the menu's "manage sources": the refresh ends over
    // the sheet, which reads the sources again.
    HeldAnswer all(
        Response::make(200, playlistOf({"A|News", "B|News", "C|Kids", "D|Kids"}), "audio/x-mpegurl"));
    server.on("GET", "/mine.m3u", all.handler());
    server.clearRequests();
    keys({Qt::Key_Up, Qt::Key_Up});
    ASSERT_TRUE(focusedIn("moreButton"));
    const auto menuEntry = [&](const char* name) {
        key(Qt::Key_Return);
        QQuickItem* entry = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            entry = item(name);
            return entry && entry->isVisible();
        }));
        for (int step = 0; entry && step < 4 && !readProperty(entry, "highlighted").toBool(); ++step)
            key(Qt::Key_Down);
        EXPECT_TRUE(entry && readProperty(entry, "highlighted").toBool()) << name;
        key(Qt::Key_Return);
    };
    menuEntry("refreshEntry");
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return focusedIn("moreButton"); }));
    menuEntry("manageSourcesEntry");
    ASSERT_TRUE(waitUntil([&] { return focusedIn("refreshButton"); }));
    ASSERT_TRUE(sheetSays("Sources: 1, channels: 3"));
    all.release();
    ASSERT_TRUE(waitUntil([&] { return live.showingAlert(); }));
    EXPECT_EQ(live.alertTitle(), "Refresh Complete");
    EXPECT_TRUE(sheetSays("Sources: 1, channels: 4"));
    ASSERT_NO_FATAL_FAILURE(okThenBack("live-refresh-all-over-sheet"));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("moreButton"); }));
    keys({Qt::Key_Down, Qt::Key_Down});
    EXPECT_TRUE(focusedIn("channelCard"));
    sheet.reset();
}

// While a sheet, question or alert of the live page is open, the arrows move only within it:
// from each control at its edges, an arrow with nothing that way does nothing, and never
// reaches what holds the page (the tab stack, which would give the remote to the tab bar with
// the layer still open).
TEST_F(DataSourceSheetsTest, ArrowsNeverLeaveAnOpenLayerOfTheLivePage)
{
    LiveTVViewModel live(service, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_NO_FATAL_FAILURE(showLivePage(live, "empty"));
    test::StandInTabStack stack(window);
    stack.hold(sheet.get());
    ASSERT_TRUE(focusedIn("emptyAddButton"));

    const auto openManagement = [&] {
        live.showManageDataSources();
        ASSERT_TRUE(waitUntil([&] { return shown("manageDataSourcesView"); }));
        ASSERT_TRUE(focusedIn("manageDataSourcesView"));
    };
    // From the management sheet over one stored source, a button of its row.
    const auto pressInRow = [&](const char* button) {
        ASSERT_NO_FATAL_FAILURE(openManagement());
        ASSERT_TRUE(focusedIn("refreshButton"));
        item(button)->forceActiveFocus();
        key(Qt::Key_Return);
    };
    // A menu's entries are not the page's items: the menu shows them above everything.
    const auto layerItem = [&](const char* name) {
        QObject* menu = sheet->findChild<QObject*>(QString::fromLatin1(name));
        return menu && !qobject_cast<QQuickItem*>(menu)
                   ? readProperty(menu, "contentItem").value<QQuickItem*>()
                   : item(name);
    };
    const auto pressOnPage = [&](const char* button) {
        ASSERT_TRUE(
            waitUntil([&] { return readProperty(sheet.get(), "contentState").toString() == "grid"; }));
        item(button)->forceActiveFocus();
        key(Qt::Key_Return);
    };
    const test::ArrowLayer layers[] = {
        {"manageDataSourcesView", openManagement, {"reloadButton", "doneButton", "emptyAddButton"}},
        {"addDataSourceView",
         [&] { live.showAddDataSource(); },
         {"nameField", "cancelButton", "presetToggle"}},
        {"manageDataSourcesView",
         [&] {
             ASSERT_NO_FATAL_FAILURE(addSource("Mine", "/mine.m3u", {"A|News", "B|News"}));
             ASSERT_NO_FATAL_FAILURE(openManagement());
             ASSERT_TRUE(focusedIn("refreshButton"));
         },
         {"reloadButton", "doneButton", "refreshButton", "enabledSwitch"}},
        {"editDataSourceView",
         [&] { pressInRow("editButton"); },
         {"cancelButton", "saveButton", "nameField", "urlField"}},
        {"deleteDialog", [&] { pressInRow("deleteButton"); }, {"confirmButton", "cancelButton"}},
        {"alert", [&] { live.startRefresh(); }, {"alertOkButton"}},
        {"pageMenu", [&] { pressOnPage("moreButton"); }, {"addSourceEntry", "refreshEntry"}},
        {"categoryMenu", [&] { pressOnPage("categoryButton"); }, {"categoryEntry0", "categoryEntry1"}},
    };
    for (const auto& each : layers) {
        SCOPED_TRACE(each.layer);
        ASSERT_NO_FATAL_FAILURE(each.open());
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* layer = layerItem(each.layer);
            return layer && layer->hasActiveFocus();
        }));
        const QStringList out = test::arrowsOutOf(window, layerItem(each.layer), each.edges);
        EXPECT_TRUE(out.isEmpty()) << out.join("; ").toStdString();
        // Back closes a menu; the page closes its other layers; the remote is the page's again.
        key(Qt::Key_Escape);
        live.dismissAlert();
        live.hideAddDataSource();
        live.hideManageDataSources();
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem* layer = layerItem(each.layer);
            return !layer || !layer->hasActiveFocus();
        }));
        EXPECT_TRUE(focusedIn("liveTVPage"));
    }
    // The remote's Back closes the menus as Escape does (the sheets take both keys themselves).
    for (const auto& each : layers) {
        if (!QByteArray(each.layer).endsWith("Menu"))
            continue;
        SCOPED_TRACE(each.layer);
        ASSERT_NO_FATAL_FAILURE(each.open());
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* layer = layerItem(each.layer);
            return layer && layer->hasActiveFocus();
        }));
        key(Qt::Key_Back);
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem* layer = layerItem(each.layer);
            return !layer || !layer->hasActiveFocus();
        }));
        EXPECT_TRUE(focusedIn("liveTVPage"));
    }
}

// The buttons that end the sheet show whole, within the panel's padding, from the moment it
// opens and with the check's outcome beside "paste": on the whole stage (the tabs in the
// sidebar) and on a page under the tab bar, which takes the overscan's 60 and its own 100 of
// the stage's 1080.
TEST_F(DataSourceSheetsTest, TheAddSheetShowsItsButtonsWhole)
{
    const auto expectButtonsWhole = [&] {
        QQuickItem* body = item("sheetBody");
        ASSERT_TRUE(body);
        for (const char* name : {"cancelButton", "addButton"}) {
            QQuickItem* button = item(name);
            ASSERT_TRUE(button) << name;
            const QRectF shown = button->mapRectToItem(body, button->boundingRect());
            EXPECT_GE(shown.top(), 0) << name;
            EXPECT_LE(shown.bottom(), body->height()) << name;
            EXPECT_GE(shown.left(), 0) << name;
            EXPECT_LE(shown.right(), body->width()) << name;
        }
    };
    for (const int height : {1080, 920}) {
        SCOPED_TRACE(height);
        ASSERT_NO_FATAL_FAILURE(show("AddDataSourceView.qml", height));
        ASSERT_TRUE(focusedIn("nameField"));
        expectButtonsWhole();
        grab(height == 1080 ? "add-opened" : "add-opened-under-tab-bar");

        type("Mine");
        key(Qt::Key_Down);
        type(serve("/fits.m3u", playlistOf({"A"})));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return model<AddDataSourceViewModel>()->canAddDataSource(); }));
        expectButtonsWhole();
        if (height == 920)
            grab("add-valid-under-tab-bar");
        sheet.reset();
    }
}

TEST_F(DataSourceSheetsTest, PresetAndPasteFillTheAddress)
{
    ASSERT_NO_FATAL_FAILURE(show("AddDataSourceView.qml"));
    auto* form = model<AddDataSourceViewModel>();
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    ASSERT_TRUE(focusedIn("presetToggle"));
    EXPECT_FALSE(shown("presetList"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("presetList"), "opacity").toDouble() == 1.0; }));
    EXPECT_EQ(readProperty(item("presetChevron"), "name").toString(), "chevron.up");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("presetEntry0"));
    grab("add-presets");
    key(Qt::Key_Return);
    EXPECT_EQ(readProperty(item("nameField"), "text").toString(), form->name());
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), AddDataSourceViewModel::exampleUrl);
    // One check, refused at once: the example host is no address of this machine.
    EXPECT_TRUE(shown("presetList"));
    ASSERT_TRUE(waitUntil([&] { return !form->isValidating(); }));
    EXPECT_EQ(form->validationStatus(), Status::invalid);

    // Paste: the clipboard's text, completed and checked.
    const QString copied = serve("/copied.m3u", playlistOf({"A"}));
    QGuiApplication::clipboard()->setText("  " + copied.mid(int(qstrlen("http://"))) + "\n");
    keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
    ASSERT_TRUE(focusedIn("pasteButton"));
    key(Qt::Key_Return);
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), copied);
    ASSERT_TRUE(waitUntil([&] { return form->validationStatus() == Status::valid; }));
}

TEST_F(DataSourceSheetsTest, AnEmptyListOffersTheAddSheet)
{
    ASSERT_NO_FATAL_FAILURE(show("ManageDataSourcesView.qml"));
    auto* manager = model<DataSourceManagementViewModel>();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(waitUntil([&] { return !manager->isLoading(); }));
    EXPECT_EQ(readProperty(sheet.get(), "contentState").toString(), "empty");
    ASSERT_TRUE(focusedIn("emptyAddButton"));
    EXPECT_TRUE(ringShown());
    EXPECT_EQ(text("statusText"), "No sources");
    grab("manage-empty");

    QSignalSpy changed(sheet.get(), SIGNAL(dataSourcesChanged()));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("addDataSourceView"));
    type("Mine");
    key(Qt::Key_Down);
    type(serve("/good.m3u", playlistOf({"A|News", "B|News", "C|Kids"})));
    key(Qt::Key_Return);
    auto* form = qobject_cast<AddDataSourceViewModel*>(
        readProperty(item("addDataSourceView"), "model").value<QObject*>());
    ASSERT_TRUE(waitUntil([&] { return form->canAddDataSource(); }));
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    ASSERT_TRUE(waitUntil([&] { return readProperty(sheet.get(), "contentState").toString() == "list"; }));
    EXPECT_FALSE(item("addDataSourceView"));
    EXPECT_EQ(changed.size(), 1);
    // The button that opened the sheet is gone: the new row takes the focus.
    ASSERT_TRUE(focusedIn("refreshButton"));
    EXPECT_EQ(text("statusText"), "Sources: 1, channels: 3");
}

TEST_F(DataSourceSheetsTest, KeysWalkTheRowsAndTheirDetails)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A|Cartoons", "B|Cartoons", "C|Learning"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"D|News", "E"}));
    ASSERT_NO_FATAL_FAILURE(
        addSource("Sport", "/sport/" + QByteArray(120, 'x') + "/very/long/address/playlist.m3u", {}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(focusedIn("refreshButton"));
    EXPECT_TRUE(ringShown());
    grab("manage-list");

    // Along the first row to "details", which opens its block.
    keys({Qt::Key_Right, Qt::Key_Right});
    ASSERT_TRUE(focusedIn("detailsButton"));
    key(Qt::Key_Return);
    QQuickItem* details = inRow(0, "detailsBlock");
    ASSERT_TRUE(details && details->isVisible());
    EXPECT_EQ(readProperty(test::findItem(inRow(0, "channelCountDetail"), "detailValue"), "text").toString(),
              "3");
    EXPECT_EQ(readProperty(test::findItem(inRow(0, "categoryCountDetail"), "detailValue"), "text").toString(),
              "2");
    EXPECT_EQ(readProperty(inRow(0, "categoryChips"), "count").toInt(), 2);
    grab("manage-details");

    // Down keeps the column; the last row has no categories to show.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("detailsButton"));
    key(Qt::Key_Return);
    EXPECT_EQ(readProperty(test::findItem(inRow(2, "categoryCountDetail"), "detailValue"), "text").toString(),
              "0");
    EXPECT_FALSE(inRow(2, "categoryBlock")->isVisible());
    EXPECT_EQ(readProperty(inRow(2, "sourceUrl"), "elide").toInt(), int(Qt::ElideMiddle));
    EXPECT_EQ(readProperty(inRow(2, "channelCountText"), "text").toString(), "Channels: 0");

    // Up past the first row reaches the toolbar, Down comes back.
    keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
    ASSERT_TRUE(focusedIn("manageToolbar"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("sourceList"));

    // The switch of the second row, while the playlist is held back: the row is busy.
    keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
    ASSERT_TRUE(focusedIn("enabledSwitch"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return manager->showingAlert(); }));
    EXPECT_EQ(manager->alertTitle(), "Disabled");
    ASSERT_TRUE(focusedIn("alertOkButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("enabledSwitch"));
    EXPECT_EQ(readProperty(inRow(1, "stateBadge"), "color").value<QColor>().alphaF() < 1, true);
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 0);
    grab("manage-disabled");

    HeldAnswer held(Response::make(200, playlistOf({"D|News"}), "audio/x-mpegurl"));
    server.on("GET", "/news.m3u", held.handler());
    key(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(manager->sourceModel()->isToggling(manager->dataSources()[1]->id));
    // A busy switch takes no second press.
    key(Qt::Key_Return);
    held.release();
    ASSERT_TRUE(waitUntil([&] { return manager->showingAlert(); }));
    EXPECT_EQ(manager->alertTitle(), "Enabled");
    key(Qt::Key_Return);
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 1);
    EXPECT_EQ(storedChannelsOf("News"), 1);

    // "refresh" on a row, held back: the header shows the progress once, and the spinner.
    HeldAnswer again(Response::make(200, playlistOf({"D|News", "F|News"}), "audio/x-mpegurl"));
    server.on("GET", "/news.m3u", again.handler());
    keys({Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    ASSERT_TRUE(focusedIn("refreshButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return manager->isLoading(); }));
    EXPECT_EQ(text("statusText"), "Refreshing News...");
    EXPECT_FALSE(item("statusMessage"));
    EXPECT_TRUE(shown("statusSpinner"));
    grab("manage-loading");
    again.release();
    ASSERT_TRUE(focusedIn("alertOkButton"));
    EXPECT_EQ(text("alertTitle"), "Refreshed");
    key(Qt::Key_Escape);
    ASSERT_TRUE(focusedIn("refreshButton"));
    EXPECT_EQ(storedChannelsOf("News"), 2);

    // Back closes the sheet.
    QSignalSpy closed(sheet.get(), SIGNAL(closeRequested()));
    key(Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(DataSourceSheetsTest, TheFocusedActionStaysInViewWhileTheHeaderShowsProgress)
{
    // More rows than the list's window holds: the last one is scrolled to its lower edge.
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A|Cartoons"}));
    ASSERT_NO_FATAL_FAILURE(addSource("Music", "/music.m3u", {"B|Music"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"D|News"}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    // The focused action, ring and growth included, lies inside the list's window.
    const auto inView = [&] {
        QQuickItem* focused = window.activeFocusItem();
        QQuickItem* list = item("sourceList");
        if (!focused || !list)
            return false;
        const QRectF shown = focused->mapRectToItem(list, focused->boundingRect());
        return shown.top() >= 0 && shown.bottom() <= list->height();
    };
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    ASSERT_TRUE(focusedIn("sourceList"));
    ASSERT_EQ(readProperty(item("sourceList"), "currentIndex").toInt(), 2);
    ASSERT_TRUE(waitUntil(inView));

    // The header's progress while the last row refreshes; the row's action must not slip
    // under the list's lower edge.
    HeldAnswer held(Response::make(200, playlistOf({"D|News"}), "audio/x-mpegurl"));
    server.on("GET", "/news.m3u", held.handler());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return manager->isLoading(); }));
    EXPECT_EQ(text("statusText"), "Refreshing News...");
    EXPECT_TRUE(waitUntil(inView));
    grab("manage-loading-last-row");
    held.release();
    ASSERT_TRUE(focusedIn("alertOkButton"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil(inView));
}

// While a sheet's work runs, its button goes grey: the remote waits on "cancel", its ring
// seen, beside a line that says what is under way.
TEST_F(DataSourceSheetsTest, ABusySheetKeepsTheRemoteOnCancelAndSaysWhatItDoes)
{
    const auto expectWaitingOnCancel = [&](const char* line, const QString& says) {
        EXPECT_TRUE(focusedIn("cancelButton"));
        EXPECT_EQ(test::focusNotSeen(window), "");
        EXPECT_EQ(text(line), says);
        EXPECT_EQ(test::notInView(window, item(line)), "");
    };

    // The add sheet while the list it adds downloads.
    ASSERT_NO_FATAL_FAILURE(show("AddDataSourceView.qml"));
    auto* form = model<AddDataSourceViewModel>();
    type("Mine");
    key(Qt::Key_Down);
    type(serve("/mine.m3u", playlistOf({"A"})));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return form->canAddDataSource(); }));
    HeldAnswer adding(Response::make(200, playlistOf({"A"}), "audio/x-mpegurl"));
    server.on("GET", "/mine.m3u", adding.handler());
    server.clearRequests();
    keys({Qt::Key_Down, Qt::Key_Down});
    ASSERT_TRUE(focusedIn("addButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    expectWaitingOnCancel("validationMessage", "Adding source...");
    grab("add-adding");
    adding.release();
    ASSERT_TRUE(waitUntil([&] { return !form->isAdding(); }));

    // The edit sheet while the new address downloads.
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    HeldAnswer moving(Response::make(200, playlistOf({"B"}), "audio/x-mpegurl"));
    ASSERT_NO_FATAL_FAILURE(repointFirst(moving));
    expectWaitingOnCancel("savingText", "Saving…");
    grab("manage-edit-saving");
    moving.release();
    ASSERT_TRUE(focusedIn("alertOkButton"));
    key(Qt::Key_Return);
    EXPECT_TRUE(focusedIn("editButton"));
}

TEST_F(DataSourceSheetsTest, EditsAreSavedOrLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("Sport", "/sport.m3u", {"B"}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(focusedIn("refreshButton"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("editButton"));

    // Opened and left with Back: the name emptied changes nothing stored.
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("editDataSourceView"));
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), address("/news.m3u"));
    EXPECT_EQ(text("validationText"), "Input is valid");
    grab("manage-edit-valid");
    clearField();
    EXPECT_EQ(text("validationText"), "A name for the source");
    EXPECT_FALSE(readProperty(item("saveButton"), "enabled").toBool());
    key(Qt::Key_Down);
    clearField();
    type(address("/sport.m3u"));
    EXPECT_EQ(text("validationText"), "A name for the source");
    key(Qt::Key_Up);
    type("News");
    EXPECT_EQ(text("validationText"), "A source with this URL already exists");
    grab("manage-edit-invalid");
    key(Qt::Key_Escape);
    ASSERT_TRUE(focusedIn("editButton"));
    EXPECT_FALSE(manager->showingEditSheet());
    EXPECT_EQ(stored("url", "News").toString(), address("/news.m3u"));

    // Renamed and saved from the toolbar.
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("nameField"));
    type(" Extra");
    keys({Qt::Key_Up, Qt::Key_Right});
    ASSERT_TRUE(focusedIn("saveButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("alertOkButton"));
    EXPECT_EQ(text("alertTitle"), "Saved");
    EXPECT_FALSE(item("editDataSourceView"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("editButton"));
    EXPECT_EQ(probe().count("IPTVDataSource"), 2);
    EXPECT_EQ(stored("url", "News Extra").toString(), address("/news.m3u"));

    // Pointed at an address that does not answer: the alert over the sheet, then the sheet
    // again with what was typed.
    goneAt("/moved.m3u");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("nameField"));
    key(Qt::Key_Down);
    clearField();
    type(address("/moved.m3u"));
    keys({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return});
    ASSERT_TRUE(focusedIn("alertOkButton"));
    grab("manage-edit-failed");
    key(Qt::Key_Escape);
    ASSERT_TRUE(focusedIn("editDataSourceView"));
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), address("/moved.m3u"));
    EXPECT_EQ(stored("url", "News Extra").toString(), address("/news.m3u"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(focusedIn("editButton"));
}

// While one source's new address downloads, its row takes no refresh and no switch; an
// edit of another source opened meanwhile is not closed by the first one's success.
TEST_F(DataSourceSheetsTest, AnEditRunsAloneAndClosesOnlyItsOwnSheet)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"B"}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    HeldAnswer moved(Response::make(200, playlistOf({"C", "D"}), "audio/x-mpegurl"));
    // Kids pointed at a slow address, saved, and left with Back while it downloads.
    ASSERT_NO_FATAL_FAILURE(repointFirstAndLeave(moved));

    // Its refresh and its switch do nothing meanwhile.
    key(Qt::Key_Left);
    ASSERT_TRUE(focusedIn("refreshButton"));
    key(Qt::Key_Return);
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    ASSERT_TRUE(focusedIn("enabledSwitch"));
    key(Qt::Key_Return);
    grab("manage-edit-running");
    EXPECT_TRUE(server.requestsTo("/kids.m3u").isEmpty());
    EXPECT_FALSE(manager->isLoading());
    EXPECT_FALSE(manager->sourceModel()->isToggling(manager->dataSources()[0]->id));

    // News's edit sheet, a name typed: Kids's success leaves it open with what was typed.
    keys({Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    ASSERT_TRUE(focusedIn("editButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("nameField"));
    type(" Extra");
    moved.release();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("alertOkButton"); }));
    EXPECT_EQ(text("alertMessage"), "Source Kids has been updated");
    grab("manage-edit-other-saved");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedIn("editDataSourceView"); }));
    EXPECT_EQ(readProperty(item("nameField"), "text").toString(), "News Extra");
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), address("/news.m3u"));
    EXPECT_EQ(stored("url", "Kids").toString(), address("/moved.m3u"));
    EXPECT_EQ(storedChannelsOf("Kids"), 2);
    key(Qt::Key_Escape);
    ASSERT_TRUE(focusedIn("editButton"));
    EXPECT_EQ(stored("name", "News").toString(), "News");
}

// An edit sheet opened again while the source's new address downloads starts from the
// stored address; once the edit lands it shows the new one, so saving keeps it.
TEST_F(DataSourceSheetsTest, AnEditSheetOpenedAgainFollowsTheEditThatLands)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A"}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    HeldAnswer moved(Response::make(200, playlistOf({"C", "D"}), "audio/x-mpegurl"));
    ASSERT_NO_FATAL_FAILURE(repointFirstAndLeave(moved));

    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("nameField"));
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), address("/kids.m3u"));
    moved.release();
    ASSERT_TRUE(waitUntil([&] { return focusedIn("alertOkButton"); }));
    EXPECT_EQ(text("alertMessage"), "Source Kids has been updated");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedIn("editDataSourceView"); }));
    EXPECT_EQ(readProperty(item("urlField"), "text").toString(), address("/moved.m3u"));
    EXPECT_EQ(readProperty(item("nameField"), "text").toString(), "Kids");
    grab("manage-edit-followed");

    // Saved as shown: the source stays at its new address with its channels.
    keys({Qt::Key_Up, Qt::Key_Right});
    ASSERT_TRUE(focusedIn("saveButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedIn("alertOkButton"); }));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedIn("editButton"); }));
    EXPECT_EQ(stored("url", "Kids").toString(), address("/moved.m3u"));
    EXPECT_EQ(storedChannelsOf("Kids"), 2);
}

TEST_F(DataSourceSheetsTest, DeletingAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News \"24\" %2", "/news.m3u", {"A", "B"}));
    ASSERT_NO_FATAL_FAILURE(addSource("Sport", "/sport.m3u", {"C"}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    ASSERT_TRUE(focusedIn("deleteButton"));

    // Asked and declined: the question holds the focus on "cancel" and gives it back.
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("deleteDialog"));
    ASSERT_TRUE(focusedIn("cancelButton"));
    EXPECT_EQ(text("dialogMessage"),
              "Delete the source \"News \"24\" %2\"? All of its channels are deleted too.");
    grab("manage-delete-alert");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("deleteButton"));
    EXPECT_EQ(probe().count("IPTVDataSource"), 2);

    // Asked and confirmed.
    QSignalSpy changed(sheet.get(), SIGNAL(dataSourcesChanged()));
    key(Qt::Key_Return);
    keys({Qt::Key_Left, Qt::Key_Return});
    ASSERT_TRUE(focusedIn("alertOkButton"));
    EXPECT_EQ(text("alertMessage"), "Source News \"24\" %2 has been deleted");
    EXPECT_EQ(changed.size(), 1);
    key(Qt::Key_Return);
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
    EXPECT_EQ(probe().count("IPTVChannel"), 1);
    // The row is gone: the focus is on the row now first.
    ASSERT_TRUE(focusedIn("sourceList"));
    EXPECT_EQ(readProperty(inRow(0, "sourceName"), "text").toString(), "Sport");
}

// Each delete takes the row under the remote: the remote lands on an action in view, and,
// once no source is left, on the way to add one, under the line that says so.
TEST_F(DataSourceSheetsTest, DeletingKeepsTheRemoteInView)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("Music", "/music.m3u", {"B"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"C"}));
    auto* manager = showManagement();
    ASSERT_TRUE(manager);
    keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        ASSERT_TRUE(focusedIn("deleteButton"));
        keys({Qt::Key_Return, Qt::Key_Left, Qt::Key_Return});
        ASSERT_TRUE(focusedIn("alertOkButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return probe().count("IPTVDataSource") == left; }));
        EXPECT_TRUE(focusedIn(left ? "sourceList" : "emptyAddButton"));
        EXPECT_EQ(test::focusNotSeen(window), "");
        EXPECT_EQ(test::notInView(window, item(left ? "statusText" : "emptyState")), "");
        if (left) {
            grab("manage-deleted-under-remote");
            const auto onDelete = [&] {
                for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
                    if (at->objectName() == QLatin1String("deleteButton"))
                        return true;
                return false;
            };
            for (int step = 0; step < 4 && !onDelete(); ++step)
                key(Qt::Key_Right);
        }
    }
    grab("manage-deleted-all");
}

} // namespace
