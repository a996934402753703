// `orvane <link>` as the desktop runs it: the first start keeps running and resolves its link,
// later starts hand theirs over and end. Real processes, offscreen, sharing the test's
// runtime folder.
#include "DesktopEntry.h"
#include "support/Wait.h"

#include "core/database/DataManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <csignal>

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

TEST(DesktopEntry, TheFirstStartResolvesItsOwnLinkOnceShown)
{
    App first({"orvane://route/media/m7"});
    ASSERT_TRUE(first.waitForLine("route to path: /media/m7")) << first.output.toStdString();
    const qsizetype shownAt = first.output.indexOf("root page shown");
    EXPECT_GE(shownAt, 0);
    EXPECT_GT(first.output.indexOf("route to path: /media/m7"), shownAt);
}

} // namespace
