// The audio, language and other-settings stores.
#include "StoreCases.h"

#include "core/storage/AppPaths.h"
#include "settings/AudioSettings.h"
#include "settings/CloudSyncSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/OtherSettings.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace orvane;

namespace {

// Resolved at each call rather than held in a static, so the directory is asked for when a test
// body runs and not during static initialisation.
QString prefsPath()
{
    return paths::configDir() + "/prefs.json";
}

} // namespace

TEST(AudioSettings, SwitchesAndTheirAliases)
{
    // Declared before the store built over it, so that it is also destroyed after it.
    UserDefaults prefs(prefsPath());
    AudioSettings settings(prefs);
    // clang-format off
    test::checkProperties(settings, prefs, {
        {"audioEnhance", "app.audio.enhance", false, {"true", 1}, true, true},
        {"audioDisable", "app.audio.disable", false, {"yes", 1}, true, true},
    });
    // clang-format on
    prefs.remove("app.audio.disable");
    // The property check leaves true under this key, so the key is removed first; the alias must
    // then read the default again.
    EXPECT_FALSE(settings.disableAudio());
    settings.setAudioDisable(true);
    EXPECT_TRUE(settings.disableAudio());
    EXPECT_EQ(prefs.boolValue("app.audio.disable"), true);
    settings.setAudioEnhance(true);
    EXPECT_TRUE(settings.enhanceAudio());
}

// The unusable values are ones QVariant could turn into text, such as 12 or true. They must still
// read as no choice at all, so a number never becomes a font name.
TEST(LanguageSettings, FontNamesAreEmptyUntilChosen)
{
    UserDefaults prefs(prefsPath());
    LanguageSettings settings(prefs);
    // clang-format off
    test::checkProperties(settings, prefs, {
        {"subtitleFont", "app.font.subtitle", "", {12}, "Noto Sans", "Noto Sans"},
        {"danmakuFont", "app.font.danmaku", "", {true}, "DejaVu Sans", "DejaVu Sans"},
        {"lastUseSubtitleFont", "app.font.subtitle-last-time", "", {QVariant(QVariantList{"x"})}, "Noto Serif", "Noto Serif"},
        {"lastUseDanmakuFont", "app.font.danmaku-last-time", "", {1.0}, "Noto Mono", "Noto Mono"},
    });
    // clang-format on
}

// The expected default of the update address is read from the store itself, so its row only shows
// that a stored false falls back to it. The last check adds that this default parses as a URL.
TEST(OtherSettings, ValuesKeysAndDefaults)
{
    UserDefaults prefs(prefsPath());
    // The version passed here ends up in the default user agent: "3.1" gives "Orvane/3.1".
    OtherSettings settings(prefs, "3.1");
    // clang-format off
    test::checkProperties(settings, prefs, {
        {"pictureQuality", "app.picture.quality", QVariant::fromValue(PictureQuality::Normal),
         {"High", "best", 0}, QVariant::fromValue(PictureQuality::Low), "low"},
        {"httpUserAgent", "app.http.user-agent", "Orvane/3.1", {42}, "", ""},
        {"checkUpdateStartup", "app.check-update-startup", false, {"true"}, true, true},
        {"checkUpdateUrl", "app.check-update-url", settings.checkUpdateUrl(),
         {false}, "https://feed.test/a.xml", "https://feed.test/a.xml"},
        {"enableAD", "app.ad.enable", false, {1}, true, true},
        {"danmakuBaseAddress", "app.danmaku.base-url", "", {7}, "https://comments.test", "https://comments.test"},
    });
    // clang-format on
    EXPECT_TRUE(QUrl(OtherSettings(prefs).checkUpdateUrl()).isValid());
}

TEST(OtherSettings, StoredUserAgentOutlivesAnUpdate)
{
    UserDefaults prefs(prefsPath());
    // Sets the very text that is already the default. It has to be stored all the same, or the 4.0
    // store on the next line would read "Orvane/4.0".
    OtherSettings(prefs, "3.1").setHttpUserAgent("Orvane/3.1");
    EXPECT_EQ(OtherSettings(prefs, "4.0").httpUserAgent(), "Orvane/3.1");
    prefs.remove("app.http.user-agent");
    EXPECT_EQ(OtherSettings(prefs, "4.0").httpUserAgent(), "Orvane/4.0");
    EXPECT_EQ(OtherSettings(prefs).httpUserAgent(), "Orvane/" + OtherSettings::defaultAppVersion());
}

// The unit is chosen before rounding: 1048575 bytes is one short of a megabyte, so it stays in KB
// and rounds up to "1024.0 KB". KB shows one decimal, MB and GB two, and GB is the largest unit,
// so five times 1024 GB reads "5120.00 GB". A negative size is printed in plain bytes.
TEST(OtherSettings, FormatFileSize)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {-5, "-5 B"},
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        // Exact ties round to even, as printf does.
        {1280, "1.2 KB"},
        {1179648, "1.12 MB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.00 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {5LL * 1024 * 1024 * 1024 * 1024, "5120.00 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFileSize(c.bytes), c.text) << c.bytes;
}

// Neither a differently cased "iCloud" nor the number 2, which is the numeric value of File,
// counts as a known case. The value written is File because it differs from the default, so the
// read after the write cannot pass by falling back.
TEST(CloudSyncSettings, BackupMethodReadsAsTheCloudStoreUnlessAKnownCaseIsStored)
{
    UserDefaults prefs(prefsPath());
    CloudSyncSettings settings(prefs);
    // clang-format off
    test::checkProperties(settings, prefs, {
        {"defaultSyncType", "app.sync.default", QVariant::fromValue(SyncType::Icloud),
         {"iCloud", "dropbox", "", 2}, QVariant::fromValue(SyncType::File), "file"},
    });
    // clang-format on
}
