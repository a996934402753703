#pragma once

#include "HeadlessRenderView.h"
#include "PlayerFixture.h"

#include "engine/ORVXMPVPlayerViewModel.h"
#include "player/PlayerDelegate.h"
#include "support/FixtureHttpServer.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <mpv/client.h>

#include <memory>

namespace orvane::test {

// A player page's state over real libmpv, headless and silent, with the multi-track clip
// served on loopback and the page's event delegate attached.
struct LibmpvPlayer
{
    FixtureHttpServer server;
    PlayerFixture page;
    PositionStore store;
    std::shared_ptr<HeadlessRenderView> view = std::make_shared<HeadlessRenderView>();
    std::shared_ptr<ORVXMPVPlayerViewModel> engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    std::shared_ptr<PlayerDelegate> delegate = std::make_shared<PlayerDelegate>(store.positions);

    LibmpvPlayer()
    {
        EXPECT_TRUE(server.serveFile("/clip.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));
        engine->setOption({{"ao", "null"}});
        delegate->setViewModel(page.viewModel);
        engine->setDelegate(delegate);
        page.viewModel->setPlayer(engine);
    }

    // Plays the clip slowed down, so that it still plays while the test acts.
    void play()
    {
        engine->setSpeed(0.25);
        engine->loadVideo(server.url("/clip.mkv").toString());
    }

    // A property as libmpv reports it, or "<unavailable>".
    QString property(const char* name) const
    {
        char* value = mpv_get_property_string(view->handle(), name);
        QString text = value ? QString::fromUtf8(value) : QStringLiteral("<unavailable>");
        mpv_free(value);
        return text;
    }
};

} // namespace orvane::test
