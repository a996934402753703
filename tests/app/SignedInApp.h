#pragma once

#include "AppWindow.h"
#include "OrvaneApp.h"
#include "PageModules.h"
#include "PlayerWiring.h"
#include "SharedInstanceRelease.h"

#include "shell/RootTabs.h"
#include "shell/RouteDestinations.h"

#include <memory>

namespace orvane::test {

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
