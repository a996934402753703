/*
 * Checks three small pieces of the shell by value: a bit set of device kinds, an environment whose
 * title bar height has a floor, and the rules that fold several preference values into one. The
 * tests share no state, so they can run in any order.
 */
#include "shell/DeviceOptions.h"
#include "shell/EnvironmentValues.h"
#include "shell/OffsetPreferenceKeys.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(DeviceOptions, MembersAndSetOperations)
{
    EXPECT_EQ(DeviceOptions::phone.rawValue(), 2);
    EXPECT_EQ(DeviceOptions::pad.rawValue(), 4);
    EXPECT_EQ(DeviceOptions::mac.rawValue(), 8);
    EXPECT_EQ(DeviceOptions::tv.rawValue(), 16);
    EXPECT_EQ(DeviceOptions::current, DeviceOptions::tv);

    // Phone is 2 and pad is 4, so the set holds 6, and the current device, tv at 16, is outside
    // it.
    const DeviceOptions handheld{DeviceOptions::phone, DeviceOptions::pad};
    EXPECT_EQ(handheld.rawValue(), 6);
    EXPECT_FALSE(handheld.contains(DeviceOptions::current));
    EXPECT_TRUE(DeviceOptions{DeviceOptions::tv}.contains(DeviceOptions::current));
    EXPECT_FALSE(DeviceOptions{}.contains(DeviceOptions::current)) << "an empty set applies nowhere";

    EXPECT_EQ((handheld | DeviceOptions::tv).rawValue(), 22);
    EXPECT_EQ((handheld & DeviceOptions::pad), DeviceOptions::pad);
    // Pad is in both sets and cancels out: 6 xor 12 leaves 10, which is phone and mac.
    EXPECT_EQ((handheld ^ DeviceOptions{DeviceOptions::pad, DeviceOptions::mac}).rawValue(), 10);
    EXPECT_TRUE(DeviceOptions::phone.isSubset(handheld));
    EXPECT_TRUE(handheld.isDisjoint(DeviceOptions::tv));
    EXPECT_TRUE(DeviceOptions().isEmpty());

    DeviceOptions set;
    // insert and remove report whether the set changed, so the repeat of each call gives false.
    EXPECT_TRUE(set.insert(DeviceOptions::mac));
    EXPECT_FALSE(set.insert(DeviceOptions::mac));
    EXPECT_TRUE(set.remove(DeviceOptions::mac));
    EXPECT_FALSE(set.remove(DeviceOptions::mac));
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(DeviceOptions::of(ORVXDeviceType::pad), DeviceOptions::pad);
}

TEST(EnvironmentValues, TitleBarHeightNeverReadsBelow40AndTheDeviceIsTheTv)
{
    EnvironmentValues environment(nullptr);
    EXPECT_EQ(environment.deviceType(), ORVXDeviceType::tv);
    const struct
    {
        qreal set;
        qreal reads;
    } cases[] = {{24, 40}, {40, 40}, {60, 60}, {0, 40}};
    // The floor of 40 holds before a height is set as well.
    EXPECT_EQ(environment.titleBarHeight(), 40) << "nothing set";
    for (const auto& c : cases) {
        environment.setTitleBarHeight(c.set);
        EXPECT_EQ(environment.titleBarHeight(), c.reads) << "set " << c.set;
    }
}

TEST(OffsetPreferenceKeys, SumOrLastWins)
{
    // ViewOffsetKey adds, 10 + 15 = 25, and gives 0 for no values; the other two keep the last
    // value.
    EXPECT_EQ(combinedPreference<ViewOffsetKey>({10, 15}), 25);
    EXPECT_EQ(combinedPreference<OffsetKey>({10, 15}), 15);
    EXPECT_EQ(combinedPreference<PageOffsetPreferenceKey>({10, 15}), 15);
    EXPECT_EQ(combinedPreference<ViewOffsetKey>({}), 0);
}
