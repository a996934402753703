// A WebDAV share (rclone) added through the dialog's object, browsed into a folder and back
// by "..", and a clip played by real libmpv through the header the launcher was handed.
#include "DriveListFixture.h"
#include "HeadlessRenderView.h"
#include "RecordingDelegate.h"

#include "core/storage/UserDefaults.h"
#include "drives/AddDriveForm.h"
#include "drives/DriveBrowser.h"
#include "drives/WebDAV.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "support/ProcessFixture.h"
#include "support/StartTask.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

// The stages feed one another: the form leaves a current drive, the browser lists it, the
// browser's launch service yields an address and options, and the engine plays those. A stage
// whose result the next one needs is checked with ASSERT, so the test ends there instead of
// failing again further on.
TEST_F(DriveListFixture, AShareAddedBrowsedAndPlayed)
{
    // The log is searched for this text at the end, so it has to be one that no ordinary log line
    // would contain.
    const QString password = QStringLiteral("e2e-pass-73");
    const QString clip = TestMedia::smallVideo();
    QTemporaryDir tree;
    QDir(tree.path()).mkpath("Films");
    ASSERT_TRUE(QFile::copy(clip, tree.filePath("Films/clip one.mp4")));
    const auto server = startRcloneWebdav(tree.path(), "viewer", password);
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server->port());
    // Capturing starts before the form first uses the password, so the entries checked at the end
    // cover the dialog, the browser and the player.
    log::CaptureSink log;

    // The dialog's confirm against the real share: the check passes and the drive is current.
    AddDriveForm form;
    form.setSelectedType("WebDAV");
    form.setFields("Films share", address, "viewer", password);
    ASSERT_TRUE(finish(form.confirm()));
    ASSERT_EQ(form.failure(), "");
    ASSERT_EQ(DriveManager::shared().drives().size(), 1);

    // A wrong password is refused as such and adds nothing.
    AddDriveForm refused;
    refused.setSelectedType("WebDAV");
    refused.setFields("", address, "viewer", "wrong");
    // finish() is true here as well: it tells that the check came to an end, while failure() tells
    // how.
    ASSERT_TRUE(finish(refused.confirm()));
    EXPECT_EQ(refused.failure(), "drive_check_credentials");
    EXPECT_EQ(DriveManager::shared().drives().size(), 1);

    QTemporaryDir folder;
    UserDefaults prefs(folder.filePath("preferences.json"));
    QString playedUrl;
    PlayLaunchOptions playedOptions;
    DriveBrowser::Services services;
    services.preferences = &prefs;
    // Takes the player page's place and only keeps what it is given. It writes through references,
    // so both variables are declared before the browser and outlive it.
    services.launch = [&](const QString& url, const PlayLaunchOptions& options) {
        playedUrl = url;
        playedOptions = options;
    };
    DriveBrowser browser(services);
    const auto rows = [&] { return browser.files()->files(); };
    const auto shownAt = [&](const QString& path, const QString& name) {
        return waitUntil(
            [&] {
                // Without both conditions a name could be matched against the rows of the folder
                // just left.
                if (browser.isLoading() || browser.path() != path)
                    return false;
                for (const ORVXFile& file : rows())
                    if (file.name == name)
                        return true;
                return false;
            },
            std::chrono::seconds(30));
    };

    browser.appeared();
    ASSERT_TRUE(shownAt("/", "Films"));
    const auto entryNamed = [&](const QString& name) {
        for (const ORVXFile& file : rows())
            if (file.name == name)
                return file;
        // An entry with no name stands for "not found"; the shownAt() before each use makes sure
        // the row is there.
        return ORVXFile();
    };
    ASSERT_TRUE(finish(browser.openFile(entryNamed("Films"))));
    ASSERT_TRUE(shownAt("/Films", "clip one.mp4"));
    ASSERT_TRUE(finish(browser.openFile(entryNamed(".."))));
    ASSERT_TRUE(shownAt("/", "Films"));
    ASSERT_TRUE(finish(browser.openFile(entryNamed("Films"))));
    ASSERT_TRUE(shownAt("/Films", "clip one.mp4"));
    // A file ends in the launch service and not in a new listing, so nothing is waited for once
    // the task has finished.
    ASSERT_TRUE(finish(browser.openFile(entryNamed("clip one.mp4"))));

    // The URL carries no credentials; the header does.
    ASSERT_FALSE(playedUrl.isEmpty());
    EXPECT_TRUE(QUrl(playedUrl).userInfo().isEmpty());
    EXPECT_TRUE(playedUrl.startsWith(address));
    const QString authorization = playedOptions.headers.value("Authorization");
    ASSERT_TRUE(authorization.startsWith("Basic "));

    // Played as the player page hands it to the engine.
    auto view = std::make_shared<HeadlessRenderView>();
    auto delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ORVXMPVPlayerViewModel> engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    // The null audio output lets libmpv play on a machine without a sound device.
    engine->setOption({{"ao", "null"}});
    engine->setDelegate(delegate);
    PlayerOption option;
    option.http = playedOptions.headers;
    engine->loadVideo(playedUrl, option);
    // libmpv knows a duration only after it has opened the clip, so this event proves that the
    // share accepted the header.
    EXPECT_TRUE(waitUntil([&] { return delegate->has(PlayEventType::duration); }, std::chrono::seconds(45)));
    engine->quit();
    waitUntil([&] { return !engine->hasHandle(); }, std::chrono::seconds(45));

    // "Basic abc" leaves "abc". The encoded form gives the password away just as well, so the log
    // is searched for both.
    const QString basic = authorization.mid(int(qstrlen("Basic ")));
    for (const QString& entry : log.entries()) {
        EXPECT_FALSE(entry.contains(password)) << entry.toStdString();
        EXPECT_FALSE(entry.contains(basic)) << entry.toStdString();
    }
}
