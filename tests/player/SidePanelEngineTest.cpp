// The side panel over real libmpv playing a clip with two audio and two subtitle tracks:
// the panel lists the engine's tracks and its choice reaches the engine.
#include "LibmpvPlayer.h"
#include "PlayerStage.h"

#include "player/PlayerControlCallbacks.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerUIState.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(SidePanelEngine, ListsTheClipsTracksAndSwitchesAudio)
{
    constexpr auto timeout = std::chrono::seconds(60);
    LibmpvPlayer player;
    PlayerFixture& page = player.page;
    std::unique_ptr<PlayerControlCallbacks> callbacks = page.viewModel->callbacks();
    player.play();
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
    // In, with its right edge on the television's 80-pixel margin.
    ASSERT_TRUE(waitUntil([&] { return column->x() == 1920 - 80 - column->width(); }));
    stage.grab(QStringLiteral("track-panel-libmpv"));

    // Before any choice the row of the sound track libmpv plays carries the mark, and no other.
    const QString playing = player.property("aid");
    int playingRow = -1;
    for (int i = 0; i < audios; ++i)
        playingRow = media.audios().at(i).ID == playing ? i : playingRow;
    ASSERT_GE(playingRow, 0) << playing.toStdString();
    for (int i = 0; i < audios; ++i) {
        QQuickItem* mark =
            itemNamed(stage.item(QStringLiteral("audioRow%1").arg(i)), QStringLiteral("trackMark"));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), i == playingRow) << i;
    }

    QMetaObject::invokeMethod(row, "activated");
    EXPECT_EQ(media.selectedAudioIndex(), japanese);
    EXPECT_FALSE(page.viewModel->uiState()->showingSidePanel());
    const QString expected = media.audios().at(japanese).ID;
    ASSERT_TRUE(waitUntil([&] { return player.property("aid") == expected; }, timeout));

    player.engine->quit();
    EXPECT_TRUE(waitUntil([&] { return !player.engine->hasHandle(); }, timeout));
}

} // namespace
