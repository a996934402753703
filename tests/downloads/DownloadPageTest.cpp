// The download page offscreen, driven by keys, over a model whose daemon is a fixture in
// aria2c's shapes (so that the test decides when an answer comes).
#include "downloads/DownloadPageArgs.h"
#include "downloads/DownloadPageViewModel.h"
#include "downloads/DownloadPages.h"

#include "core/storage/UserDefaults.h"
#include "downloads/Aria2TestSupport.h"
#include "downloads/HeldCredentialStore.h"
#include "settings/AppearancesSettings.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"
#include "support/ClosedPort.h"
#include "support/FocusProbe.h"
#include "support/LoadScale.h"
#include "support/PageOnStage.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/StandInTabStack.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::aria2Answer;
using test::HttpResponse;
using test::readProperty;
using test::waitUntil;

QByteArray task(const char* gid, const char* status, const char* total, const char* completed,
                const char* speed = "0")
{
    return QByteArray(R"({"gid":")") + gid + R"(","status":")" + status + R"(","totalLength":")" + total +
           R"(","completedLength":")" + completed + R"(","downloadSpeed":")" + speed +
           R"(","dir":"/d","connections":"1","files":[{"index":"1","path":"/d/)" + gid +
           R"(.mkv","length":")" + total + R"(","completedLength":")" + completed +
           R"(","selected":"true"}]})";
}

class DownloadPageStage : public testing::Test
{
protected:
    void SetUp() override
    {
        daemon.on("aria2.getVersion", aria2Answer(R"({"enabledFeatures":[],"version":"1.36.0"})"));
        prefs.setValue("aria2_url", daemon.endpoint());
        prefs.setValue("aria2_download_directory", "/srv/downloads");
        DownloadPageViewModel::Dependencies dependencies;
        dependencies.defaults = &prefs;
        dependencies.credentials = &credentials;
        dependencies.pollInterval = std::chrono::hours(1);
        model = std::make_unique<DownloadPageViewModel>(dependencies);
        ASSERT_TRUE(waitUntil([&] { return model->isSecretLoaded(); }));

        page = test::showPage(window, engine,
                              QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Downloads/DownloadPage.qml")),
                              {{QStringLiteral("viewModel"), QVariant::fromValue(model.get())}});
        ASSERT_TRUE(page);
    }

    void TearDown() override { page.reset(); }

    QQuickItem* item(const char* name) const { return test::findItem(page.get(), QString::fromLatin1(name)); }
    QList<QQuickItem*> items(const char* name) const
    {
        return test::findItems(page.get(), QString::fromLatin1(name));
    }
    void key(int key) { QTest::keyClick(&window, Qt::Key(key)); }

    bool focusedIn(const char* name) const { return test::focusedIn(window, name); }

    // Where the focused item is, for a failure's message.
    std::string focusPlace() const
    {
        QQuickItem* focused = window.activeFocusItem();
        if (!focused)
            return "no focus";
        const QRectF at =
            focused->mapRectToItem(item("downloadFlick"), QRectF(0, 0, focused->width(), focused->height()));
        return QStringLiteral("%1:%2 at %3..%4 of %5")
            .arg(QString::fromLatin1(focused->metaObject()->className()), focused->objectName())
            .arg(at.top())
            .arg(at.bottom())
            .arg(item("downloadFlick")->height())
            .toStdString();
    }

    // Wholly within the page's scrolled area.
    bool inView(QQuickItem* shown) const
    {
        QQuickItem* flick = item("downloadFlick");
        const QRectF at = shown->mapRectToItem(flick, QRectF(0, 0, shown->width(), shown->height()));
        return at.top() >= 0 && at.bottom() <= flick->height();
    }

    QQuickItem* row(const QString& gid) const
    {
        for (QQuickItem* candidate : items("downloadRow"))
            if (readProperty(candidate, "gid").toString() == gid)
                return candidate;
        return nullptr;
    }

    void connect()
    {
        model->startToggleConnection();
        ASSERT_TRUE(waitUntil([&] { return model->isConnected() && !model->isLoading(); }));
        // The alert takes the focus; Enter dismisses it.
        ASSERT_TRUE(focusedIn("alertOkButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
    }

    // Down, a row at a time, from the list's first row to `last`.
    void walkToRow(int last)
    {
        settle();
        for (int at = 1; at <= last; ++at) {
            key(Qt::Key_Down);
            ASSERT_TRUE(waitUntil([&] {
                return readProperty(item("downloadList"), "currentIndex").toInt() == at;
            })) << "row "
                << at << ", " << focusPlace();
        }
        ASSERT_TRUE(focusedIn("downloadRow"));
    }

    // The page's glide has ended: a grab shows where it stays. A busy machine may draw no
    // frame of the glide for a while: the stillness that ends it stretches with the load.
    void settle()
    {
        QQuickItem* flick = item("downloadFlick");
        double last = -1;
        QElapsedTimer still;
        still.start();
        waitUntil([&] {
            const double now = readProperty(flick, "contentY").toDouble();
            if (now != last) {
                last = now;
                still.restart();
            }
            return still.elapsed() > test::scaledMs(300);
        });
    }

    void grab(const char* name)
    {
        test::grabScreen(window, QStringLiteral("download-") + QLatin1String(name));
    }

    test::ScriptedDaemon daemon;
    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    test::HeldCredentialStore credentials;
    std::unique_ptr<DownloadPageViewModel> model;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> page;
};

TEST_F(DownloadPageStage, DisconnectedDimsTheAddSectionAndWalksItsRowsByKeys)
{
    EXPECT_DOUBLE_EQ(readProperty(item("addSection"), "opacity").toDouble(), 0.6);
    EXPECT_FALSE(readProperty(item("addButton"), "enabled").toBool());
    EXPECT_FALSE(readProperty(item("refreshButton"), "enabled").toBool());
    EXPECT_EQ(readProperty(item("connectionStatus"), "text").toString(),
              QCoreApplication::translate("Orvane", "not_connected"));
    EXPECT_NE(readProperty(item("connectionStatus"), "color").value<QColor>(), QColor("#34C759"));
    EXPECT_TRUE(readProperty(item("emptyState"), "visible").toBool());
    ASSERT_TRUE(focusedIn("connectButton"));
    grab("disconnected");

    // Down through the connection form; the disabled add button is skipped.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("urlField"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("secretField"));
    for (const char c : {'t', 'y', 'p', 'e', 'd'})
        QTest::keyClick(&window, c);
    EXPECT_EQ(model->aria2Secret(), "typed");
    EXPECT_EQ(readProperty(item("secretField"), "echoMode").toInt(), 2); // masked
    // The keyring hears of the secret once, when the field is left, not per keystroke.
    QCoreApplication::processEvents();
    EXPECT_EQ(credentials.puts, 0);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("autoConnectSwitch"));
    EXPECT_EQ(credentials.puts, 1);
    EXPECT_EQ(credentials.secrets.value("aria2_secret"), "typed");
    key(Qt::Key_Return);
    EXPECT_TRUE(model->autoConnect());
    EXPECT_EQ(prefs.boolValue("aria2_auto_connect"), true);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("linkField"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("directoryField"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("browseButton"));
    key(Qt::Key_Left);
    ASSERT_TRUE(focusedIn("directoryField"));
    // Nothing below an empty list: Down stays.
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("directoryField"));
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("connectButton"));

    // A remote plain-http endpoint says why it is a risk, under the field, and keeps the text.
    model->setAria2Url("http://192.168.1.20:6800/jsonrpc");
    EXPECT_EQ(readProperty(test::findItem(item("urlField"), "problem"), "text").toString(),
              QCoreApplication::translate("Orvane", "aria2_insecure_endpoint"));
    EXPECT_FALSE(readProperty(item("browseButton"), "visible").toBool());
    grab("insecure-endpoint");
}

// Under the app's tab bar the page is shorter: the list section's empty state sits below the
// fold, and the folder row is as far down as the focus goes.
TEST_F(DownloadPageStage, TheFolderRowBringsWhatTheEmptyListSaysIntoView)
{
    page->setHeight(920);
    ASSERT_TRUE(focusedIn("connectButton"));
    QQuickItem* empty = item("emptyState");
    ASSERT_TRUE(empty->isVisible());
    EXPECT_FALSE(inView(empty));
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("directoryField"));
    EXPECT_TRUE(waitUntil([&] { return inView(empty); }));
    EXPECT_TRUE(inView(window.activeFocusItem()));
    grab("disconnected-folder-row");
}

// What the list says with no tasks follows the connection: connected, the list is empty and
// the way on is the link above; not connected, the viewer is asked to connect first.
TEST_F(DownloadPageStage, AnEmptyListSaysWhatToDoNextWhetherConnectedOrNot)
{
    const auto says = [&](const char* key) {
        return item("emptyState")->isVisible() && readProperty(item("emptyStateHint"), "text").toString() ==
                                                      QCoreApplication::translate("DownloadPage", key);
    };
    EXPECT_TRUE(says("connect_to_aria2c_and_add_tasks"));
    connect();
    // The three lists answer no tasks.
    ASSERT_TRUE(waitUntil([&] { return daemon.server.requestCount() >= 4; }));
    EXPECT_TRUE(waitUntil([&] { return says("add_a_link_to_download"); }));
    EXPECT_EQ(model->downloads()->count(), 0);
    // The remote reaches it from the folder row, as the page's lowest place.
    item("linkField")->forceActiveFocus();
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("directoryField"));
    EXPECT_TRUE(waitUntil([&] { return inView(item("emptyStateHint")); }));
    settle();
    grab("connected-empty");

    model->disconnect();
    EXPECT_TRUE(waitUntil([&] { return says("connect_to_aria2c_and_add_tasks"); }));
}

TEST_F(DownloadPageStage, ARowPerStatusWithItsButtons)
{
    daemon.on("aria2.tellActive",
              aria2Answer("[" + task("00000000000000a1", "active", "4194304", "1048576", "1536") + "]"));
    daemon.on("aria2.tellWaiting",
              aria2Answer("[" + task("00000000000000b1", "paused", "2097152", "1048576") + "," +
                          task("00000000000000b2", "waiting", "0", "262144") + "]"));
    daemon.on("aria2.tellStopped", aria2Answer("[" + task("00000000000000c1", "error", "100", "0") + "," +
                                               task("00000000000000c2", "complete", "1048576", "1048576") +
                                               "," + task("00000000000000c3", "removed", "10", "5") + "]"));
    connect();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 6; }));
    EXPECT_DOUBLE_EQ(readProperty(item("addSection"), "opacity").toDouble(), 1.0);
    EXPECT_TRUE(readProperty(item("addButton"), "enabled").toBool());
    EXPECT_TRUE(readProperty(item("refreshButton"), "enabled").toBool());
    EXPECT_EQ(readProperty(item("connectionStatus"), "color").value<QColor>(), QColor("#34C759"));

    const struct
    {
        const char* gid;
        const char* toggle; // the first button shown, or none
        bool speed;
        const char* progress;
        const char* size;
    } cases[] = {
        {"00000000000000a1", "pauseButton", true, "25.0%", "1.0 MB / 4.0 MB"},
        {"00000000000000b1", "resumeButton", false, "50.0%", "1.0 MB / 2.0 MB"},
        // A size not known yet: what came in so far, alone.
        {"00000000000000b2", "", false, "0.0%", "256.0 KB"},
        {"00000000000000c1", "", false, "0.0%", "0 B / 100 B"},
        {"00000000000000c2", "", false, "100.0%", "1.0 MB / 1.0 MB"},
        {"00000000000000c3", "", false, "50.0%", "5 B / 10 B"},
    };
    QQuickItem* list = item("downloadList");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid);
        // The list makes only the rows in view: bring this one there.
        list->setProperty("currentIndex", model->downloads()->rowOf(QString::fromLatin1(c.gid)));
        ASSERT_TRUE(waitUntil([&] { return row(QString::fromLatin1(c.gid)) != nullptr; }));
        QQuickItem* shown = row(QString::fromLatin1(c.gid));
        ASSERT_TRUE(shown);
        QQuickItem* toggle = readProperty(shown, "toggleButton").value<QQuickItem*>();
        EXPECT_EQ(readProperty(toggle, "visible").toBool(), *c.toggle != 0);
        if (*c.toggle)
            EXPECT_EQ(toggle->objectName(), QString::fromLatin1(c.toggle));
        EXPECT_TRUE(
            readProperty(readProperty(shown, "removeButton").value<QQuickItem*>(), "visible").toBool());
        EXPECT_EQ(readProperty(test::findItem(shown, "speed"), "visible").toBool(), c.speed);
        EXPECT_EQ(readProperty(test::findItem(shown, "progress"), "text").toString(), c.progress);
        EXPECT_EQ(readProperty(test::findItem(shown, "size"), "text").toString(), c.size);
        EXPECT_EQ(readProperty(test::findItem(shown, "name"), "textFormat").toInt(), int(Qt::PlainText));
    }
    EXPECT_DOUBLE_EQ(readProperty(test::findItem(row("00000000000000b2"), "bar"), "width").toDouble(), 0);
    list->setProperty("currentIndex", 0);
    ASSERT_TRUE(waitUntil([&] { return row("00000000000000a1") != nullptr; }));
    EXPECT_EQ(readProperty(test::findItem(row("00000000000000a1"), "speed"), "text").toString(), "1.5 KB/s");

    // Down from the last form row enters the list, on its first row's first button.
    QQuickItem* directory = item("directoryField");
    directory->forceActiveFocus();
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("pauseButton"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("removeButton"));
    key(Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return readProperty(item("downloadList"), "currentIndex").toInt() == 1; }));
    grab("rows");
}

TEST_F(DownloadPageStage, AnOperatingRowIsCoveredAndTheFocusComesBackToResume)
{
    daemon.on("aria2.tellActive",
              aria2Answer("[" + task("00000000000000a1", "active", "4194304", "1048576", "2048") + "," +
                          task("00000000000000a2", "active", "100", "10", "10") + "]"));
    connect();
    ASSERT_TRUE(waitUntil([&] { return items("downloadRow").size() == 2; }));

    test::HeldAnswer held(aria2Answer(R"("00000000000000a1")"));
    daemon.on("aria2.pause",
              [answer = held.handler()](const nlohmann::json&) { return answer(test::HttpRequest{}); });
    item("directoryField")->forceActiveFocus();
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("pauseButton"));
    key(Qt::Key_Return);

    QQuickItem* busy = row("00000000000000a1");
    ASSERT_TRUE(waitUntil([&] { return readProperty(busy, "isOperating").toBool(); }));
    EXPECT_TRUE(test::findItem(busy, "operatingOverlay")->property("active").toBool());
    EXPECT_FALSE(readProperty(readProperty(busy, "toggleButton").value<QQuickItem*>(), "enabled").toBool());
    EXPECT_FALSE(readProperty(readProperty(busy, "removeButton").value<QQuickItem*>(), "enabled").toBool());
    EXPECT_TRUE(busy->hasActiveFocus());
    QQuickItem* other = row("00000000000000a2");
    EXPECT_TRUE(readProperty(readProperty(other, "toggleButton").value<QQuickItem*>(), "enabled").toBool());
    grab("operating");

    daemon.on("aria2.tellActive",
              aria2Answer("[" + task("00000000000000a2", "active", "100", "10", "10") + "]"));
    daemon.on("aria2.tellWaiting",
              aria2Answer("[" + task("00000000000000a1", "paused", "4194304", "1048576") + "]"));
    held.release();
    ASSERT_TRUE(waitUntil([&] {
        return !model->downloads()
                    ->data(model->downloads()->index(1), DownloadListModel::OperatingRole)
                    .toBool();
    }));
    // The row moved below the other one and now offers resume, which has the focus.
    ASSERT_TRUE(focusedIn("resumeButton"));
    EXPECT_EQ(readProperty(window.activeFocusItem(), "visible").toBool(), true);
}

TEST_F(DownloadPageStage, ARowThatGoesPassesTheFocusToItsNeighbour)
{
    daemon.on("aria2.tellStopped", aria2Answer("[" + task("00000000000000c1", "complete", "10", "10") + "," +
                                               task("00000000000000c2", "error", "10", "0") + "]"));
    connect();
    ASSERT_TRUE(waitUntil([&] { return items("downloadRow").size() == 2; }));
    item("directoryField")->forceActiveFocus();
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("removeButton"));
    // Up from the delete button at the right edge goes to "browse" above it, Down comes back.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("browseButton"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("removeButton"));
    ASSERT_EQ(row("00000000000000c1"), [&] {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
            if (at->objectName() == QLatin1String("downloadRow"))
                return at;
        return static_cast<QQuickItem*>(nullptr);
    }());

    daemon.on("aria2.tellStopped", aria2Answer("[" + task("00000000000000c2", "error", "10", "0") + "]"));
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 1; }));
    ASSERT_TRUE(focusedIn("downloadRow"));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* focused = window.activeFocusItem();
        return focused && focused->objectName() == QLatin1String("removeButton") &&
               row("00000000000000c2")->isAncestorOf(focused);
    }));
}

TEST_F(DownloadPageStage, LoadingBlocksInputAndTheAlertTakesTheFocus)
{
    test::HeldAnswer held(aria2Answer(R"({"enabledFeatures":[],"version":"1.36.0"})"));
    daemon.on("aria2.getVersion",
              [answer = held.handler()](const nlohmann::json&) { return answer(test::HttpRequest{}); });
    ASSERT_TRUE(focusedIn("connectButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->isLoading(); }));
    ASSERT_TRUE(focusedIn("loadingOverlay"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_TRUE(focusedIn("loadingOverlay"));
    grab("loading");

    held.release();
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && model->showingAlert(); }));
    ASSERT_TRUE(focusedIn("alertOkButton"));
    EXPECT_EQ(readProperty(item("alertTitle"), "text").toString(),
              QCoreApplication::translate("Orvane", "connection_successful"));
    EXPECT_EQ(readProperty(item("alertMessage"), "textFormat").toInt(), int(Qt::PlainText));
    grab("alert");
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
    ASSERT_TRUE(focusedIn("connectButton"));
    EXPECT_EQ(readProperty(item("connectButton"), "text").toString(),
              QCoreApplication::translate("Orvane", "disconnect"));
}

// The alert of a failed connection says what to check, long sentences wrapped on the sofa.
TEST_F(DownloadPageStage, AFailedConnectionsAlertSaysWhatToCheck)
{
    daemon.on(
        "aria2.getVersion",
        HttpResponse::json(R"({"id":"1","jsonrpc":"2.0","error":{"code":1,"message":"Unauthorized"}})", 400));
    const QString closed = test::closedPortAddress() + "/jsonrpc";
    const struct
    {
        const char* grabbed;
        QString address;
        QString message;
    } cases[] = {
        {"alert-secret-refused", daemon.endpoint(),
         QCoreApplication::translate("Orvane", "aria2 拒绝了密钥，请填写 aria2 启动时设置的密钥")},
        {"alert-no-answer", closed,
         QCoreApplication::translate("Orvane",
                                     "%1 没有 aria2 应答，请检查地址，并确认 aria2 正在运行且已开启 RPC")
             .arg(closed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grabbed);
        model->setAria2Url(c.address);
        ASSERT_TRUE(focusedIn("connectButton"));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && model->showingAlert(); }));
        ASSERT_TRUE(focusedIn("alertOkButton"));
        EXPECT_EQ(readProperty(item("alertTitle"), "text").toString(),
                  QCoreApplication::translate("Orvane", "connection_failed"));
        EXPECT_EQ(readProperty(item("alertMessage"), "text").toString(), c.message);
        grab(c.grabbed);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
    }
}

// A list aria2 gives but the page cannot read is said where the tasks would be, not shown as
// an empty list under "Connected": brought into view below the forms, the remote's button in
// view with it, whether the list failed after the connection's alert closed or while it was
// open (then the button is where the remote goes back to).
TEST_F(DownloadPageStage, AListThatCannotBeReadIsSaidWhereTheTasksWouldBe)
{
    // A task that lacks its connections: the whole answer is refused.
    const HttpResponse unreadable = aria2Answer(R"([{"gid":"00000000000000cc","status":"active"}])");
    for (const bool underTheAlert : {false, true}) {
        SCOPED_TRACE(underTheAlert ? "failed under the alert" : "failed after the alert");
        if (underTheAlert) {
            model->disconnect();
            ASSERT_TRUE(waitUntil([&] { return focusedIn("alertOkButton"); }));
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !model->showingAlert() && focusedIn("connectButton"); }));
            daemon.on("aria2.tellActive", unreadable);
            model->startToggleConnection();
            // The connection's alert is still open when the list has failed.
            ASSERT_TRUE(waitUntil([&] { return !model->listProblem().isEmpty() && model->showingAlert(); }));
            ASSERT_TRUE(waitUntil([&] { return focusedIn("alertOkButton"); }));
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !model->showingAlert() && focusedIn("connectButton"); }));
        } else {
            connect();
            daemon.on("aria2.tellActive", unreadable);
            model->startRefresh();
        }
        QQuickItem* problem = item("listProblem");
        ASSERT_TRUE(problem);
        ASSERT_TRUE(waitUntil([&] { return problem->isVisible(); }));
        EXPECT_EQ(readProperty(problem, "text").toString(), model->listProblem());
        EXPECT_TRUE(model->listProblem().startsWith(
            QCoreApplication::translate("Orvane", "无法读取 aria2 的任务列表：%1").arg(QString())));
        EXPECT_FALSE(item("emptyState")->isVisible());
        // Below the forms: brought into view, the focused button staying in view too.
        EXPECT_TRUE(waitUntil([&] { return inView(problem); }));
        settle();
        EXPECT_TRUE(inView(problem));
        ASSERT_TRUE(focusedIn("connectButton"));
        EXPECT_TRUE(inView(window.activeFocusItem())) << focusPlace();
        grab(underTheAlert ? "list-problem-under-alert" : "list-problem");

        daemon.on("aria2.tellActive",
                  aria2Answer("[" + task("00000000000000cc", "active", "100", "10", "5") + "]"));
        model->startRefresh();
        ASSERT_TRUE(waitUntil([&] { return !problem->isVisible() && row("00000000000000cc"); }));
    }
}

// Tasks enough that the list scrolls within itself, below the forms.
QByteArray manyTasks(int count)
{
    QByteArray tasks;
    for (int i = 0; i < count; ++i)
        tasks +=
            (i ? "," : "") + task(QByteArray("000000000000a").append(QByteArray::number(100 + i)).constData(),
                                  "active", "100", "10", "10");
    return "[" + tasks + "]";
}

// A daemon with more tasks than the page keeps: the page says so above its rows, and says
// nothing once the lists are whole again.
TEST_F(DownloadPageStage, AListCutShortSaysSoAboveItsRows)
{
    page->setHeight(920);
    daemon.on("aria2.tellActive", aria2Answer(manyTasks(3)));
    connect();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 3; }));
    QQuickItem* line = item("listCutShort");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisible());

    daemon.on("aria2.tellActive", aria2Answer(manyTasks(Aria2Api::listedTasksPerList + 50)));
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == Aria2Api::listedTasksPerList; }));
    EXPECT_TRUE(waitUntil([&] { return line->isVisible(); }));
    EXPECT_EQ(readProperty(line, "text").toString(),
              QCoreApplication::translate("DownloadPage", "download_list_cut_short")
                  .arg(Aria2Api::listedTasksPerList));
    // Said, not focused: the remote walks the rows as before.
    item("directoryField")->forceActiveFocus();
    key(Qt::Key_Down);
    EXPECT_TRUE(focusedIn("downloadRow"));
    settle();
    EXPECT_TRUE(inView(line)) << focusPlace();
    grab("list-cut-short");

    daemon.on("aria2.tellActive", aria2Answer(manyTasks(3)));
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 3; }));
    EXPECT_FALSE(line->isVisible());

    // The line goes with the rows it spoke of.
    daemon.on("aria2.tellActive", aria2Answer(manyTasks(Aria2Api::listedTasksPerList + 1)));
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return line->isVisible(); }));
    model->disconnect();
    EXPECT_FALSE(line->isVisible());
}

// The remote on a task row far down, and the rows go under it: it lands on a control in view,
// beside the line that says why, and the arrows go on from there as from any other place.
TEST_F(DownloadPageStage, TheRemoteLandsInViewWhenItsRowGoes)
{
    const struct
    {
        const char* what;
        HttpResponse lists;  // what every list answers next
        const char* landing; // where the remote lands
        const char* says;    // the line that says what happened
        const char* up;      // where Up goes from the landing
        const char* down;    // and Down
        bool underAlert;     // an alert holds the remote as the rows go, and is dismissed after
    } cases[] = {
        {"aria2 stops", HttpResponse::dropped(), "connectButton", "connectionStatus", "connectButton",
         "urlField", false},
        {"the list comes back empty", aria2Answer("[]"), "directoryField", "emptyState", "linkField",
         "directoryField", false},
        {"aria2 stops under an alert", HttpResponse::dropped(), "connectButton", "connectionStatus",
         "connectButton", "urlField", true},
    };
    daemon.on("aria2.pause",
              HttpResponse::json(
                  R"({"id":"1","jsonrpc":"2.0","error":{"code":1,"message":"GID is not found"}})", 400));
    page->setHeight(920);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        daemon.on("aria2.tellActive", aria2Answer(manyTasks(12)));
        daemon.on("aria2.tellWaiting", aria2Answer("[]"));
        daemon.on("aria2.tellStopped", aria2Answer("[]"));
        connect();
        ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 12; }));
        item("directoryField")->forceActiveFocus();
        key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn("downloadRow"));
        ASSERT_NO_FATAL_FAILURE(walkToRow(11));
        ASSERT_FALSE(inView(item("connectButton")));

        if (c.underAlert) {
            ASSERT_TRUE(focusedIn("pauseButton"));
            key(Qt::Key_Return);
            ASSERT_TRUE(focusedIn("alertOkButton"));
        }
        for (const char* list : {"aria2.tellActive", "aria2.tellWaiting", "aria2.tellStopped"})
            daemon.on(list, c.lists);
        model->startRefresh();
        ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 0; }));
        if (c.underAlert) {
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
        }
        EXPECT_TRUE(waitUntil([&] { return focusedIn(c.landing); }));
        QQuickItem* says = item(c.says);
        ASSERT_TRUE(says);
        EXPECT_TRUE(says->isVisible());
        if (!model->isConnected())
            EXPECT_TRUE(
                readProperty(says, "text")
                    .toString()
                    .startsWith(
                        QCoreApplication::translate("Orvane", "aria2.connection.lost").arg(QString())));
        EXPECT_TRUE(waitUntil([&] { return inView(window.activeFocusItem()) && inView(says); }))
            << focusPlace();
        settle();
        EXPECT_TRUE(inView(window.activeFocusItem()) && inView(says)) << focusPlace();
        grab(c.underAlert ? "lost-under-alert" : c.landing);
        key(Qt::Key_Up);
        EXPECT_TRUE(focusedIn(c.up));
        EXPECT_TRUE(waitUntil([&] { return inView(window.activeFocusItem()); }));
        item(c.landing)->forceActiveFocus();
        key(Qt::Key_Down);
        EXPECT_TRUE(focusedIn(c.down));
        EXPECT_TRUE(waitUntil([&] { return inView(window.activeFocusItem()); }));
        // Back to the start for the next case.
        if (model->isConnected())
            model->disconnect();
        model->setShowingAlert(false);
        item("connectButton")->forceActiveFocus();
    }
}

// The list read again shorter, the remote on a row that went: it stays in the list, on a row
// in view, and walks the rows left.
TEST_F(DownloadPageStage, AShorterListKeepsTheRemoteOnARowInView)
{
    page->setHeight(920);
    daemon.on("aria2.tellActive", aria2Answer(manyTasks(12)));
    connect();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 12; }));
    item("directoryField")->forceActiveFocus();
    key(Qt::Key_Down);
    ASSERT_NO_FATAL_FAILURE(walkToRow(11));

    daemon.on("aria2.tellActive", aria2Answer(manyTasks(3)));
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return model->downloads()->count() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("downloadRow") && inView(window.activeFocusItem()); }))
        << focusPlace();
    settle();
    EXPECT_TRUE(inView(window.activeFocusItem())) << focusPlace();
    grab("shorter-list");
    key(Qt::Key_Up);
    EXPECT_TRUE(waitUntil([&] { return readProperty(item("downloadList"), "currentIndex").toInt() == 1; }));
    EXPECT_TRUE(focusedIn("downloadRow"));
    EXPECT_TRUE(waitUntil([&] { return inView(window.activeFocusItem()); }));
}

// While the folder sheet or the alert is open, the arrows move only within it: from each
// control at its edges, an arrow with nothing that way does nothing, and never reaches what
// holds the page (the tab stack, which would give the remote to the tab bar with the layer
// still open).
TEST_F(DownloadPageStage, ArrowsNeverLeaveAnOpenLayer)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Films")));
    model->chooseDirectory(QUrl::fromLocalFile(root.path()));
    test::StandInTabStack stack(window);
    stack.hold(page.get());
    const test::ArrowLayer layers[] = {
        {"folderSheet",
         [&] {
             item("browseButton")->forceActiveFocus();
             key(Qt::Key_Return);
             ASSERT_TRUE(waitUntil([&] { return items("folderRow").size() == 1; }));
         },
         {"useFolderButton", "parentFolderButton", "folderList"}},
        {"alert", [&] { model->startToggleConnection(); }, {"alertOkButton"}},
    };
    for (const auto& each : layers) {
        SCOPED_TRACE(each.layer);
        ASSERT_NO_FATAL_FAILURE(each.open());
        ASSERT_TRUE(focusedIn(each.layer));
        const QStringList out = test::arrowsOutOf(window, item(each.layer), each.edges);
        EXPECT_TRUE(out.isEmpty()) << out.join("; ").toStdString();
        key(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem* layer = item(each.layer);
            return !layer || !layer->hasActiveFocus();
        }));
    }
}

TEST_F(DownloadPageStage, AnAlertShownWhileTheTabBarHasTheFocusGivesItBack)
{
    // The tab bar above the page, as the root page has it.
    QQuickItem bar(window.contentItem());
    bar.setFlag(QQuickItem::ItemIsFocusScope);
    bar.setObjectName("tabBar");
    bar.forceActiveFocus();
    model->startToggleConnection();
    ASSERT_TRUE(focusedIn("alertOkButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("tabBar"));
    // Down from the bar: the root page hands the focus to the page.
    page->forceActiveFocus();
    EXPECT_TRUE(focusedIn("connectButton"));
}

TEST_F(DownloadPageStage, BrowsePicksAFolderByKeysAndGivesTheFocusBack)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Films/Old")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Music")));
    const QString films = root.filePath(QStringLiteral("Films"));
    model->chooseDirectory(QUrl::fromLocalFile(films));
    const auto shownFolder = [&] { return readProperty(item("shownFolder"), "text").toString(); };
    const auto openBrowse = [&] {
        item("browseButton")->forceActiveFocus();
        key(Qt::Key_Return);
        return focusedIn("useFolderButton");
    };

    // It opens on the download folder, the button that takes it first, then the way up and
    // the folder's own folders.
    ASSERT_TRUE(openBrowse());
    EXPECT_EQ(shownFolder(), films);
    grab("folder-sheet");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("parentFolderButton"));
    // The folders are read on a thread of their own.
    ASSERT_TRUE(waitUntil([&] { return items("folderRow").size() == 1; }));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("folderList"));
    key(Qt::Key_Return); // into Old, which holds no folder
    EXPECT_TRUE(waitUntil([&] { return shownFolder() == films + QStringLiteral("/Old"); }));
    ASSERT_TRUE(focusedIn("useFolderButton"));
    EXPECT_TRUE(waitUntil([&] { return readProperty(item("noFolders"), "visible").toBool(); }));
    // Nothing to walk into below; the page behind does not move either.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("parentFolderButton"));
    key(Qt::Key_Return); // back up to Films
    EXPECT_TRUE(waitUntil([&] { return shownFolder() == films; }));
    ASSERT_TRUE(focusedIn("useFolderButton"));
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return item("folderSheet") == nullptr; }));
    EXPECT_EQ(model->downloadDirectory(), films);
    EXPECT_EQ(prefs.string("aria2_download_directory").value_or(QString()), films);
    EXPECT_TRUE(focusedIn("browseButton"));

    // Back leaves it without a choice, and the remote is on the button again.
    ASSERT_TRUE(openBrowse());
    key(Qt::Key_Down);
    key(Qt::Key_Return); // shows the root of the temporary folder
    EXPECT_TRUE(waitUntil([&] { return shownFolder() == root.path(); }));
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return item("folderSheet") == nullptr; }));
    EXPECT_EQ(model->downloadDirectory(), films);
    EXPECT_TRUE(focusedIn("browseButton"));
    key(Qt::Key_Left);
    EXPECT_TRUE(focusedIn("directoryField"));
}

// The folder list read again without the folder the remote is on (taken away meanwhile): the
// remote lands on the button that takes the folder shown, beside what the sheet now says.
TEST_F(DownloadPageStage, AFolderThatGoesUnderTheRemoteLeavesItOnTheSheetsButton)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Films")));
    model->chooseDirectory(QUrl::fromLocalFile(root.path()));
    item("browseButton")->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(focusedIn("useFolderButton"));
    ASSERT_TRUE(waitUntil([&] { return items("folderRow").size() == 1; }));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("folderList"));

    ASSERT_TRUE(QDir(root.path()).rmdir(QStringLiteral("Films")));
    ASSERT_TRUE(waitUntil([&] { return readProperty(item("noFolders"), "visible").toBool(); }, 10s));
    EXPECT_TRUE(focusedIn("useFolderButton"));
    grab("folder-sheet-emptied");
    key(Qt::Key_Down);
    EXPECT_TRUE(focusedIn("parentFolderButton"));
    key(Qt::Key_Up);
    EXPECT_TRUE(focusedIn("useFolderButton"));
}

TEST(DownloadBrowseStart, TheNearestFolderThatIsThereElseHome)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("kept")));
    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    test::HeldCredentialStore credentials;
    DownloadPageViewModel::Dependencies dependencies;
    dependencies.defaults = &prefs;
    dependencies.credentials = &credentials;
    dependencies.pollInterval = std::chrono::hours(1);
    const struct
    {
        QString directory;
        QString opens;
    } cases[] = {
        {root.filePath(QStringLiteral("kept")), root.filePath(QStringLiteral("kept"))},
        {root.filePath(QStringLiteral("gone/deeper")), root.path()},
        {QString(), QDir::homePath()},
        {QStringLiteral("relative/path"), QDir::homePath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory.toStdString());
        prefs.setValue("aria2_download_directory", c.directory);
        // Not on this machine: the first run leaves an empty folder empty.
        prefs.setValue("aria2_url", QStringLiteral("http://192.0.2.1:6800/jsonrpc"));
        DownloadPageViewModel model(dependencies);
        EXPECT_EQ(model.browseStartFolder(), QUrl::fromLocalFile(c.opens));
    }
}

TEST_F(DownloadPageStage, NoPollingWhileHidden)
{
    connect();
    ASSERT_TRUE(model->refreshTimer());
    page->setVisible(false);
    EXPECT_FALSE(model->refreshTimer());
    daemon.server.clearRequests();
    page->setVisible(true);
    EXPECT_TRUE(model->refreshTimer());
    EXPECT_TRUE(daemon.server.waitForRequests(3));
}

TEST(DownloadPages, TheTabAndTheRouteOpenTheDownloadPage)
{
    RootTabs tabs(AppearancesSettings::shared());
    RouteDestinations routes;
    registerDownloadPages(tabs, routes);
    const QUrl page(QStringLiteral("qrc:/qt/qml/Orvane/Downloads/DownloadPage.qml"));
    bool found = false;
    for (const QVariant& tab : tabs.tabs()) {
        const QVariantMap row = tab.toMap();
        if (row.value("titleKey") == "download") {
            found = true;
            EXPECT_EQ(row.value("page").toUrl(), page);
            EXPECT_EQ(row.value("icon"), "arrow.down.circle");
        }
    }
    EXPECT_TRUE(found);
    const auto opened = routes.page(QVariant::fromValue(DownloadPageArgs()));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->component, page);
    EXPECT_TRUE(opened->material);
    const DownloadPageArgs args;
    EXPECT_EQ(args, DownloadPageArgs(args));
    EXPECT_NE(args, DownloadPageArgs());
}

} // namespace
} // namespace orvane
