// The channel switcher: positions, wrapping, the banner and its hide timer.

#include "FakeIPTVService.h"

#include "core/platform/Log.h"
#include "iptv/TVChannelSwitchManager.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace std::chrono_literals;
using test::channel;

namespace {

// Steps a three-channel switcher from a known position per row, then checks index, channel,
// callback and banner together, since a switch has to change all four.
TEST(TVChannelSwitchManagerTest, StepsAndWraps)
{
    // An hour outlasts the test, so the hide timer cannot fire midway and each change in the
    // banner comes from a call made here.
    TVChannelSwitchManager switcher(1h);
    QStringList told;
    switcher.onChannelChange = [&](const std::shared_ptr<IPTVChannel>& one) { told.append(one->name); };
    const TVChannelSwitchManager::Channels three{channel("A"), channel("B"), channel("C")};
    struct Case
    {
        int start;
        std::function<void()> step;
        int expected;
    };
    // With indexes 0 to 2, next from 2 wraps to 0 and previous from 0 wraps to 2. The last two
    // rows jump straight to a target, by index from 1 to 2 and by channel from 1 to 0.
    const Case cases[] = {
        {2, [&] { switcher.switchToNextChannel(); }, 0},
        {0, [&] { switcher.switchToPreviousChannel(); }, 2},
        {1, [&] { switcher.switchToChannel(2); }, 2},
        {1, [&] { switcher.switchToChannel(*three[0]); }, 0},
    };
    for (const Case& each : cases) {
        switcher.setupChannelList(three, three[each.start]);
        EXPECT_FALSE(switcher.isShowingChannelInfo());
        // Cleared after the setup so that the list holds what the step alone reported; comparing
        // it with a one-name list also catches a switch that reports twice.
        told.clear();
        each.step();
        EXPECT_EQ(switcher.currentChannelIndex(), each.expected);
        EXPECT_EQ(switcher.currentChannel(), three[each.expected]);
        EXPECT_EQ(told, QStringList{three[each.expected]->name});
        EXPECT_TRUE(switcher.isShowingChannelInfo());
        switcher.hideChannelInfo();
    }

    switcher.setupChannelList(three, three[1]);
    // Offsets far beyond the list either way land within it.
    EXPECT_EQ(switcher.channel(-7)->name, "A");
    // From index 1, an offset of 7 gives 8, which is 2 modulo 3, so C; the -7 above gives -6,
    // which is 0 modulo 3, so A.
    EXPECT_EQ(switcher.channel(7)->name, "C");
    // Both look without moving: if nextChannel had moved to C, previousChannel would answer B
    // instead of A.
    EXPECT_EQ(switcher.nextChannel()->name, "C");
    EXPECT_EQ(switcher.previousChannel()->name, "A");
    EXPECT_TRUE(switcher.canSwitchChannels());
}

TEST(TVChannelSwitchManagerTest, RefusalsChangeNothing)
{
    log::CaptureSink logs;
    TVChannelSwitchManager switcher(1h);
    int told = 0;
    switcher.onChannelChange = [&](const std::shared_ptr<IPTVChannel>&) { ++told; };
    // No list has been set up yet, so both directions must be refused with a log line and without
    // a callback.
    switcher.switchToNextChannel();
    switcher.switchToPreviousChannel();
    EXPECT_TRUE(logs.contains("Cannot switch channel: channel list is empty"));
    EXPECT_EQ(switcher.nextChannel(), nullptr);

    const TVChannelSwitchManager::Channels three{channel("A"), channel("B"), channel("C")};
    auto stranger = channel("Z");
    // A channel outside the list is still kept as the current one while the index falls back to 0,
    // so index and channel disagree here: position 0 holds A, the current channel is Z.
    switcher.setupChannelList(three, stranger);
    EXPECT_EQ(switcher.currentChannelIndex(), 0);
    EXPECT_EQ(switcher.currentChannel(), stranger);
    EXPECT_TRUE(logs.contains("Setup channel list with 3 channels, current index: 0"));
    // The two nearest indexes outside the valid range of 0 to 2.
    for (int index : {-1, 3}) {
        switcher.switchToChannel(index);
        EXPECT_TRUE(logs.contains(QString("Invalid channel index: %1").arg(index)));
    }
    switcher.switchToChannel(*stranger);
    EXPECT_TRUE(logs.contains("Channel not found in list: Z"));
    EXPECT_EQ(switcher.currentChannel(), stranger);
    // Counts from the start of the test, so it covers the empty list, both bad indexes and the
    // unknown channel at once.
    EXPECT_EQ(told, 0);

    // One channel: a switch goes to it again, and there is nothing to hint at.
    switcher.setupChannelList({three[0]}, three[0]);
    switcher.switchToNextChannel();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(switcher.canSwitchChannels());
}

TEST(TVChannelSwitchManagerTest, TheBannerStaysTheWholeWhileAfterTheLastSwitch)
{
    // Short enough to let the hide timer really run out within the test.
    TVChannelSwitchManager switcher(300ms);
    const TVChannelSwitchManager::Channels three{channel("A"), channel("B"), channel("C")};
    switcher.setupChannelList(three, three[0]);
    switcher.switchToNextChannel();
    // Used before the second switch and not after it, because that switch may replace the timer;
    // the later checks ask for the timer again.
    const QTimer* first = switcher.channelInfoTimer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->interval(), 300);
    switcher.switchToNextChannel();
    // The second switch starts a while of its own.
    ASSERT_NE(switcher.channelInfoTimer(), nullptr);
    EXPECT_TRUE(switcher.channelInfoTimer()->isActive());
    EXPECT_TRUE(test::waitUntil([&] { return !switcher.isShowingChannelInfo(); }));
    // Once the banner is hidden no timer is kept, so a null pointer here means that no countdown
    // is pending.
    EXPECT_EQ(switcher.channelInfoTimer(), nullptr);
}

} // namespace
