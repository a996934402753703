/*
 * Exercises the download page's view model: which settings it reads and writes, when it uses the
 * credential store, and how it connects to aria2, polls it and reports failures. The base fixture
 * gives the model a preferences file in a temporary folder and an in-memory credential store. One
 * derived fixture adds a real aria2 process and a file server, the other a scripted daemon whose
 * answers the test picks. A test puts its preferences and secrets in place first, because the
 * model starts from them, then makes the model and runs its coroutines to their end with
 * test::finish. Expected wording goes through the same translation call throughout, so it is
 * compared as the user would see it.
 */
#include "downloads/DownloadPageViewModel.h"

#include "core/RunTask.h"
#include "core/net/URLError.h"
#include "core/platform/Log.h"
#include "core/storage/UserDefaults.h"
#include "downloads/Aria2ClientError.h"
#include "downloads/Aria2TestSupport.h"
#include "downloads/HeldCredentialStore.h"
#include "support/ClosedPort.h"
#include "support/FixtureHttpServer.h"
#include "support/ProcessFixture.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::aria2Answer;
using test::HttpResponse;
using test::runTask;
using test::waitUntil;

// QCoreApplication::translate returns the source text when it finds no translation, so an
// expectation built here works with or without a translator installed. The key may be a short
// identifier or a whole Chinese sentence, which is why it is read as UTF-8.
QString text(const char* key)
{
    return QCoreApplication::translate("Orvane", qUtf8Printable(QString::fromUtf8(key)));
}

// A model over preferences and a credential store of the test's own, with a polling interval
// long enough that only the test's own ticks poll.
class DownloadModel : public testing::Test
{
protected:
    // Returns as soon as the model exists, usually before its secret has been read, since the
    // store answers through the event loop. Tests that look at that early state call this one; the
    // others use makeLoaded. The model borrows the fixture's preferences and store by pointer, so
    // it has to be destroyed before the fixture.
    std::unique_ptr<DownloadPageViewModel> make(Aria2Api::Timeouts timeouts = {})
    {
        DownloadPageViewModel::Dependencies dependencies;
        dependencies.timeouts = timeouts;
        dependencies.defaults = &prefs;
        dependencies.credentials = &credentials;
        dependencies.pollInterval = std::chrono::hours(1);
        // Reads the member when the model asks, not when the model is made, and captures the
        // fixture itself.
        dependencies.downloadLocation = [this] { return downloadLocation; };
        auto model = std::make_unique<DownloadPageViewModel>(dependencies);
        // A hidden page keeps no refresh timer, so without this the tests that expect one after
        // connecting would fail.
        model->setShown(true);
        return model;
    }

    // Made and with its secret read.
    std::unique_ptr<DownloadPageViewModel> makeLoaded(Aria2Api::Timeouts timeouts = {})
    {
        // The wait is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
        // value. If the secret never arrives, the failure is recorded and the test still gets its
        // model.
        auto model = make(timeouts);
        EXPECT_TRUE(waitUntil([&] { return model->isSecretLoaded(); }));
        return model;
    }

    // Must stay the first member: the preferences path and the default download path are built
    // from it in declaration order, and it is destroyed last, after the preferences that live
    // inside it.
    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    test::HeldCredentialStore credentials;
    QString downloadLocation = folder.filePath(QStringLiteral("Downloads"));
};

TEST_F(DownloadModel, FirstRunTakesTheDefaultsAndStoresTheDirectoryAtOnce)
{
    // Watching starts before the model is made, because the one expected write happens while it is
    // being made.
    QSignalSpy writes(&prefs, &UserDefaults::changed);
    auto model = make();
    EXPECT_EQ(model->aria2Url(), "http://127.0.0.1:6800/jsonrpc");
    EXPECT_FALSE(model->autoConnect());
    EXPECT_EQ(model->downloadDirectory(), downloadLocation);
    // Checked before the event loop is given a chance to run, so the default directory has to be
    // stored synchronously and not along with the answer about the secret.
    EXPECT_EQ(prefs.string("aria2_download_directory"), downloadLocation);
    ASSERT_TRUE(waitUntil([&] { return model->isSecretLoaded(); }));
    EXPECT_EQ(model->aria2Secret(), "");
    // Still one write after the secret has been looked up: finding no secret leads to no write,
    // neither to the preferences nor to the store.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(credentials.puts, 0);
    EXPECT_FALSE(model->isConnected());
    EXPECT_EQ(model->connectionStatusText(), text("not_connected"));
    EXPECT_EQ(model->connectionButtonTitle(), text("connect"));
}

TEST_F(DownloadModel, AStoredDirectoryIsKeptAndNothingIsWritten)
{
    prefs.setValue("aria2_download_directory", "/srv/media");
    // Created after the test's own setValue, so that write is not counted and zero means the model
    // wrote nothing.
    QSignalSpy writes(&prefs, &UserDefaults::changed);
    auto model = makeLoaded();
    EXPECT_EQ(model->downloadDirectory(), "/srv/media");
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(credentials.puts, 0);
}

TEST_F(DownloadModel, ARemoteEndpointGetsNoDefaultDirectory)
{
    // An endpoint counts as insecure when it is plain http to another machine. The https address
    // and the two loopback ones are not, and text that is no address is neither loopback nor
    // insecure. Only loopback gets the default directory, since a path on this machine means
    // nothing to a daemon elsewhere.
    const struct
    {
        const char* url;
        bool loopback;
        bool insecure;
    } cases[] = {
        {"http://192.168.1.20:6800/jsonrpc", false, true},
        {"https://nas.example:6800/jsonrpc", false, false},
        {"http://localhost:6800/jsonrpc", true, false},
        {"http://[::1]:6800/jsonrpc", true, false},
        {"not an address", false, false},
    };
    for (const auto& c : cases) {
        // A loopback case leaves its default directory stored. Without this removal the next case
        // would find that value and no longer test a first run.
        prefs.remove(QStringList{"aria2_download_directory"});
        prefs.setValue("aria2_url", QString::fromLatin1(c.url));
        auto model = makeLoaded();
        EXPECT_EQ(model->isLoopbackEndpoint(), c.loopback) << c.url;
        EXPECT_EQ(model->isInsecureEndpoint(), c.insecure) << c.url;
        EXPECT_EQ(model->downloadDirectory(), c.loopback ? downloadLocation : QString()) << c.url;
        EXPECT_EQ(prefs.contains("aria2_download_directory"), c.loopback) << c.url;
    }
}

// Runs the move twice over the same preferences. While the store refuses, the old copy has to
// stay, or the secret would be lost; once the store accepts, the old copy goes.
TEST_F(DownloadModel, ASecretInThePreferencesMovesOnlyOnceStored)
{
    prefs.setValue("aria2_secret", "from-preferences");
    {
        credentials.refusePuts = true;
        auto model = makeLoaded();
        EXPECT_EQ(model->aria2Secret(), "from-preferences");
        // The refused put is counted at once, but its result is delivered by a zero timer. Running
        // the loop lets the model hear the refusal before the test checks that the preferences
        // still hold the secret.
        QCoreApplication::processEvents();
        EXPECT_EQ(credentials.puts, 1);
        EXPECT_EQ(prefs.string("aria2_secret"), "from-preferences");
    }
    credentials.refusePuts = false;
    auto model = makeLoaded();
    // The removal follows the store's queued answer, so it has to be waited for. When the key is
    // gone from the preferences, the store must already hold the secret, which the next line
    // checks.
    ASSERT_TRUE(waitUntil([&] { return !prefs.contains("aria2_secret"); }));
    EXPECT_EQ(credentials.secrets.value("aria2_secret"), "from-preferences");
    EXPECT_EQ(model->aria2Secret(), "from-preferences");
}

TEST_F(DownloadModel, AFailedAutomaticConnectionTurnsAutoConnectOffAndSaysSoInTheStatus)
{
    prefs.setValue("aria2_url", test::closedPortAddress() + "/jsonrpc");
    prefs.setValue("aria2_auto_connect", true);
    prefs.setValue("aria2_download_directory", "/d");
    auto model = make();
    // Waits for both conditions, so that the checks below see the finished attempt and not a
    // moment in the middle of it.
    ASSERT_TRUE(waitUntil([&] { return !model->autoConnect() && !model->isLoading(); }));
    EXPECT_EQ(prefs.boolValue("aria2_auto_connect"), false);
    // The viewer did not ask for this connection: no alert, the status tells why.
    EXPECT_FALSE(model->showingAlert());
    // A failed attempt keeps its API object, unlike disconnect(), which drops it. The status can
    // therefore tell a failure from never having connected.
    ASSERT_TRUE(model->aria2Api());
    EXPECT_NE(model->connectionStatusText(), text("not_connected"));
    EXPECT_NE(model->connectionStatusText(), text("aria2.connection.connected"));
    EXPECT_FALSE(model->refreshTimer());
}

TEST_F(DownloadModel, AnAddressTypedWhileTheSecretIsReadKeepsTheSecret)
{
    credentials.secrets.insert("aria2_secret", "kept");
    // Holds back the store's answer, so the edit below happens while the model does not yet know
    // the secret.
    credentials.holdGets = true;
    prefs.setValue("aria2_download_directory", "/d");
    auto model = make();
    model->setAria2Url("http://127.0.0.1:6801/jsonrpc");
    model->settingsChanged();
    EXPECT_EQ(prefs.string("aria2_url"), "http://127.0.0.1:6801/jsonrpc");
    // At this point the model's own secret is still empty. Writing it along with the address would
    // replace the stored "kept" with nothing.
    EXPECT_EQ(credentials.puts, 0);

    // Runs the held answers directly and not through the event loop, so the secret can be checked
    // on the next line without waiting.
    credentials.releaseGets();
    EXPECT_EQ(model->aria2Secret(), "kept");
    model->settingsChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(credentials.puts, 0);
    EXPECT_EQ(credentials.secrets.value("aria2_secret"), "kept");
}

TEST_F(DownloadModel, ASecretEditIsStoredOnceWhenItsEditingFinishes)
{
    prefs.setValue("aria2_download_directory", "/d");
    auto model = makeLoaded();
    // Keystrokes change the model alone.
    for (const char* typed : {"s", "se", "sec", "secr", "secre", "secret"})
        model->setAria2Secret(QString::fromLatin1(typed));
    // Runs whatever the keystrokes may have queued, so a put that was merely deferred would show
    // up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(credentials.puts, 0);
    model->secretEditingFinished();
    // The store counts a put when it is called and only its completion is queued, so no wait is
    // needed here.
    EXPECT_EQ(credentials.puts, 1);
    EXPECT_EQ(credentials.secrets.value("aria2_secret"), "secret");
    // The field left again without a change writes nothing.
    model->secretEditingFinished();
    EXPECT_EQ(credentials.puts, 1);
    // Other settings never carry an unfinished secret along.
    model->setAria2Secret("secret-unfinished");
    model->setAria2Url("http://127.0.0.1:6801/jsonrpc");
    model->settingsChanged();
    EXPECT_EQ(credentials.puts, 1);
    EXPECT_EQ(credentials.secrets.value("aria2_secret"), "secret");
}

// Two secrets compete: "old" from the store and "typed" from the user. The typed one wins, but its
// put waits for the read to be answered; the late answer must not overwrite the field, and the put
// must happen exactly once.
TEST_F(DownloadModel, ASecretFinishedBeforeTheStoreAnswersIsStoredOnceItHas)
{
    credentials.secrets.insert("aria2_secret", "old");
    credentials.holdGets = true;
    prefs.setValue("aria2_download_directory", "/d");
    auto model = make();
    model->setAria2Secret("typed");
    model->secretEditingFinished();
    EXPECT_EQ(credentials.puts, 0);
    credentials.releaseGets();
    EXPECT_EQ(model->aria2Secret(), "typed");
    EXPECT_EQ(credentials.puts, 1);
    EXPECT_EQ(credentials.secrets.value("aria2_secret"), "typed");
}

// UserDefaults announces each changed key with its own signal, carrying the key as the first
// argument. The number of signals therefore shows how many keys changed, not how often the file
// was written, which is why the last part reads the file itself.
TEST_F(DownloadModel, SettingsChangedWritesOnlyWhatChangedInOneWrite)
{
    prefs.setValue("aria2_download_directory", "/d");
    auto model = makeLoaded();
    QSignalSpy writes(&prefs, &UserDefaults::changed);

    model->settingsChanged();
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(credentials.puts, 0);

    model->setAria2Url("http://127.0.0.1:6801/jsonrpc");
    model->settingsChanged();
    ASSERT_EQ(writes.count(), 1);
    EXPECT_EQ(writes.last().at(0), "aria2_url");

    model->setAutoConnect(true);
    model->settingsChanged();
    ASSERT_EQ(writes.count(), 2);
    EXPECT_EQ(writes.last().at(0), "aria2_auto_connect");

    // Three changes go in one write: when the first is announced, the file holds all three.
    std::optional<QVariantMap> onDisk;
    // Opens a second UserDefaults on the same file during the first announcement only. If the keys
    // were saved one after another, the later ones would still have their old values on disk at
    // that moment.
    QObject::connect(&prefs, &UserDefaults::changed, [&] {
        if (!onDisk)
            onDisk =
                UserDefaults(folder.filePath(QStringLiteral("preferences.json"))).dictionaryRepresentation();
    });
    model->setAria2Url("http://127.0.0.1:6802/jsonrpc");
    model->setAutoConnect(false);
    model->setDownloadDirectory("/e");
    model->settingsChanged();
    // Two signals came from the single edits above and three from this batch, one for each key.
    EXPECT_EQ(writes.count(), 5);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->value("aria2_url"), "http://127.0.0.1:6802/jsonrpc");
    EXPECT_EQ(onDisk->value("aria2_auto_connect"), false);
    EXPECT_EQ(onDisk->value("aria2_download_directory"), "/e");
    EXPECT_EQ(credentials.puts, 0);
}

// The model against a real aria2c guarded by a secret, fetching from a loopback server.
class DownloadModelDaemon : public DownloadModel
{
protected:
    // The daemon has to be running before the preferences are filled in, because its address is
    // asked of it. The same secret goes to the daemon and into the store, so a model made without
    // further changes can connect.
    void SetUp() override
    {
        files.serveBytes("/small.bin", QByteArray(2048, 'x'));
        files.setFallback([](const test::HttpRequest& request) {
            if (!request.path.startsWith("/slow/"))
                return HttpResponse::notFound();
            HttpResponse trickle;
            for (int i = 0; i < 300; ++i)
                trickle.chunks.append(QByteArray(16 * 1024, 's'));
            // 300 chunks of 16 KiB make 4,915,200 bytes, and at 100 ms apiece they take about 30
            // seconds. That keeps the task active long enough to be paused, resumed and removed,
            // or to lose its daemon, in the middle of the transfer.
            trickle.chunkDelay = 100ms;
            return trickle;
        });
        daemon = test::startAria2("model-secret", daemonDir.path());
        prefs.setValue("aria2_url", daemon->url("/jsonrpc").toString());
        prefs.setValue("aria2_download_directory", daemonDir.filePath("chosen"));
        credentials.secrets.insert("aria2_secret", "model-secret");
    }

    // Gives null when the list has no such task. Use the pointer at once and look the task up
    // again after a tick or refresh, since either can change the rows.
    const Aria2Download* find(DownloadPageViewModel& model, const QString& gid)
    {
        const int row = model.downloads()->rowOf(gid);
        return row < 0 ? nullptr : &model.downloads()->downloads()[row];
    }

    // Ticks until the task reaches the status.
    bool waitForStatus(DownloadPageViewModel& model, const QString& gid, const char* status)
    {
        // A tick starts a refresh without waiting for it, so its result is seen by a later pass of
        // this loop. Ticks that come while a refresh is still running are skipped, so calling it
        // on every pass does no harm.
        return waitUntil(
            [&] {
                model.tick();
                const Aria2Download* task = find(model, gid);
                return task && task->status == QLatin1String(status);
            },
            20s);
    }

    test::FixtureHttpServer files;
    QTemporaryDir daemonDir;
    // Declared after the folder, so the process fixture is destroyed before the directory the
    // daemon works in is removed.
    std::unique_ptr<test::ProcessFixture> daemon;
};

TEST_F(DownloadModelDaemon, ConnectAddPauseResumeRemoveAndDisconnect)
{
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    EXPECT_TRUE(model->isConnected());
    EXPECT_EQ(model->alertTitle(), text("connection_successful"));
    EXPECT_EQ(model->alertMessage(), text("已成功连接到 aria2c"));
    EXPECT_EQ(model->connectionButtonTitle(), text("disconnect"));
    EXPECT_EQ(model->connectionStatusText(), text("aria2.connection.connected"));
    ASSERT_TRUE(model->refreshTimer());
    EXPECT_FALSE(model->isLoading());

    // A blank link never reaches the daemon.
    model->setNewDownloadUrl(" \n\t ");
    ASSERT_TRUE(test::finish(model->addDownload()));
    EXPECT_EQ(model->alertTitle(), text("add_failed"));
    EXPECT_EQ(model->alertMessage(), text("请输入有效的下载链接"));
    // A rejected link stays in the field for the user to correct; a link that was accepted clears
    // it, as checked further down.
    EXPECT_EQ(model->newDownloadUrl(), " \n\t ");
    EXPECT_EQ(model->downloads()->count(), 0);

    // The alert names the file; the task's id goes to the log alone.
    log::CaptureSink log;
    // Searches from the newest line back, so each call gives the id of the latest add even though
    // the log also holds the earlier ones. An empty string means no add was logged.
    const auto addedGid = [&] {
        const QString marker = QStringLiteral("Download added, GID: ");
        const QStringList lines = log.entries();
        for (auto line = lines.crbegin(); line != lines.crend(); ++line)
            if (line->contains(marker))
                return line->mid(line->indexOf(marker) + marker.size());
        return QString();
    };
    model->setNewDownloadUrl(files.url("/slow/film.mkv").toString());
    ASSERT_TRUE(test::finish(model->addDownload()));
    EXPECT_EQ(model->alertTitle(), text("add_successful"));
    EXPECT_EQ(model->alertMessage(), text("下载任务已添加：%1").arg("film.mkv"));
    const QString gid = addedGid();
    EXPECT_EQ(gid.size(), 16);
    EXPECT_FALSE(model->alertMessage().contains(gid));
    EXPECT_EQ(model->newDownloadUrl(), "");
    // No tick has run since the add, so addDownload itself has to bring the list up to date before
    // it finishes.
    ASSERT_TRUE(find(*model, gid));
    EXPECT_EQ(find(*model, gid)->dir, daemonDir.filePath("chosen"));

    // Without a directory no "dir" goes: the daemon's own folder applies.
    model->setDownloadDirectory(QString());
    model->setNewDownloadUrl(files.url("/small.bin").toString());
    ASSERT_TRUE(test::finish(model->addDownload()));
    EXPECT_EQ(model->alertMessage(), text("下载任务已添加：%1").arg("small.bin"));
    const QString small = addedGid();
    ASSERT_TRUE(waitForStatus(*model, small, "complete"));
    EXPECT_EQ(find(*model, small)->dir, daemonDir.path());

    ASSERT_TRUE(test::finish(model->pauseDownload(gid)));
    // The finished call means only that aria2 accepted the request. The new state shows up in a
    // later list, so each step is waited for before the next operation is sent.
    ASSERT_TRUE(waitForStatus(*model, gid, "paused"));
    ASSERT_TRUE(test::finish(model->resumeDownload(gid)));
    ASSERT_TRUE(waitForStatus(*model, gid, "active"));
    ASSERT_TRUE(test::finish(model->deleteDownload(gid)));
    // A removed task keeps its row with the status "removed". If the row vanished instead, find
    // would give null and this wait would time out.
    ASSERT_TRUE(waitForStatus(*model, gid, "removed"));

    model->disconnect();
    EXPECT_EQ(model->downloads()->count(), 0);
    EXPECT_FALSE(model->refreshTimer());
    EXPECT_FALSE(model->aria2Api());
    EXPECT_EQ(model->alertTitle(), text("disconnected"));
    EXPECT_EQ(model->alertMessage(), text("已断开与 aria2c 的连接"));
    EXPECT_EQ(model->connectionStatusText(), text("not_connected"));
    // Nothing to ask: the list stays empty.
    ASSERT_TRUE(test::finish(model->refreshDownloads()));
    model->tick();
    EXPECT_EQ(model->downloads()->count(), 0);
}

// A failed connection says what to check: the secret aria2 refused, the address and the
// daemon when nothing answers there, what aria2 answered otherwise.
TEST_F(DownloadModelDaemon, AFailedConnectionSaysWhatFailed)
{
    // A port that takes the connection and never answers.
    QTcpServer silent;
    // Listening is enough: the system completes the handshake for a waiting connection although
    // nothing here accepts it. The client is then connected and only its timeout ends the request.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString silentAddress = QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(silent.serverPort());
    const QString closedAddress = test::closedPortAddress() + "/jsonrpc";
    const QString daemonAddress = daemon->url("/jsonrpc").toString();
    const struct
    {
        const char* what;
        QString address;
        QString secret;
        QString message;
    } cases[] = {
        {"a wrong secret", daemonAddress, "wrong", text("aria2 拒绝了密钥，请填写 aria2 启动时设置的密钥")},
        {"no secret where one is set", daemonAddress, "",
         text("aria2 拒绝了密钥，请填写 aria2 启动时设置的密钥")},
        {"a closed port", closedAddress, "model-secret",
         text("%1 没有 aria2 应答，请检查地址，并确认 aria2 正在运行且已开启 RPC").arg(closedAddress)},
        {"a port that never answers", silentAddress, "model-secret",
         text("%1 没有 aria2 应答，请检查地址，并确认 aria2 正在运行且已开启 RPC").arg(silentAddress)},
        // aria2 answers a path it does not serve with a bare 400.
        {"the daemon under another path", daemon->url("/rpc").toString(), "model-secret",
         text("%1 的回答不是 aria2 的回答（%2），请检查地址")
             .arg(daemon->url("/rpc").toString(),
                  Aria2ClientError::unacceptableStatus(400).localizedDescription())},
        {"no http address", "ftp://127.0.0.1/jsonrpc", "model-secret",
         text("这不是 http(s) 地址，请检查 aria2 的地址")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The address and the secret are read by a new model in each round, so both must be set
        // before it is made.
        prefs.setValue("aria2_url", c.address);
        credentials.secrets.insert("aria2_secret", c.secret);
        // A daemon answers a wrong secret only after a pause; a port that never answers
        // need not be waited on for long.
        auto model = c.address == silentAddress
                         ? makeLoaded(Aria2Api::Timeouts{.request = 500ms, .resource = 2s})
                         : makeLoaded();
        ASSERT_TRUE(test::finish(model->connect()));
        EXPECT_FALSE(model->isConnected());
        EXPECT_EQ(model->alertTitle(), text("connection_failed"));
        EXPECT_EQ(model->alertMessage().toStdString(), c.message.toStdString());
        // No failure message may reveal the stored secret, including those that quote the address.
        EXPECT_FALSE(model->alertMessage().contains("model-secret"));
        EXPECT_FALSE(model->refreshTimer());
    }
}

// aria2 ended under a connected page: the first refresh after says so, and no row is left
// showing a speed it no longer has.
TEST_F(DownloadModelDaemon, ADaemonThatEndsIsSaidLostWithinOneRefresh)
{
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    model->setNewDownloadUrl(files.url("/slow/film.mkv").toString());
    ASSERT_TRUE(test::finish(model->addDownload()));
    DownloadListModel* list = model->downloads();
    // Waits for a speed above zero, so that there really is a stale value to clear when the daemon
    // ends.
    ASSERT_TRUE(waitUntil(
        [&] {
            model->tick();
            return list->count() == 1 && list->downloads().front().downloadSpeedBytes() > 0;
        },
        20s));

    daemon->stop();
    ASSERT_TRUE(test::finish(model->refreshDownloads()));
    EXPECT_FALSE(model->isConnected());
    // Refused, or cut off on the connection kept from the last answer.
    EXPECT_TRUE(model->connectionStatusText().startsWith(text("aria2.connection.lost").arg(QString())))
        << model->connectionStatusText().toStdString();
    EXPECT_EQ(model->connectionButtonTitle(), text("connect"));
    EXPECT_FALSE(model->refreshTimer());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(model->listProblem(), "");

    // A new connection starts afresh: it fails as any other would.
    ASSERT_TRUE(test::finish(model->connect()));
    EXPECT_EQ(model->alertTitle(), text("connection_failed"));
    EXPECT_FALSE(model->connectionStatusText().startsWith(text("aria2.connection.lost").arg(QString())));
}

// Each task operation that fails says so in its own alert: for a task aria2 does not know,
// and with aria2 gone since the last refresh.
TEST_F(DownloadModelDaemon, AFailedPauseResumeOrRemoveShowsItsAlert)
{
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    using Operation = QCoro::Task<void> (DownloadPageViewModel::*)(QString);
    const struct
    {
        const char* what;
        Operation operation;
        const char* title;
    } operations[] = {
        {"pause", &DownloadPageViewModel::pauseDownload, "pause_failed"},
        {"resume", &DownloadPageViewModel::resumeDownload, "resume_failed"},
        {"remove", &DownloadPageViewModel::deleteDownload, "delete_failed"},
    };
    // Has the sixteen hex digits of a real id, so aria2 looks it up and answers that it is not
    // found.
    const QString unknown = QStringLiteral("ffffffffffffffff");
    const auto runAll = [&](const QString& cause, const std::function<bool(const QString&)>& saysWhy) {
        for (const auto& o : operations) {
            SCOPED_TRACE(std::string(o.what) + ", " + cause.toStdString());
            // Clears the alert of the previous operation; otherwise showingAlert() could be true
            // without this operation having raised anything.
            model->setShowingAlert(false);
            ASSERT_TRUE(test::finish((model.get()->*o.operation)(unknown)));
            EXPECT_TRUE(model->showingAlert());
            EXPECT_EQ(model->alertTitle(), text(o.title));
            EXPECT_TRUE(saysWhy(model->alertMessage())) << model->alertMessage().toStdString();
            // Nothing was added in this test, so there is no first row and the role gives an empty
            // value. An operation on an unknown id must not leave a row behind that appears busy.
            EXPECT_EQ(
                model->downloads()->data(model->downloads()->index(0), DownloadListModel::OperatingRole),
                QVariant());
        }
    };
    runAll("a task aria2 does not know",
           [&](const QString& message) { return message == "GID " + unknown + " is not found"; });

    daemon->stop();
    const QStringList noDaemon = {URLError(URLError::Code::cannotConnectToHost).localizedMessage(),
                                  URLError(URLError::Code::networkConnectionLost).localizedMessage()};
    runAll("aria2 gone", [&](const QString& message) { return noDaemon.contains(message); });
}

// What a real daemon cannot be made to do on cue: answer a refresh when the test says so.
class DownloadModelScripted : public DownloadModel
{
protected:
    void SetUp() override
    {
        // Connecting depends on this answer: with an error in its place, as one test below
        // scripts, the model stays unconnected.
        daemon.on("aria2.getVersion", aria2Answer(R"({"enabledFeatures":[],"version":"1.36.0"})"));
        daemon.on("aria2.tellActive", HttpResponse::json(test::aria2Fixture("tell-active.json")));
        prefs.setValue("aria2_url", daemon.endpoint());
        prefs.setValue("aria2_download_directory", "/d");
    }

    qsizetype activeRequests() const { return daemon.server.requestsTo("/jsonrpc").size(); }

    test::ScriptedDaemon daemon;
};

TEST_F(DownloadModelScripted, ARefreshAnsweredAfterDisconnectIsDropped)
{
    test::HeldAnswer held(HttpResponse::json(test::aria2Fixture("tell-active.json")));
    // The handler by value: the daemon may still answer a last tick after the test body.
    daemon.on("aria2.tellActive",
              [answer = held.handler()](const nlohmann::json&) { return answer(test::HttpRequest{}); });
    auto model = makeLoaded();
    // Starts connecting without waiting for the end, which cannot come while the list is held. The
    // result points to a flag that turns true when the coroutine finishes.
    const auto connecting = test::start(model->connect());
    // The first refresh is waiting for the held list.
    ASSERT_TRUE(waitUntil([&] { return daemon.server.requestCount() >= 4; }));
    // The order matters: disconnecting first means the released list arrives for a connection that
    // is already gone. Waiting for the connect coroutine afterwards makes sure the late answer has
    // been dealt with before the list is checked.
    model->disconnect();
    held.release();
    ASSERT_TRUE(waitUntil([&] { return *connecting; }));
    EXPECT_EQ(model->downloads()->count(), 0);
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->refreshTimer());
}

// An error aria2 answers with, other than the secret's, is shown as aria2 put it.
TEST_F(DownloadModelScripted, AnErrorAnswerGivesTheDaemonsMessage)
{
    // The error comes with status 400, as the bare answer to a wrong path does, but here the body
    // is a JSON-RPC error. Its message has to win over the status.
    const HttpResponse refused = HttpResponse::json(
        R"({"id":"1","jsonrpc":"2.0","error":{"code":1,"message":"No more sessions"}})", 400);
    daemon.on("aria2.getVersion", refused);
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    EXPECT_FALSE(model->isConnected());
    EXPECT_EQ(model->alertMessage(), text("aria2 回答了错误：%1").arg("No more sessions"));
}

// A list aria2 gives but the page cannot take is said in words under a connection that
// stays; once a list comes again, it shows and the words go.
TEST_F(DownloadModelScripted, AListThatCannotBeShownIsSaidWhileConnected)
{
    // A waiting list past the bound: a torrent of 130,000 files, as a daemon that sends every
    // key lists it.
    QByteArray files;
    // An entry takes up to 142 bytes with its comma, so 130,000 of them come to roughly 18 million
    // bytes. arg() replaces both places marked %1 with the same number.
    for (int i = 0; i < 130'000; ++i)
        files += (i ? "," : "") + QStringLiteral(R"({"completedLength":"0","index":"%1","length":"1048576",)"
                                                 R"("path":"/srv/torrents/archive/volume/part-%1.bin",)"
                                                 R"("selected":"true","uris":[]})")
                                      .arg(i + 1)
                                      .toUtf8();
    const QByteArray oversize = R"([{"gid":"00000000000000bb","status":"waiting","totalLength":"0",)"
                                R"("completedLength":"0","downloadSpeed":"0","dir":"/srv","files":[)" +
                                files + R"(],"connections":"0"}])";
    // Guards the case itself: if the bound were raised above this answer, the test would stop here
    // and not fail later for a confusing reason.
    ASSERT_GT(oversize.size(), Aria2Api::maxAnswerSize);
    const struct
    {
        const char* what;
        HttpResponse waiting;
        QString problem;
    } cases[] = {
        {"an answer past the bound", aria2Answer(oversize),
         text("aria2 的任务列表超过 %1 MB，无法显示").arg(16)},
        {"a task without its connections",
         aria2Answer(R"([{"gid":"00000000000000bb","status":"waiting",)"
                     R"("totalLength":"0","completedLength":"0",)"
                     R"("downloadSpeed":"0","dir":"/srv","files":[]}])"),
         text("无法读取 aria2 的任务列表：%1")
             .arg(Aria2ClientError::serialization(QString()).localizedDescription())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        daemon.on("aria2.tellWaiting", c.waiting);
        auto model = makeLoaded();
        ASSERT_TRUE(test::finish(model->connect()));
        EXPECT_TRUE(model->isConnected());
        EXPECT_EQ(model->connectionStatusText(), text("aria2.connection.connected"));
        // Compares only the beginning, because details about the unreadable answer may follow the
        // fixed words.
        EXPECT_TRUE(model->listProblem().startsWith(c.problem)) << model->listProblem().toStdString();
        EXPECT_TRUE(model->refreshTimer());

        daemon.on("aria2.tellWaiting", aria2Answer("[]"));
        ASSERT_TRUE(test::finish(model->refreshDownloads()));
        EXPECT_EQ(model->listProblem(), "");
        // The one row is the active task from the fixture; the waiting list is now empty.
        EXPECT_EQ(model->downloads()->count(), 1);
    }
}

TEST_F(DownloadModelScripted, AnAutomaticConnectionShowsInTheStatusNotInAnAlert)
{
    prefs.setValue("aria2_auto_connect", true);
    auto model = make();
    // Being connected is not enough, since the first list may still be on its way. The row count
    // below needs the loading to be over as well.
    ASSERT_TRUE(waitUntil([&] { return model->isConnected() && !model->isLoading(); }));
    EXPECT_FALSE(model->showingAlert());
    EXPECT_EQ(model->connectionStatusText(), text("aria2.connection.connected"));
    EXPECT_EQ(model->downloads()->count(), 1);
    EXPECT_TRUE(model->autoConnect());

    // Asked for by the viewer, the outcome is an alert.
    ASSERT_TRUE(test::finish(model->connect()));
    EXPECT_TRUE(model->showingAlert());
    EXPECT_EQ(model->alertTitle(), text("connection_successful"));
    EXPECT_EQ(model->alertMessage(), text("已成功连接到 aria2c"));
}

TEST_F(DownloadModelScripted, ATickDuringAHeldRefreshIsSkipped)
{
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    ASSERT_EQ(model->downloads()->count(), 1);

    test::HeldAnswer held(HttpResponse::json(test::aria2Fixture("tell-active.json")));
    // The handler by value: the daemon may still answer a last tick after the test body.
    daemon.on("aria2.tellActive",
              [answer = held.handler()](const nlohmann::json&) { return answer(test::HttpRequest{}); });
    // Forgets the requests made while connecting, so the counts below start with this tick. One
    // refresh sends three requests.
    daemon.server.clearRequests();
    model->tick();
    ASSERT_TRUE(daemon.server.waitForRequests(3));
    model->tick();
    model->tick();
    QCoreApplication::processEvents();
    // Still the three requests of the first tick: the two further ticks sent nothing while the
    // list was held.
    EXPECT_EQ(daemon.server.requestCount(), 3);
    held.release();
    // Once the held answer is in, ticks refresh again.
    EXPECT_TRUE(waitUntil([&] {
        model->tick();
        // Three requests from the held refresh and three from the next make six. The ticks are
        // repeated because the first of them may still come before the held refresh has ended.
        return daemon.server.requestCount() >= 6;
    }));
}

TEST_F(DownloadModelScripted, ConnectingTwiceLeavesOneTimer)
{
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    ASSERT_TRUE(test::finish(model->connect()));
    // Timers are children of the model, so one left over from the first connection would be found
    // here and would go on polling alongside the new one.
    EXPECT_EQ(model->findChildren<QTimer*>().size(), 1);
    ASSERT_TRUE(model->refreshTimer());
    EXPECT_TRUE(model->refreshTimer()->isActive());

    // Hidden, it polls no more; shown again, it refreshes at once.
    model->setShown(false);
    EXPECT_FALSE(model->refreshTimer());
    daemon.server.clearRequests();
    model->setShown(true);
    EXPECT_TRUE(model->refreshTimer());
    // The polling interval is an hour, so these three requests can only come from showing the
    // page.
    EXPECT_TRUE(daemon.server.waitForRequests(3));
}

TEST_F(DownloadModelScripted, PollsUpdateRowsInPlace)
{
    auto model = makeLoaded();
    ASSERT_TRUE(test::finish(model->connect()));
    DownloadListModel* list = model->downloads();
    ASSERT_EQ(list->count(), 1);
    // A reset makes attached views drop their selection and scroll position, so a poll has to
    // report exact inserts, removals and changes instead.
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(list, &QAbstractItemModel::dataChanged);

    // The same task, further along, behind a new one.
    QByteArray answer = test::aria2Fixture("tell-active.json");
    // The pattern includes the key that follows, so a completedLength with something else after it
    // is left alone. If the fixture no longer matched, nothing would be replaced and the progress
    // check below would fail.
    answer.replace(R"("completedLength":"524288","connections")",
                   R"("completedLength":"1048576","connections")");
    daemon.on("aria2.tellActive", HttpResponse::json(answer));
    daemon.on("aria2.tellWaiting",
              aria2Answer(
                  R"([{"gid":"00000000000000aa","status":"waiting","totalLength":"0","completedLength":"0",)"
                  R"("downloadSpeed":"0","dir":"/d","files":[],"connections":"0"}])"));
    ASSERT_TRUE(test::finish(model->refreshDownloads()));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(list->rowOf("5c2f0b7e9a1d3f40"), 0);
    // 1048576 bytes done at 25.0% means a total of about 4194304, so the task stood at 12.5%
    // before this refresh.
    EXPECT_EQ(list->data(list->index(0), DownloadListModel::ProgressTextRole), "25.0%");
    EXPECT_EQ(list->rowOf("00000000000000aa"), 1);

    // The first task gone: one row removed, the other kept.
    daemon.on("aria2.tellActive", aria2Answer("[]"));
    ASSERT_TRUE(test::finish(model->refreshDownloads()));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(list->count(), 1);
    // The waiting task moves up from row 1 to row 0 through the removal alone, without being
    // inserted again.
    EXPECT_EQ(list->rowOf("00000000000000aa"), 0);
}

} // namespace
} // namespace orvane
