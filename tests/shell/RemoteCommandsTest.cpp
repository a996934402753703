// The remote's Menu and Play/Pause buttons: each press is logged, and reaches the current
// navigator or the registered receiver when there is one.

#include "shell/RemoteCommands.h"
#include "core/platform/Log.h"
#include "player/INavigator.h"
#include "player/RemoteControlAction.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Two fakes record what the remote's commands deliver, while a capture sink holds what is logged.
// Each test presses once with nobody listening and then with a fake in place, so the log count
// runs ahead of the fake's count. The current navigator and the bean container are shared by the
// whole program, so each test detaches its fake before it ends.
struct CountingNavigator final : INavigator
{
    void navigate(const QVariant&) override { ++pushes; }
    void back() override { ++backs; }
    int pushes = 0;
    int backs = 0;
};

struct RecordingRemoteAction final : RemoteControlAction
{
    void onRemoteControl(RemoteControlType type, const std::optional<QVariantMap>& data) override
    {
        commands.append(type);
        // Stays true once any call has brought data, so a single check at the end covers them all.
        withData = withData || data.has_value();
    }
    QList<RemoteControlType> commands;
    bool withData = false;
};

TEST(RemoteCommands, MenuGoesBackThroughTheCurrentNavigatorAndIsAlwaysLogged)
{
    log::CaptureSink sink;
    RemoteCommands::exitCommand();
    EXPECT_EQ(sink.entries().filter("ESC / Menu pressed").size(), 1);

    auto navigator = std::make_shared<CountingNavigator>();
    setCurrentNavigator(navigator);
    RemoteCommands::exitCommand();
    RemoteCommands::exitCommand();
    EXPECT_EQ(navigator->backs, 2);
    EXPECT_EQ(navigator->pushes, 0);
    // One press without a navigator and two with it.
    EXPECT_EQ(sink.entries().filter("ESC / Menu pressed").size(), 3);
    EXPECT_TRUE(sink.entries().first().contains("RemoteCommands.cpp[body]:"));
    setCurrentNavigator(nullptr);
}

TEST(RemoteCommands, PlayPauseReachesTheRegisteredReceiverWhileItLives)
{
    log::CaptureSink sink;
    RemoteCommands::playPauseCommand();

    auto receiver = std::make_shared<RecordingRemoteAction>();
    DI::Bean::shared().registerBean<RemoteControlAction>(receiver, std::nullopt, DI::Scope::global());
    RemoteCommands::playPauseCommand();
    // Exactly one command: the press made before the registration is not delivered later.
    EXPECT_EQ(receiver->commands, QList<RemoteControlType>{RemoteControlType::playPause});
    EXPECT_FALSE(receiver->withData);

    // The container holds the receiver weakly: once the player page is gone nothing answers.
    receiver.reset();
    RemoteCommands::playPauseCommand();
    EXPECT_EQ(sink.entries().filter("Play / Pause pressed").size(), 3);
}

} // namespace
