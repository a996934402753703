// Remote commands: their numbers, the receiver the shell finds in the dependency container,
// the broadcasting proxy, and play/pause reaching real libmpv.
#include "LibmpvPlayer.h"
#include "PlayerFixture.h"

#include "player/PlayerDelegate.h"
#include "player/PlayerPlaybackState.h"
#include "player/PlayerUIState.h"
#include "player/RemoteControlActionProxy.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Writes down each command with the receiver's name.
class Receiver final : public RemoteControlAction
{
public:
    Receiver(QString name, QStringList& log)
        : name_(std::move(name))
        , log_(log)
    {}

    void onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data) override
    {
        log_.append(QStringLiteral("%1 %2%3").arg(name_).arg(qint64(type)).arg(data ? " with data" : ""));
    }

private:
    QString name_;
    QStringList& log_;
};

TEST(RemoteControlType, RawValues)
{
    for (qint64 raw : {-1LL, 10LL, 42LL, std::numeric_limits<qint64>::min()})
        EXPECT_EQ(remoteControlTypeFromRaw(raw), std::nullopt) << raw;
    for (qint64 raw = 0; raw <= 9; ++raw) {
        ASSERT_TRUE(remoteControlTypeFromRaw(raw).has_value()) << raw;
        EXPECT_EQ(qint64(*remoteControlTypeFromRaw(raw)), raw);
        EXPECT_EQ(qint64(allRemoteControlTypes()[raw]), raw);
    }
    EXPECT_EQ(remoteControlTypeFromRaw(7), RemoteControlType::playPause);
}

TEST(RemoteControlAction, TheContainerFindsTheRegisteredViewModelOnlyWhileItLives)
{
    DI::Bean& container = DI::Bean::shared();
    const auto find = [&] {
        return container.resolve<RemoteControlAction>(std::nullopt, DI::Scope::global());
    };
    EXPECT_EQ(find(), nullptr);

    auto first = std::make_unique<PlayerFixture>();
    container.registerBean<RemoteControlAction>(first->viewModel, std::nullopt, DI::Scope::global());
    EXPECT_EQ(find(), first->viewModel);

    // A newer page replaces the registration.
    auto second = std::make_unique<PlayerFixture>();
    container.registerBean<RemoteControlAction>(second->viewModel, std::nullopt, DI::Scope::global());
    EXPECT_EQ(find(), second->viewModel);

    // The container does not keep the page's view model alive.
    first.reset();
    second.reset();
    EXPECT_EQ(find(), nullptr);
}

TEST(RemoteControlActionProxy, PassesCommandsToLiveReceiversInOrder)
{
    QStringList log;
    auto first = std::make_shared<Receiver>("first", log);
    auto second = std::make_shared<Receiver>("second", log);
    RemoteControlActionProxy proxy;
    proxy.addTarget(first);
    proxy.addTarget(second);
    proxy.onRemoteControl(RemoteControlType::playPause, std::nullopt);
    proxy.onRemoteControl(RemoteControlType::jumpForward, QVariantMap{{"x", 1}});
    EXPECT_EQ(log, (QStringList{"first 7", "second 7", "first 4 with data", "second 4 with data"}));

    // A receiver that has gone is skipped, and dropped at the next addition.
    log.clear();
    first.reset();
    proxy.onRemoteControl(RemoteControlType::showControls, std::nullopt);
    EXPECT_EQ(log, QStringList{"second 1"});
    EXPECT_EQ(proxy.targets().size(), 2);
    auto third = std::make_shared<Receiver>("third", log);
    proxy.addTarget(third);
    EXPECT_EQ(proxy.targets().size(), 2);

    // Removing goes by identity and takes every entry of that receiver.
    proxy.addTarget(second);
    proxy.removeTarget(second.get());
    EXPECT_EQ(proxy.targets().size(), 1);
    log.clear();
    proxy.onRemoteControl(RemoteControlType::hideControls, std::nullopt);
    EXPECT_EQ(log, QStringList{"third 2"});

    // Removing something never added changes nothing.
    proxy.removeTarget(first.get());
    proxy.removeTarget(second.get());
    EXPECT_EQ(proxy.targets().size(), 1);
}

TEST(RemoteControlAction, PlayPauseReachesLibmpv)
{
    constexpr auto timeout = std::chrono::seconds(60);
    LibmpvPlayer player;
    PlayerFixture& page = player.page;
    const auto& engine = player.engine;
    DI::Bean::shared().registerBean<RemoteControlAction>(page.viewModel, std::nullopt, DI::Scope::global());
    player.play();
    PlayerPlaybackState& playback = *page.viewModel->playbackState();
    ASSERT_TRUE(waitUntil([&] { return !playback.isLoading() && engine->progress() > 0; }, timeout));
    page.viewModel->uiState()->setControlsVisible(true);
    playback.setIsPlaying(true);

    // As the shell's Play/Pause button sends it.
    const auto press = [] {
        DI::Bean::shared()
            .resolve<RemoteControlAction>(std::nullopt, DI::Scope::global())
            ->onRemoteControl(RemoteControlType::playPause, std::nullopt);
    };
    press();
    EXPECT_FALSE(playback.isPlaying());
    ASSERT_TRUE(waitUntil([&] { return player.property("pause") == "yes"; }, timeout));
    ASSERT_TRUE(waitUntil([&] { return !engine->isPlaying() && !playback.isPlaying(); }, timeout));

    press();
    EXPECT_TRUE(playback.isPlaying());
    ASSERT_TRUE(waitUntil([&] { return player.property("pause") == "no"; }, timeout));
    // The engine's own pause and resume events follow on the GUI thread; the flag ends where
    // the last of them leaves it.
    ASSERT_TRUE(waitUntil([&] { return engine->isPlaying() && playback.isPlaying(); }, timeout));

    engine->quit();
    EXPECT_TRUE(waitUntil([&] { return !engine->hasHandle(); }, timeout));
}

} // namespace
