// The side panel over real libmpv playing a clip with two audio and two subtitle tracks:
// the panel lists the engine's tracks and its choice reaches the engine.
#include "HeadlessRenderView.h"
#include "PlayerFixture.h"
#include "PlayerStage.h"

#include "engine/ORVXMPVPlayerViewModel.h"
#include "player/PlayerControlCallbacks.h"
#include "player/PlayerDelegate.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerUIState.h"
#include "support/FixtureHttpServer.h"
#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <mpv/client.h>

using namespace orvane;
using namespace orvane::test;

namespace {

QString mpvProperty(const HeadlessRenderView& view, const char* name)
{
    char* value = mpv_get_property_string(view.handle(), name);
    QString text = value ? QString::fromUtf8(value) : QStringLiteral("<unavailable>");
    mpv_free(value);
    return text;
}

TEST(SidePanelEngine, ListsTheClipsTracksAndSwitchesAudio)
{
    constexpr auto timeout = std::chrono::seconds(60);
    FixtureHttpServer server;
    ASSERT_TRUE(server.serveFile("/clip.mkv", TestMedia::multiTrackVideo(), "video/x-matroska"));
    PlayerFixture page;
    PositionStore store;
    auto view = std::make_shared<HeadlessRenderView>();
    auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    engine->setOption({{"ao", "null"}});
    auto delegate = std::make_shared<PlayerDelegate>(store.positions);
    delegate->setViewModel(page.viewModel);
    engine->setDelegate(delegate);
    page.viewModel->setPlayer(engine);
    std::unique_ptr<PlayerControlCallbacks> callbacks = page.viewModel->callbacks();

    // Slowed down, so the short clip still plays while the panel is used.
    engine->setSpeed(0.25);
    engine->loadVideo(server.url("/clip.mkv").toString());
    PlayerMediaState& media = *page.viewModel->mediaState();
    ASSERT_TRUE(
        waitUntil([&] { return media.audios().size() >= 2 && media.subtitles().size() >= 2; }, timeout));

    page.viewModel->uiState()->setControlsVisible(false);
    PlayerStage stage("Item {\n"
                      "  id: root\n"
                      "  width: 1920; height: 1080\n"
                      "  required property var viewModel\n"
                      "  required property var callbacks\n"
                      "  PlayerEventView {\n"
                      "    anchors.fill: parent; focus: true\n"
                      "    viewModel: root.viewModel; callbacks: root.callbacks\n"
                      "  }\n"
                      "}\n",
                      {{"viewModel", QVariant::fromValue<QObject*>(page.viewModel.get())},
                       {"callbacks", QVariant::fromValue<QObject*>(callbacks.get())}});
    callbacks->showPanel(QStringLiteral("track"));

    // The engine's lists may hold an "off" entry first; the rows follow them one for one.
    const qsizetype audios = media.audios().size();
    int english = -1;
    int japanese = -1;
    for (int i = 0; i < audios; ++i) {
        const QString title = media.audios().at(i).title;
        english = title == QLatin1String("English") ? i : english;
        japanese = title == QLatin1String("Japanese") ? i : japanese;
    }
    ASSERT_GE(english, 0);
    ASSERT_GT(japanese, english);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (row = stage.item(QStringLiteral("audioRow%1").arg(japanese))) != nullptr; }));
    EXPECT_EQ(itemNamed(row, "trackTitle")->property("text").toString(), QStringLiteral("Japanese"));
    EXPECT_NE(stage.item(QStringLiteral("subtitleRow%1").arg(media.subtitles().size() - 1)), nullptr);
    QQuickItem* column = stage.item(QStringLiteral("panelColumn"));
    ASSERT_TRUE(waitUntil([&] { return column->x() == 1920 - column->width(); }));
    stage.grab(QStringLiteral("track-panel-libmpv"));

    QMetaObject::invokeMethod(row, "activated");
    EXPECT_EQ(media.selectedAudioIndex(), japanese);
    EXPECT_FALSE(page.viewModel->uiState()->showingSidePanel());
    const QString expected = media.audios().at(japanese).ID;
    ASSERT_TRUE(waitUntil([&] { return mpvProperty(*view, "aid") == expected; }, timeout));

    engine->quit();
    EXPECT_TRUE(waitUntil([&] { return !engine->hasHandle(); }, timeout));
}

} // namespace
