/*
 * Checks that page routes compare and hash by path and id together, and that sidebar items made
 * from the same texts still get different ids.
 */
#include "StoreCases.h"

#include "settings/SettingPageArgs.h"
#include "settings/SettingSidebarItem.h"

#include <gtest/gtest.h>

#include <QSet>

#include <unordered_set>

using namespace orvane;

TEST(SettingPageArgs, EachValueIsItsOwnRoute)
{
    const SettingPageArgs first("setting.video");
    const SettingPageArgs second("setting.video");
    // A copy keeps the id, so it must equal its source and share its hash.
    const SettingPageArgs copy = first;
    EXPECT_EQ(first.path, "setting.video");
    EXPECT_NE(first, second); // same path, different ids
    EXPECT_EQ(first, copy);
    EXPECT_EQ(qHash(first), qHash(copy));

    // Changing one field at a time shows that neither the id nor the path alone makes two routes
    // equal.
    SettingPageArgs samePathOtherId = first;
    samePathOtherId.id = second.id;
    EXPECT_NE(first, samePathOtherId);
    SettingPageArgs sameIdOtherPath = first;
    sameIdOtherPath.path = "Setting";
    EXPECT_NE(first, sameIdOtherPath);

    // Three values go in and two remain, as the copy counts as a duplicate in both the Qt and the
    // standard set.
    const QSet<SettingPageArgs> qtSet{first, second, copy};
    EXPECT_EQ(qtSet.size(), 2);
    const std::unordered_set<SettingPageArgs> stdSet{first, second, copy};
    EXPECT_EQ(stdSet.size(), 2u);

    // A route travels through QVariant (and so QML) unchanged.
    const QVariant carried = QVariant::fromValue(first);
    EXPECT_EQ(carried.value<SettingPageArgs>(), first);
}

TEST(SettingSidebarItem, KeepsItsTextsAndGetsItsOwnId)
{
    const SettingSidebarItem a("ic_fluent_video_clip_24_filled", "Video", "setting.video");
    const SettingSidebarItem b("ic_fluent_video_clip_24_filled", "Video", "setting.video");
    EXPECT_EQ(a.icon, "ic_fluent_video_clip_24_filled");
    EXPECT_EQ(a.title, "Video");
    EXPECT_EQ(a.path, "setting.video");
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
}
