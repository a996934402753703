#pragma once

#include "AppWindow.h"
#include "OrvaneApp.h"
#include "PageModules.h"
#include "PlayerWiring.h"
#include "RenderTestSupport.h"
#include "SharedInstanceRelease.h"
#include "support/DemoServerFixture.h"

#include "model/SiteManager.h"
#include "server/ServerApiCompat.h"
#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>

namespace orvane::test {

// Runs orvane-demo-sign-in with `arguments` on the test's profile, with the demo's password
// (a WebDAV share's too) in its environment.
inline void runDemoSignIn(const QStringList& arguments)
{
    QProcess signIn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_DEMO_PASSWORD", demoServerPassword());
    signIn.setProcessEnvironment(environment);
    signIn.setProcessChannelMode(QProcess::MergedChannels);
    signIn.start(ORVANE_BINARY_DIR "/tools/demo-sign-in/orvane-demo-sign-in", arguments);
    ASSERT_TRUE(signIn.waitForFinished(120'000));
    ASSERT_EQ(signIn.exitCode(), 0) << signIn.readAll().toStdString();
}

// Signs in to the demo server at `server` as a viewer would, through orvane-demo-sign-in, and
// sets up what the app's main would: real server facades, libmpv without sound.
inline void signInToDemoServer(const QString& kind, const QUrl& server)
{
    runDemoSignIn({"--kind", kind, "--server", server.toString().chopped(1)});
    if (::testing::Test::HasFatalFailure())
        return;
    SiteManager::setFacadeFactory(
        [](SiteModel::SiteType type, const QMap<QString, QString>& params) -> std::shared_ptr<IApiCompat> {
            return makeServerApiCompat(type, params);
        });
    storePlayerSettings(VideoPlayerType::Mpv, PlayerRenderBackend::Metal);
    useSilentAudioOutput();
}

// The app of main(), over the profile the test main's XDG folders name: made once the test has
// signed in, so that its shared instances read that profile when they are first used.
struct SignedInApp
{
    SharedInstanceRelease release;
    OrvaneApp app;
    std::unique_ptr<AppWindow> window;

    SignedInApp()
    {
        wirePlayer();
        RootTabs::shared().clearPages();
        RouteDestinations::shared().clear();
        registerPageModules(appPageModules(), RootTabs::shared(), RouteDestinations::shared());
        window = std::make_unique<AppWindow>(AppWindow::Options{});
        OrvaneApp::startMainWindowTask();
    }
};

} // namespace orvane::test
