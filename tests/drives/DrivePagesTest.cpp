// The drive pages offscreen, driven by keys: the browser with its header, rows and drive
// menu, the add-drive sheet in its three kinds, the management sheet and its two alerts. The
// browser's object lists through fake providers; the management sheet works on the shared
// drive list as in the app.
#include "DriveListFixture.h"
#include "DrivePageFakes.h"

#include "core/storage/UserDefaults.h"
#include "drives/DriveBrowser.h"
#include "drives/DriveManagementList.h"
#include "drives/WebDAV.h"
#include "settings/AppearancesSettings.h"
#include "settings/OtherSettings.h"
#include "support/ClosedPort.h"
#include "support/FocusProbe.h"
#include "support/PageOnStage.h"
#include "support/ProcessFixture.h"
#include "support/QuickItems.h"
#include "support/RestoredPreferences.h"
#include "support/ScreenGrab.h"
#include "support/StandInTabStack.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace orvane;
using namespace orvane::test;

class DrivePageStage : public DriveListFixture
{
protected:
    void TearDown() override { page.reset(); }

    std::shared_ptr<FakeProvider> addDrive(const QString& remark, QList<ORVXFile> root = {})
    {
        auto drive = std::make_shared<WebDAV>(QStringLiteral("http://127.0.0.1:9/"), "u", "p");
        drive->remark = remark;
        DriveManager::shared().add(drive);
        auto provider = std::make_shared<FakeProvider>();
        provider->folders["/"] = std::move(root);
        providers.insert(drive.get(), provider);
        return provider;
    }

    void show()
    {
        DriveBrowser::Services services;
        services.preferences = &prefs;
        services.launch = [this](const QString& url, const PlayLaunchOptions& options) {
            launched.append(url);
            launchedHeaders = options.headers;
        };
        services.providerFor = [this](const std::shared_ptr<Drive>& drive) {
            return drive ? std::shared_ptr<ORVXFileProvider>(providers.value(drive.get())) : nullptr;
        };
        browser = std::make_unique<DriveBrowser>(services);

        page = test::showPage(window, engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Drives/DrivePage.qml")),
                              {{QStringLiteral("browser"), QVariant::fromValue(browser.get())}});
        ASSERT_TRUE(page);
        // The page hands the focus on to its rows or its header once it has it.
        ASSERT_TRUE(
            waitUntil([&] { return window.activeFocusItem() && window.activeFocusItem() != page.get(); }));
    }

    QObject* menu() const { return page->property("driveMenu").value<QObject*>(); }

    QQuickItem* item(const char* name) const { return findItem(page.get(), QString::fromLatin1(name)); }
    QList<QQuickItem*> items(const char* name) const
    {
        return findItems(page.get(), QString::fromLatin1(name));
    }
    void key(int key) { QTest::keyClick(&window, Qt::Key(key)); }
    void type(const char* text)
    {
        for (const char* at = text; *at; ++at)
            QTest::keyClick(&window, *at);
    }

    bool focusedIn(const char* name) const { return test::focusedIn(window, name); }

    // The focused item shows it: the ring drawn and the item grown a little.
    void expectFocusShown() const
    {
        QQuickItem* focused = window.activeFocusItem();
        ASSERT_TRUE(focused);
        QQuickItem* ring = nullptr;
        for (QQuickItem* at = focused; at && !ring; at = at->parentItem())
            ring = findItem(at, "focusRing");
        ASSERT_TRUE(ring) << focused->objectName().toStdString();
        EXPECT_TRUE(readProperty(ring, "shown").toBool() || readProperty(ring, "visible").toBool());
    }

    int currentRow() const { return readProperty(item("fileList"), "currentIndex").toInt(); }

    void grab(const char* name) { grabScreen(window, QStringLiteral("drive-") + QLatin1String(name)); }

    // The loading test turns the shared loading setting off.
    RestoredPreferences preferences;
    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    QHash<const Drive*, std::shared_ptr<FakeProvider>> providers;
    QStringList launched;
    QMap<QString, QString> launchedHeaders;
    std::unique_ptr<DriveBrowser> browser;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> page;
};

TEST_F(DrivePageStage, WithoutADriveTheHeaderOffersAddAndManage)
{
    show();
    EXPECT_FALSE(item("driveMenuButton")->isVisible());
    ASSERT_TRUE(item("switchDrivePlaceholder")->isVisible());
    EXPECT_EQ(readProperty(item("switchDrivePlaceholder"), "text").toString(),
              QCoreApplication::translate("Orvane", "切换网盘"));
    EXPECT_EQ(readProperty(item("fileList"), "count").toInt(), 0);
    // With nothing to list the remote lands on "add".
    ASSERT_TRUE(focusedIn("addDriveButton"));
    expectFocusShown();
    grab("none");

    // The placeholder does nothing; Down has nowhere to go; Up reaches the toolbar.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("switchDrivePlaceholder"));
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("switchDrivePlaceholder"));
    EXPECT_FALSE(browser->showingAddSiteSheet() || browser->showingDriveManagement());
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("refreshButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("switchDrivePlaceholder"));

    // The management sheet's empty state.
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("driveManagementPage"));
    EXPECT_TRUE(item("emptyState")->isVisible());
    grab("management-empty");
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !browser->showingDriveManagement(); }));
    ASSERT_TRUE(focusedIn("manageButton"));
}

TEST_F(DrivePageStage, KeysWalkTheRowsHeaderToolbarAndDriveMenu)
{
    const std::shared_ptr<FakeProvider> first =
        addDrive("Home share", {entry("Films", "/Films", ORVXFileType::Directory),
                                entry("clip.mkv", "/clip.mkv", ORVXFileType::File, 734003200)});
    first->folders["/Films"] = {entry("..", "/", ORVXFileType::Link, -1),
                                entry("film.mp4", "/Films/film.mp4", ORVXFileType::File, 2048)};
    first->linkAnswer = "http://127.0.0.1:9/Films/film.mp4";
    first->headers = {{"Authorization", "Basic dTpw"}};
    const std::shared_ptr<FakeProvider> second =
        addDrive("Office", {entry("Report.mkv", "/Report.mkv", ORVXFileType::File, 10)});
    DriveManager::shared().select(DriveManager::shared().drives().first());
    show();

    ASSERT_TRUE(focusedIn("fileRow"));
    EXPECT_EQ(readProperty(item("driveMenuButton"), "text").toString(), "Home share");
    // A folder shows no size.
    EXPECT_EQ(readProperty(item("fileSize"), "text").toString(), "");
    expectFocusShown();
    grab("listing");

    key(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 1);
    key(Qt::Key_Down); // the last row: nowhere further
    EXPECT_EQ(currentRow(), 1);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("addDriveButton"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("driveMenuButton"));
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("refreshButton"));
    // The header remembers where the remote was.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("driveMenuButton"));

    // The drive menu: Down to the second drive, Enter switches; the focus comes back.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return menu()->property("opened").toBool(); }));
    grab("menu");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return browser->currentRemark() == "Office"; }));
    ASSERT_TRUE(focusedIn("driveMenuButton"));
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == 1; }));

    // Back to the first drive with Escape, and the remote's Back, closing the menu on the way.
    for (const Qt::Key back : {Qt::Key_Escape, Qt::Key_Back}) {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return menu()->property("opened").toBool(); }));
        key(back);
        ASSERT_TRUE(waitUntil([&] { return !menu()->property("visible").toBool(); }));
        ASSERT_TRUE(focusedIn("driveMenuButton"));
    }
    browser->switchDriveAt(0);
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == 2; }));

    // Into a folder, a file played, and back by "..".
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("fileRow"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return browser->path() == "/Films"; }));
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileName"), "text").toString() == ".."; }));
    ASSERT_TRUE(focusedIn("fileRow"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !launched.isEmpty(); }));
    EXPECT_EQ(launched, QStringList{"http://127.0.0.1:9/Films/film.mp4"});
    EXPECT_EQ(launchedHeaders.value("Authorization"), "Basic dTpw");
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return browser->path() == "/"; }));
    ASSERT_TRUE(focusedIn("fileRow"));
}

// This build has no OneDrive application id (as every test build): the sheet offers WebDAV
// and Alist, and opens on WebDAV with its fields.
TEST_F(DrivePageStage, TheAddSheetInTheKindsTheBuildOffers)
{
    addDrive("Home", {entry("Films", "/Films", ORVXFileType::Directory)});
    show();
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("addDriveButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("addDriveDialog"));
    ASSERT_TRUE(focusedIn("typeButtonWebDAV"));
    EXPECT_TRUE(items("typeButtonOneDrive").isEmpty());
    ASSERT_TRUE(item("serverField")->isVisible());
    EXPECT_TRUE(readProperty(item("serverField"), "placeholder").toString().endsWith("/webdav"));
    expectFocusShown();
    grab("add-open");

    // Left and Right move along the kinds, Enter chooses one; Down walks the fields.
    key(Qt::Key_Left);
    ASSERT_TRUE(focusedIn("typeButtonWebDAV"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("remarkField"));
    type("Nas");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("serverField"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("passwordField"));
    type("secret");
    // Typed, and masked.
    EXPECT_EQ(readProperty(item("passwordField"), "text").toString(), "secret");
    EXPECT_NE(readProperty(findItem(item("passwordField"), "input"), "displayText").toString(), "secret");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("confirmButton"));
    expectFocusShown();
    grab("add-webdav");

    // Up to the kinds lands on the one chosen; Alist keeps what was typed.
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("typeButtonWebDAV"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("typeButtonAlist"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("typeButtonAlist"));
    key(Qt::Key_Return);
    EXPECT_EQ(readProperty(item("remarkField"), "text").toString(), "Nas");
    EXPECT_EQ(QUrl(readProperty(item("serverField"), "placeholder").toString()).path(), "");
    grab("add-alist");

    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !browser->showingAddSiteSheet(); }));
    ASSERT_TRUE(focusedIn("addDriveButton"));
    EXPECT_FALSE(item("addDriveDialog"));
}

// Under the tab bar the page is shorter than the stage: the WebDAV form still fits its sheet,
// every control on screen from the start (the confirm button included) and wherever the
// remote goes, clear of the overscan margin.
TEST_F(DrivePageStage, TheAddSheetUnderTheTabBarShowsEveryControl)
{
    addDrive("Home", {entry("Films", "/Films", ORVXFileType::Directory)});
    show();
    page->setY(160);
    page->setHeight(1080 - 160);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("typeButtonWebDAV"));
    ASSERT_TRUE(item("serverField")->isVisible());

    QQuickItem* panel = item("sheetPanel");
    ASSERT_TRUE(panel);
    const auto onScreen = [&](const char* name) {
        const QRectF sheet = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        // Where the row lies, not grown by the focus: the growth and ring may reach into
        // the margin.
        QQuickItem* at = item(name);
        const QRectF area = at->parentItem()->mapRectToScene(QRectF(at->position(), at->size()));
        return area.top() >= sheet.top() && area.bottom() <= 1080 - 60;
    };
    const QList<const char*> rows = {"typeButtonWebDAV", "remarkField",   "serverField",
                                     "usernameField",    "passwordField", "confirmButton"};
    for (const char* row : rows)
        EXPECT_TRUE(waitUntil([&] { return onScreen(row); })) << row << " at the start";
    grab("add-webdav-under-the-tab-bar-open");
    for (const char* row : rows.mid(1)) {
        key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn(row)) << row;
        for (const char* other : rows)
            EXPECT_TRUE(waitUntil([&] { return onScreen(other); })) << other << " with " << row;
    }
    EXPECT_EQ(cutFocusRings(window), "");
    grab("add-webdav-under-the-tab-bar");
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("typeButtonWebDAV"));
    EXPECT_TRUE(waitUntil([&] { return onScreen("typeButtonWebDAV"); }));

    // A refused check: its line comes into view with the button (the address is empty, so the
    // real client refuses it without asking anyone).
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("confirmButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item("failureLine")->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return onScreen("failureLine") && onScreen("confirmButton"); }));
    grab("add-refused-under-the-tab-bar");
}

// A refused check names its cause as the drive page does: a server that is down, a folder the
// share does not have, a password it refuses. The fields keep what was typed.
// While a sheet of the page, or an alert over one, is open, the arrows move only within it:
// from each control at its edges, an arrow with nothing that way does nothing, and never
// reaches what holds the page (the tab stack, which would give the remote to the tab bar with
// the sheet still open).
TEST_F(DrivePageStage, ArrowsNeverLeaveAnOpenSheet)
{
    addDrive("Nas");
    show();
    StandInTabStack stack(window);
    stack.hold(page.get());
    ASSERT_TRUE(focusedIn("addDriveButton"));
    const struct
    {
        const char* layer;
        std::initializer_list<const char*> pressed; // from the page, each focused and pressed
        std::initializer_list<const char*> edges;
    } layers[] = {
        {"addDriveSheet",
         {"addDriveButton"},
         {"typeButtonWebDAV", "typeButtonAlist", "remarkField", "confirmButton"}},
        {"driveManagementSheet",
         {"manageButton"},
         {"cancelButton", "doneButton", "editButton", "deleteButton"}},
        {"editAlert", {"manageButton", "editButton"}, {"editRemarkField", "cancelEditButton", "saveButton"}},
        {"deleteAlert", {"manageButton", "deleteButton"}, {"cancelDeleteButton", "confirmDeleteButton"}},
    };
    for (const auto& each : layers) {
        SCOPED_TRACE(each.layer);
        for (const char* name : each.pressed) {
            ASSERT_TRUE(waitUntil([&] { return item(name) && item(name)->isVisible(); })) << name;
            item(name)->forceActiveFocus();
            key(Qt::Key_Return);
        }
        ASSERT_TRUE(focusedIn(each.layer));
        const QStringList out = arrowsOutOf(window, item(each.layer), each.edges);
        EXPECT_TRUE(out.isEmpty()) << out.join("; ").toStdString();
        QMetaObject::invokeMethod(page.get(), "closeSheets");
        ASSERT_TRUE(
            waitUntil([&] { return !browser->showingAddSiteSheet() && !browser->showingDriveManagement(); }));
    }
}

TEST_F(DrivePageStage, ARefusedCheckNamesItsCauseAndKeepsTheFields)
{
    QTemporaryDir tree;
    QDir(tree.path()).mkpath("Films");
    const auto share = startRcloneWebdav(tree.path(), "viewer", "dav-pass-73");
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(share->port());
    const struct
    {
        const char* name;
        QString server;
        const char* password;
        const char* line;
    } rows[] = {
        {"closed-port", closedPortAddress(), "dav-pass-73", "drive_check_no_answer"},
        {"not-found", address + "/gone", "dav-pass-73", "drive_check_not_found"},
        {"refused", address + "/Films", "wrong-pass", "drive_check_credentials"},
    };
    show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(focusedIn("addDriveButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusedIn("typeButtonWebDAV"));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn("serverField"));
        type(row.server.toLatin1().constData());
        key(Qt::Key_Down);
        type("viewer");
        key(Qt::Key_Down);
        type(row.password);
        key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn("confirmButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return item("failureLine")->isVisible(); }));
        EXPECT_EQ(readProperty(item("failureLine"), "text").toString(),
                  QCoreApplication::translate("Orvane", row.line));
        EXPECT_EQ(readProperty(item("serverField"), "text").toString(), row.server);
        ASSERT_TRUE(focusedIn("confirmButton"));
        EXPECT_TRUE(browser->showingAddSiteSheet());
        EXPECT_TRUE(DriveManager::shared().drives().isEmpty());
        grab((QStringLiteral("add-refused-") + QLatin1String(row.name)).toLatin1().constData());
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !browser->showingAddSiteSheet(); }));
    }
}

TEST_F(DrivePageStage, ManagementRowsAndBothAlerts)
{
    addDrive("Nas");
    addDrive("");
    addDrive("Office");
    show();
    // Nothing listed: the remote starts on "add".
    ASSERT_TRUE(focusedIn("addDriveButton"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("manageButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("editButton"));
    const QList<QQuickItem*> rows = items("managementRow");
    ASSERT_EQ(rows.size(), 3);
    int dividers = 0;
    for (QQuickItem* divider : items("rowDivider"))
        dividers += divider->isVisible() ? 1 : 0;
    EXPECT_EQ(dividers, 2);
    int badges = 0;
    for (QQuickItem* badge : items("currentBadge"))
        badges += badge->isVisible() ? 1 : 0;
    EXPECT_EQ(badges, 1);
    EXPECT_EQ(readProperty(findItem(rows[1], "driveName"), "text").toString(),
              QCoreApplication::translate("Orvane", "未命名云盘"));
    expectFocusShown();
    grab("management");

    // Up from the first row reaches the header; Down comes back.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("doneButton"));
    key(Qt::Key_Left);
    ASSERT_TRUE(focusedIn("cancelButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("editButton"));

    // The edit alert: its field starts with the remark; Escape leaves it unchanged.
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("editRemarkField"));
    EXPECT_EQ(readProperty(item("editRemarkField"), "text").toString(), "Nas");
    grab("edit-alert");
    key(Qt::Key_Escape);
    ASSERT_TRUE(
        waitUntil([&] { return !item("editAlert") || !readProperty(item("editAlert"), "active").toBool(); }));
    ASSERT_TRUE(focusedIn("editButton"));
    EXPECT_EQ(DriveManager::shared().drives().at(0)->remark, "Nas");

    // Saved: typed onto the remark, Down to save.
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("editRemarkField"));
    type(" 2");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("saveButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return DriveManager::shared().drives().at(0)->remark == "Nas 2"; }));
    ASSERT_TRUE(focusedIn("managementRow"));
    // The row shows the new name at once.
    ASSERT_FALSE(items("managementRow").isEmpty());
    EXPECT_EQ(readProperty(findItem(items("managementRow").first(), "driveName"), "text").toString(),
              "Nas 2");

    // The delete alert on the current (last) drive: cancel first, then delete.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("editButton"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("deleteButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("cancelDeleteButton"));
    EXPECT_EQ(
        readProperty(findItem(item("deleteAlert"), "alertMessage"), "text").toString(),
        QCoreApplication::translate("Orvane", "确定要删除云盘 \"%1\" 吗？此操作无法撤销。").arg("Office"));
    grab("delete-alert");
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return DriveManager::shared().drives().size() == 2; }));
    EXPECT_FALSE(DriveManager::shared().drive());
    ASSERT_TRUE(focusedIn("managementRow"));

    // Done closes the sheet; the list is emptied since the current drive is gone.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("doneButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !browser->showingDriveManagement(); }));
    ASSERT_TRUE(focusedIn("manageButton"));
    EXPECT_EQ(readProperty(item("fileList"), "count").toInt(), 0);
    EXPECT_EQ(readProperty(item("driveMenuButton"), "text").toString(), "");
}

TEST_F(DrivePageStage, LoadingShowsTheAnimationWhenTheViewerKeepsIt)
{
    const std::shared_ptr<FakeProvider> provider =
        addDrive("Home", {entry("Films", "/Films", ORVXFileType::Directory)});
    auto gate = std::make_shared<HeldGate>();
    gate->held = true;
    provider->gates["/"] = gate;
    show();
    ASSERT_TRUE(browser->isLoading());
    EXPECT_TRUE(readProperty(item("pageLoadingOverlay"), "active").toBool());
    EXPECT_TRUE(readProperty(findItem(item("refreshButton"), "spinner"), "active").toBool());
    grab("loading");

    AppearancesSettings::shared().setShowPageLoading(false);
    EXPECT_FALSE(readProperty(item("pageLoadingOverlay"), "active").toBool());
    EXPECT_TRUE(readProperty(findItem(item("refreshButton"), "spinner"), "active").toBool());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !browser->isLoading(); }));
    AppearancesSettings::shared().setShowPageLoading(true);
}

TEST_F(DrivePageStage, ALargeFolderCreatesOnlyTheRowsInView)
{
    QList<ORVXFile> many;
    for (int i = 0; i < 10000; ++i)
        many.append(entry(QStringLiteral("clip %1.mkv").arg(i), QStringLiteral("/clip %1.mkv").arg(i),
                          ORVXFileType::File, i));
    addDrive("Big", many);
    show();
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == 10000; }));
    EXPECT_LT(items("fileRow").size(), 60);
    // Far down the list, the remote's row is made and in view.
    QQuickItem* list = item("fileList");
    list->setProperty("currentIndex", 9998);
    key(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return currentRow() == 9999; }));
    QQuickItem* current = qvariant_cast<QQuickItem*>(list->property("currentItem"));
    ASSERT_TRUE(current);
    EXPECT_EQ(readProperty(current, "name").toString(), "clip 9999.mkv");
    EXPECT_LT(items("fileRow").size(), 60);
}

TEST_F(DrivePageStage, AReloadKeepsTheRowTheRemoteWasOn)
{
    const std::shared_ptr<FakeProvider> provider = addDrive(
        "Home", {entry("a.mkv", "/a.mkv", ORVXFileType::File), entry("b.mkv", "/b.mkv", ORVXFileType::File),
                 entry("Films", "/Films", ORVXFileType::Directory)});
    provider->folders["/Films"] = {entry("..", "/", ORVXFileType::Link, -1),
                                   entry("c.mkv", "/Films/c.mkv", ORVXFileType::File)};
    show();
    ASSERT_TRUE(focusedIn("fileRow"));
    key(Qt::Key_Down);
    ASSERT_EQ(currentRow(), 1);

    // As when the page comes back from the player: the same folder listed again.
    const qsizetype listings = provider->listed.size();
    browser->appeared();
    ASSERT_TRUE(waitUntil([&] { return provider->listed.size() > listings && !browser->isLoading(); }));
    EXPECT_EQ(currentRow(), 1);
    ASSERT_TRUE(focusedIn("fileRow"));

    // A folder of its own starts at its first row.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return browser->path() == "/Films" && !browser->isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == 2; }));
    EXPECT_EQ(currentRow(), 0);

    // Up by "..", the remote is on the folder it left, not on the first row.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return browser->path() == "/" && !browser->isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == 3; }));
    EXPECT_EQ(currentRow(), 2);
    ASSERT_TRUE(focusedIn("fileRow"));
}

// A folder listed again shorter, or failing, takes the rows from under the remote: it lands
// on a control in view, and the reason of a failure is seen with it.
TEST_F(DrivePageStage, TheRemoteStaysInViewWhenAListingShrinks)
{
    QList<ORVXFile> files;
    for (int i = 10; i < 50; ++i)
        files.append(entry(QStringLiteral("clip %1.mkv").arg(i), QStringLiteral("/clip %1.mkv").arg(i),
                           ORVXFileType::File, i));
    const std::shared_ptr<FakeProvider> provider = addDrive("Home", files);
    show();
    const struct
    {
        const char* name;
        int left;
        bool fails;
        const char* line;
    } cases[] = {
        {"shorter", 2, false, "fileList"},
        {"failed", 0, true, "failureText"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider->folders["/"] = files;
        provider->failures.clear();
        browser->appeared();
        ASSERT_TRUE(
            waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == files.size(); }));
        item("fileList")->forceActiveFocus();
        ASSERT_TRUE(focusedIn("fileRow"));
        for (int row = 0; row < 25; ++row)
            key(Qt::Key_Down);
        ASSERT_GE(currentRow(), 20);

        provider->folders["/"] = files.mid(0, c.left);
        if (c.fails)
            provider->failures["/"] = {DriveFailure::Kind::serverFailed, 503};
        const qsizetype listings = provider->listed.size();
        browser->appeared();
        ASSERT_TRUE(waitUntil([&] { return provider->listed.size() > listings && !browser->isLoading(); }));
        ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == c.left; }));
        // A row keeps its size; the ring shows it.
        EXPECT_EQ(focusNotSeen(window, false), "");
        EXPECT_EQ(notInView(window, item(c.line)), "");
        grab(c.fails ? "listing-failed-under-remote" : "listing-shortened-under-remote");
    }
}

// Deleting drives from the end of a long list: after each, the remote is on a row in view;
// once none is left, on the header.
TEST_F(DrivePageStage, TheRemoteStaysInViewWhenDrivesAreDeleted)
{
    for (int i = 0; i < 12; ++i)
        addDrive(QStringLiteral("Drive %1").arg(i));
    show();
    ASSERT_TRUE(focusedIn("addDriveButton"));
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("editButton"));
    for (int row = 0; row < 11; ++row)
        key(Qt::Key_Down);
    for (int left = 11; left >= 0; --left) {
        SCOPED_TRACE(left);
        key(Qt::Key_Right);
        ASSERT_TRUE(focusedIn("deleteButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusedIn("cancelDeleteButton"));
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return DriveManager::shared().drives().size() == left; }));
        EXPECT_TRUE(focusedIn(left ? "managementRow" : "doneButton"));
        EXPECT_EQ(focusNotSeen(window), "");
        if (left == 10)
            grab("management-deleted-under-remote");
        // On to the last row again.
        for (int row = 0; row < left; ++row)
            key(Qt::Key_Down);
    }
}

// The player takes the whole screen, so the page under it grows by the tab bar's height; the
// folder is listed again while it plays, with new files before the row the remote was on.
// Back on the page, that row is seen whole.
TEST_F(DrivePageStage, TheRemotesRowIsSeenWholeAfterBack)
{
    QList<ORVXFile> files;
    for (int i = 10; i < 40; ++i)
        files.append(entry(QStringLiteral("clip %1.mkv").arg(i), QStringLiteral("/clip %1.mkv").arg(i),
                           ORVXFileType::File, i));
    const std::shared_ptr<FakeProvider> provider = addDrive("Home", files);
    show();
    ASSERT_TRUE(focusedIn("fileRow"));
    // The tab's stack below the tab bar, as in the app.
    const qreal height = 920;
    page->setHeight(height);
    for (int row = 0; row < 12; ++row)
        key(Qt::Key_Down);
    ASSERT_EQ(cutFocusRings(window), "");

    page->setHeight(height + 160);
    for (int i = 0; i < 3; ++i)
        files.prepend(entry(QStringLiteral("clip 0%1.mkv").arg(i), QStringLiteral("/clip 0%1.mkv").arg(i),
                            ORVXFileType::File, i));
    provider->folders["/"] = files;
    const qsizetype listings = provider->listed.size();
    browser->appeared();
    ASSERT_TRUE(waitUntil([&] { return provider->listed.size() > listings && !browser->isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return currentRow() == 15; }));
    EXPECT_EQ(cutFocusRings(window), "") << "under the player";
    page->setHeight(height);
    EXPECT_EQ(cutFocusRings(window), "") << "back on the page";
    grab("back");
}

// A folder that fails says why above its ".." row; the retry is reached by keys and lists it
// again. Inside a folder the page says where the viewer is; rows show sizes of files only.
TEST_F(DrivePageStage, AFailedFolderSaysWhyAndTheRetryIsReachedByKeys)
{
    const std::shared_ptr<FakeProvider> drive =
        addDrive("Home share", {entry("Films", "/Films", ORVXFileType::Directory)});
    drive->folders["/Films"] = {entry("..", "/", ORVXFileType::Link, -1),
                                entry("film.mp4", "/Films/film.mp4", ORVXFileType::File, 1536)};
    drive->failures["/Films"] = {DriveFailure::Kind::serverFailed, 503};
    show();
    ASSERT_TRUE(focusedIn("fileRow"));
    EXPECT_EQ(readProperty(item("locationText"), "text").toString(), "Home share");
    EXPECT_FALSE(item("failureBox")->isVisible());

    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item("failureBox")->isVisible(); }));
    EXPECT_EQ(readProperty(item("failureText"), "text").toString(),
              QCoreApplication::translate("DrivePage", "drive_list_server_failed_status").arg(503));
    EXPECT_EQ(readProperty(item("locationText"), "text").toString(), "/Films");
    // Only the way back: the root's rows are not shown as the folder's.
    EXPECT_EQ(readProperty(item("fileList"), "count").toInt(), 1);
    EXPECT_EQ(readProperty(item("fileName"), "text").toString(), "..");
    ASSERT_TRUE(focusedIn("fileRow"));
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("retryButton"));
    expectFocusShown();
    grab("failed-folder");
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("addDriveButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("retryButton"));

    // Each kind of failure in words.
    const QList<std::pair<DriveFailure, QString>> words = {
        {{DriveFailure::Kind::credentials, 401},
         QCoreApplication::translate("DrivePage", "drive_list_credentials")},
        {{DriveFailure::Kind::noAccess, 403},
         QCoreApplication::translate("DrivePage", "drive_list_no_access")},
        {{DriveFailure::Kind::notFound, 404},
         QCoreApplication::translate("DrivePage", "drive_list_not_found")},
        {{DriveFailure::Kind::tooLarge, 0}, QCoreApplication::translate("DrivePage", "drive_list_too_large")},
        {{DriveFailure::Kind::serverFailed, 0},
         QCoreApplication::translate("DrivePage", "drive_list_server_failed")},
        {{DriveFailure::Kind::noAnswer, 0}, QCoreApplication::translate("DrivePage", "drive_list_no_answer")},
    };
    for (const auto& [failure, text] : words) {
        drive->failures["/Films"] = failure;
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return readProperty(item("failureText"), "text").toString() == text; }))
            << text.toStdString();
        ASSERT_TRUE(focusedIn("retryButton"));
    }

    // The server is back: the retry shows the folder and hands the remote to its rows.
    drive->failures.clear();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !item("failureBox")->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("fileList"), "count").toInt() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return focusedIn("fileRow"); }));
    QStringList sizes;
    for (QQuickItem* size : items("fileSize"))
        sizes.append(readProperty(size, "text").toString());
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{"", formatFileSize(1536)}));
    grab("folder");
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("addDriveButton"));
}

TEST_F(DrivePageStage, AListThatIsOnlyPartOfItsFolderSaysSoAboveItsRows)
{
    const std::shared_ptr<FakeProvider> drive =
        addDrive("Home share", {entry("Films", "/Films", ORVXFileType::Directory)});
    drive->folders["/Films"] = {entry("..", "/", ORVXFileType::Link, -1),
                                entry("film.mp4", "/Films/film.mp4", ORVXFileType::File, 1536)};
    show();
    ASSERT_TRUE(focusedIn("fileRow"));
    EXPECT_FALSE(item("failureBox")->isVisible());

    const QList<std::pair<DriveListExtent, QString>> words = {
        {DriveListExtent::cutShort, QCoreApplication::translate("DrivePage", "drive_list_cut_short")},
        {DriveListExtent::pageMissing, QCoreApplication::translate("DrivePage", "drive_list_page_missing")},
    };
    for (const auto& [extent, text] : words) {
        drive->extents["/Films"] = extent;
        browser->setPath("/Films");
        ASSERT_TRUE(waitUntil([&] { return readProperty(item("failureText"), "text").toString() == text; }))
            << text.toStdString();
        EXPECT_TRUE(item("failureBox")->isVisible());
        // The rows are shown, and the remote stays on them.
        EXPECT_EQ(readProperty(item("fileList"), "count").toInt(), 2);
        EXPECT_TRUE(focusedIn("fileRow"));
        browser->setPath("/");
        ASSERT_TRUE(waitUntil([&] { return !item("failureBox")->isVisible(); }));
    }

    drive->extents["/Films"] = DriveListExtent::cutShort;
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item("failureBox")->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return focusedIn("fileRow"); }));
    grab("cut-short-folder");
    // The whole folder at a retry: the notice goes.
    drive->extents.remove("/Films");
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("retryButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !item("failureBox")->isVisible(); }));
}
