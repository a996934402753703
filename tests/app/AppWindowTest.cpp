/*
 * Tests the app window at two levels. The AppWindow tests work inside this process, sending keys
 * to a real window and reading the log, or parsing arguments alone. The AppProgram test runs the
 * built binary and judges it by its output and exit status.
 */
#include "AppWindow.h"
#include "support/Wait.h"

#include "core/platform/Log.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <csignal>

using namespace orvane;

TEST(AppWindow, PlayPauseKeysReachTheRemoteCommands)
{
    AppWindow app(AppWindow::Options{});
    QQuickWindow* window = app.window();
    ASSERT_NE(window, nullptr);
    auto* root = window->findChild<QQuickItem*>("rootPage");
    // Keys go to the item with active focus, so they are sent only once the root page has it.
    ASSERT_TRUE(test::waitUntil([&] { return root->hasActiveFocus(); }));
    log::CaptureSink sink;
    QTest::keyClick(window, Qt::Key_Space);
    // The media key has no text, which QTest's key clicks need.
    QKeyEvent mediaKey(QEvent::KeyPress, Qt::Key_MediaTogglePlayPause, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &mediaKey);
    // One entry from Space and one from the media key.
    EXPECT_EQ(sink.entries().filter("Play / Pause pressed").size(), 2);
}

TEST(AppWindow, ArgumentsChooseFullScreen)
{
    EXPECT_TRUE(AppWindow::parseArguments({"orvane", "--fullscreen"}).fullScreen);
    EXPECT_FALSE(AppWindow::parseArguments({"orvane"}).fullScreen);
}

TEST(AppProgram, StartsShowsTheRootPageAndQuitsCleanly)
{
    QProcess app;
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(ORVANE_APP_BINARY), {});
    ASSERT_TRUE(app.waitForStarted());
    QByteArray output;
    const bool shown = test::waitUntil([&] {
        // readAll drains the pipe, so the pieces are gathered in case the message arrives split.
        output += app.readAll();
        // An app that ends early stops the wait at once; the assertion below then fails with its
        // output.
        return output.contains("root page shown") || app.state() == QProcess::NotRunning;
    });
    ASSERT_TRUE(shown && output.contains("root page shown")) << output.toStdString();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    // An unhandled SIGTERM would count as CrashExit, so the app must catch it and quit by itself.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << output.toStdString();
}
