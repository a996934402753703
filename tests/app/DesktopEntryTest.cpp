// `orvane <link>` as the desktop runs it: the first start keeps running and resolves its link,
// later starts hand theirs over and end. Real processes, offscreen, sharing the test's
// runtime folder.
#include "DesktopEntry.h"
#include "support/Wait.h"

#include "core/database/DataManager.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/LocalCloudRecordStore.h"
#include "core/storage/ORVXICloudKVStorage.h"
#include "model/CacheStorage.h"
#include "settings/AnimationLoader.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <string>
#include <vector>

using namespace orvane;

namespace {

// One `orvane` process whose output is collected as it comes.
struct App
{
    QProcess process;
    QByteArray output;

    explicit App(const QStringList& arguments = {})
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ORVANE_APP_BINARY), arguments);
    }
    ~App()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGTERM);
            process.waitForFinished(10000);
        }
    }

    bool waitForLine(const QByteArray& line)
    {
        return test::waitUntil(
                   [&] {
                       output += process.readAll();
                       return output.contains(line) || process.state() == QProcess::NotRunning;
                   },
                   std::chrono::seconds(60)) &&
               output.contains(line);
    }
    qsizetype count(const QByteArray& line)
    {
        output += process.readAll();
        return output.count(line);
    }
    bool finishes()
    {
        return test::waitUntil([&] { return process.state() == QProcess::NotRunning; },
                               std::chrono::seconds(60));
    }
};

// A file as a killed write leaves it, last changed at `modified`.
void plant(const QString& path, const QDateTime& modified)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("{\"aria2_secret\":\"s3cret\"}");
    file.flush();
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Those of `paths` that exist.
std::vector<std::string> present(const QStringList& paths)
{
    std::vector<std::string> found;
    for (const QString& path : paths) {
        if (QFile::exists(path))
            found.push_back(path.toStdString());
    }
    return found;
}

std::vector<std::string> all(const QStringList& paths)
{
    std::vector<std::string> every;
    for (const QString& path : paths)
        every.push_back(path.toStdString());
    return every;
}

TEST(DesktopEntry, TheLinkArgument)
{
    EXPECT_EQ(DesktopEntry::linkArgument(QStringList{"orvane"}), "");
    EXPECT_EQ(DesktopEntry::linkArgument(QStringList({"orvane", "--fullscreen"})), "");
    EXPECT_EQ(DesktopEntry::linkArgument(QStringList({"orvane", "--fullscreen", "orvane://route/media/m1"})),
              "orvane://route/media/m1");
}

TEST(DesktopEntry, LaterStartsHandTheirLinkToTheRunningApp)
{
    App first;
    ASSERT_TRUE(first.waitForLine("root page shown")) << first.output.toStdString();

    App second({"orvane://route/media/m1"});
    ASSERT_TRUE(second.finishes());
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process.exitCode(), 0) << second.process.readAll().toStdString();
    EXPECT_FALSE(second.process.readAll().contains("root page shown"));
    ASSERT_TRUE(first.waitForLine("route to path: /media/m1")) << first.output.toStdString();

    // Without a link a later start shows the running window; by then the link above would
    // have arrived twice if it had been sent twice.
    App third;
    ASSERT_TRUE(third.finishes());
    EXPECT_EQ(third.process.exitCode(), 0);
    ASSERT_TRUE(first.waitForLine("window raised")) << first.output.toStdString();
    EXPECT_EQ(first.count("route to path: /media/m1"), 1);

    // A link longer than the running app takes: it says so, and so does this start.
    App tooLong({"orvane://route/media/" + QString(16 * 1024, 'm')});
    ASSERT_TRUE(tooLong.finishes());
    EXPECT_EQ(tooLong.process.exitCode(), 1);
    EXPECT_TRUE(tooLong.waitForLine("the running Orvane did not take this start's link"))
        << tooLong.output.toStdString();
    ASSERT_TRUE(first.waitForLine("message dropped: longer than 8192 bytes")) << first.output.toStdString();

    ::kill(pid_t(first.process.processId()), SIGTERM);
    ASSERT_TRUE(first.finishes());
    EXPECT_EQ(first.process.exitCode(), 0) << first.output.toStdString();
}

TEST(DesktopEntry, AStoreThatCannotBeOpenedEndsTheStartWithItsReason)
{
    const QString path = DataManager::defaultPath();
    {
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    App start;
    ASSERT_TRUE(start.finishes());
    EXPECT_EQ(start.process.exitCode(), 1);
    start.output += start.process.readAll();
    EXPECT_TRUE(start.output.contains("Failed to initialize SwiftData container: file is not a database"))
        << start.output.toStdString();
    EXPECT_TRUE(
        start.output.contains(DataManager::openFailureText(path, "file is not a database (26)").toUtf8()))
        << start.output.toStdString();
    EXPECT_FALSE(start.output.contains("root page shown"));
}

TEST(DesktopEntry, DriveSignInRedirectsReachTheDriveHelper)
{
    App first;
    ASSERT_TRUE(first.waitForLine("root page shown")) << first.output.toStdString();

    // Nothing is pending in this run, so the redirect redeems nothing; a drive of another kind
    // is named unknown. Neither is played, and the query is never logged.
    App redirect({"orvane://drive/onedrive?code=M.C107-secret-code&state=st-secret-state"});
    ASSERT_TRUE(redirect.finishes());
    EXPECT_EQ(redirect.process.exitCode(), 0);
    App other({"orvane://drive/elsewhere?code=x"});
    ASSERT_TRUE(other.finishes());
    ASSERT_TRUE(first.waitForLine("unknown drive")) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("ORVXDriveHelper.cpp[resolve(url:)]")) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains(" onedrive\n")) << "logged by its last path component";
    EXPECT_FALSE(first.output.contains("drive link ignored"));
    EXPECT_FALSE(first.output.contains("secret"));
    EXPECT_FALSE(first.output.contains("refused, not a network stream"));
}

// A write killed before its rename leaves its temporary sibling behind (named as Qt names it
// where it cannot write an unnamed file first), holding what the file held. A start removes
// what such writes left before it in the app's own folders, once it is the one app: a later
// start that hands its link over removes nothing, since the running app may be writing.
TEST(DesktopEntry, AStartRemovesWhatWritesKilledBeforeItLeftAndALaterStartTouchesNothing)
{
    const QString hashed(64, QLatin1Char('a'));
    const QStringList leftovers = {
        paths::configDir() + "/preferences.json.jNOjfr",
        paths::dataDir() + "/credentials.json.XSiWZq",
        paths::dataDir() + "/cloud-store.json.BGoEDl",
        paths::sharedDir() + "/group.top.keltam.app.Orvane.json.aBcDeF",
        LocalCloudRecordStore::defaultFolder() + "/" + hashed + ".record.aBcDeF",
        ORVXICloudKVStorage::filesFolder(CloudKeyValueStore::defaultContainerPath()) +
            "/%40store%2Fsites.json.aBcDeF",
        CacheStorage::defaultFolder() + "/" + hashed + ".json.aBcDeF",
        AnimationLoader::defaultCacheFolder() + "/" + hashed + ".json.aBcDeF",
    };
    const QStringList kept = {
        paths::dataDir() + "/CustomAnimations/imported.json.aBcDeF", // an animation the user imported
        paths::configDir() + "/preferences.json.corrupt",            // an unreadable file kept
        paths::configDir() + "/notes.txt.aBcDeF",
    };
    const QString newer = paths::dataDir() + "/credentials.json.NeWeRr";
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& path : leftovers + kept)
        plant(path, anHourAgo);
    // Changed after the start: a write of this run, or of another app that is running.
    plant(newer, QDateTime::currentDateTime().addSecs(3600));

    App first;
    ASSERT_TRUE(first.waitForLine("root page shown")) << first.output.toStdString();
    EXPECT_EQ(present(leftovers), all({}));
    EXPECT_EQ(present(kept + QStringList{newer}), all(kept + QStringList{newer}));

    // Writes of the running app, as far as a later start can tell: a later start must leave
    // them, however long they have been under way.
    for (const QString& path : leftovers)
        plant(path, anHourAgo);
    App second({"orvane://route/media/m1"});
    ASSERT_TRUE(second.finishes());
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_EQ(present(leftovers), all(leftovers));

    // Killed, the running app leaves them for good; the next start removes them.
    ::kill(pid_t(first.process.processId()), SIGKILL);
    ASSERT_TRUE(first.finishes());
    App third;
    ASSERT_TRUE(third.waitForLine("root page shown")) << third.output.toStdString();
    EXPECT_EQ(present(leftovers), all({}));
    EXPECT_EQ(present(kept), all(kept));
}

TEST(DesktopEntry, TheFirstStartResolvesItsOwnLinkOnceShown)
{
    App first({"orvane://route/media/m7"});
    ASSERT_TRUE(first.waitForLine("route to path: /media/m7")) << first.output.toStdString();
    const qsizetype shownAt = first.output.indexOf("root page shown");
    EXPECT_GE(shownAt, 0);
    EXPECT_GT(first.output.indexOf("route to path: /media/m7"), shownAt);
}

} // namespace
