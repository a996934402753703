/*
 * Pins the texts that stand for the settings enumerations and their error descriptions. A template
 * walks the cases of an enumeration beside a list of expected texts and converts in both
 * directions, so adding, renaming or reordering a case needs a matching change here. The JSON test
 * then shows the same texts going through nlohmann's conversions, and the last one looks up the
 * descriptions in Chinese.
 */
#include "StoreCases.h"

#include "settings/SettingsTypes.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <nlohmann/json.hpp>

using namespace orvane;

namespace {

// Raw values in declaration order, and exact matching only.
template <typename E>
void checkRawValues(const QStringList& expected)
{
    SCOPED_TRACE(QMetaEnum::fromType<E>().name());
    const QList<E> cases = allCases<E>();
    // Stops the helper on a mismatch, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(cases.size(), expected.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Ties the number to the position: "no" is the fifth text of HwdecType, so its case must
        // equal 4.
        EXPECT_EQ(int(cases[i]), int(i)); // declaration order
        EXPECT_EQ(rawValue(cases[i]), expected[i]);
        EXPECT_EQ(fromRawValue<E>(expected[i]), cases[i]);
        EXPECT_FALSE(fromRawValue<E>(expected[i].toUpper()));
        EXPECT_FALSE(fromRawValue<E>(expected[i] + " "));
    }
    EXPECT_FALSE(fromRawValue<E>(u""));
}

} // namespace

TEST(SettingsTypes, RawValuesInDeclarationOrder)
{
    checkRawValues<VideoPlayerType>({"iina", "mpv", "vlc"});
    checkRawValues<PlayerRenderBackend>({"metal", "vulkan", "opengl"});
    checkRawValues<PlayerRenderProfile>({"none", "fast"});
    checkRawValues<HwdecType>({"auto-safe", "vaapi", "vdpau", "nvdec", "no"});
    checkRawValues<AppThemeStyle>({"auto", "dark", "light"});
    checkRawValues<TagColorStyle>({"colorful", "pure"});
    checkRawValues<HomeTabPosition>({"left", "top"});
    checkRawValues<AppBackgroundType>({"image", "color", "none"});
    checkRawValues<ControlBarStyle>({"orvaneStyle", "appleStyle", "bilibiliStyle"});
    checkRawValues<AnimationSourceType>({"builtin", "file", "url"});
    checkRawValues<PictureQuality>({"high", "normal", "low"});
    checkRawValues<SyncType>({"icloud", "webdav", "file"});
    EXPECT_FALSE(fromRawValue<HwdecType>(u"videotoolbox"));
}

TEST(SettingsTypes, JsonCodingIsTheRawValueText)
{
    // An ordered object keeps insertion order; a plain json would sort its keys and dump "bar"
    // before "player".
    nlohmann::ordered_json json = {{"player", VideoPlayerType::Vlc}, {"bar", ControlBarStyle::BilibiliStyle}};
    EXPECT_EQ(json.dump(), R"({"player":"vlc","bar":"bilibiliStyle"})");
    EXPECT_EQ(json["player"].get<VideoPlayerType>(), VideoPlayerType::Vlc);
    EXPECT_EQ(nlohmann::json("vaapi").get<HwdecType>(), HwdecType::Vaapi);
    // Where fromRawValue reports an unknown text through an empty result, the JSON conversion
    // throws, both for wrong case and for a number.
    EXPECT_THROW(nlohmann::json("VLC").get<VideoPlayerType>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(1).get<VideoPlayerType>(), nlohmann::json::exception);
}

TEST(SettingsTypes, AnimationErrorDescriptions)
{
    const orvane::test::LanguageScope chinese(orvane::UiLanguage::Language::Chinese);
    EXPECT_EQ(localizedDescription(AnimationError::FileNotFound), "找不到动画文件");
    EXPECT_EQ(localizedDescription(AnimationError::InvalidFormat), "动画文件格式无效");
    EXPECT_EQ(localizedDescription(AnimationError::InvalidURL), "URL 格式无效");
    EXPECT_EQ(localizedDescription(AnimationError::NetworkError), "网络加载失败");
}
