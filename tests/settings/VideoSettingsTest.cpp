/*
 * Checks the video preferences through three views that must agree: the typed properties, the
 * texts derived from them and the values lying in the preferences file. The shared property check
 * covers the plain values, while the list of patterns gets its own tables for reading, editing and
 * matching URLs. Tests on the fixture work on a store of their own over the preferences in the
 * configuration directory; the last test uses the shared instance over the standard preferences
 * instead.
 */
#include "StoreCases.h"

#include "core/storage/AppPaths.h"
#include "settings/VideoSettings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <memory>

using namespace orvane;
using orvane::test::PropertyCase;

namespace {

// The order of the members matters: the preferences are constructed first because the store is
// built over them, and destroyed last.
class VideoSettingsTest : public testing::Test
{
protected:
    UserDefaults prefs{paths::configDir() + "/prefs.json"};
    VideoSettings settings{prefs};
};

// Wraps a value under its own type, so that an enumeration case is compared as that enumeration
// and not as a bare integer.
QVariant v(auto value)
{
    return QVariant::fromValue(value);
}

const QString kPatterns = "setting.video.ytdlp-pattern";

} // namespace

// The cache limits are spelled qint64 because the shared check also compares the type of what is
// stored, and a bare 30 would make an int variant. Nothing is converted on reading: "900", 1.5 and
// true all leave the cache time at 600.
TEST_F(VideoSettingsTest, EveryValueHasItsKeyDefaultAndStoredForm)
{
    // clang-format off
    test::checkProperties(settings, prefs, {
        {"defaultPlayer", "app.player.default", v(VideoPlayerType::Mpv),
         {"MPV", "", 1}, v(VideoPlayerType::Iina), "iina"},
        {"defaultRenderBackend", "setting.video.render-type", v(PlayerRenderBackend::Vulkan),
         {"fast", true}, v(PlayerRenderBackend::OpenGL), "opengl"},
        {"defaultRenderProfile", "setting.video.render-profile", v(PlayerRenderProfile::None),
         {"Fast", 1}, v(PlayerRenderProfile::Fast), "fast"},
        {"defaultHwdecType", "setting.video.hwdec-type", v(HwdecType::AutoSafe),
         {"videotoolbox", "videotoolbox-copy", "auto", 2}, v(HwdecType::Vaapi), "vaapi"},
        {"enableCache", "setting.video.enable-cache", true, {"false", 0}, false, false},
        {"maxCacheTime", "setting.video.max-cache-time", qint64(600), {"900", 1.5, true}, qint64(30), qint64(30)},
        {"maxCacheSize", "setting.video.max-cache-size", qint64(300), {"1024"}, qint64(2048), qint64(2048)},
        {"enableLuaJIT", "setting.video.luajit", false, {"true", 1}, true, true},
        {"enableYTDLP", "setting.video.ytdlp", true, {"no"}, false, false},
        {"ytdlpPath", "setting.video.ytdlp-path", "/usr/bin",
         {7, QVariantList{"/opt"}}, "/usr/local/bin", "/usr/local/bin"},
        {"mpvConfPath", "setting.video.mpv-conf-path", "",
         {false}, "/home/me/.config/mpv", "/home/me/.config/mpv"},
        {"playNearbyFirst", "setting.video.play-nearby", true, {"1"}, false, false},
    });
    // clang-format on
}

TEST_F(VideoSettingsTest, RawValueTextsFollowTheEnumerations)
{
    EXPECT_EQ(settings.hwdec(), "auto-safe");
    EXPECT_EQ(settings.profile(), "none");

    const struct
    {
        HwdecType type;
        const char* text;
    } hwdecs[] = {{HwdecType::AutoSafe, "auto-safe"},
                  {HwdecType::Vaapi, "vaapi"},
                  {HwdecType::Vdpau, "vdpau"},
                  {HwdecType::Nvdec, "nvdec"},
                  {HwdecType::No, "no"}};
    // The first round sets AutoSafe, which is already in force by default. The key must hold
    // "auto-safe" afterwards, so a setter that skipped unchanged values would fail here.
    for (const auto& c : hwdecs) {
        settings.setDefaultHwdecType(c.type);
        EXPECT_EQ(settings.hwdec(), c.text);
        EXPECT_EQ(prefs.string("setting.video.hwdec-type"), c.text);
    }
    settings.setDefaultRenderProfile(PlayerRenderProfile::Fast);
    EXPECT_EQ(settings.profile(), "fast");

    // The computed texts are announced with the value they come from.
    QSignalSpy hwdecSpy(&settings, &VideoSettings::defaultHwdecTypeChanged);
    // The loop above ended on No, so this writes the text that is already there. A write that goes
    // past the store is announced even when it changes nothing.
    prefs.setValue("setting.video.hwdec-type", "no");
    EXPECT_EQ(hwdecSpy.count(), 1);
    EXPECT_EQ(settings.property("hwdec").toString(), "no");
}

TEST_F(VideoSettingsTest, PatternListReadsBuiltInsUntilAListOfTextsIsStored)
{
    const QStringList builtins = VideoSettings::builtinPatterns();
    // The edit test further down takes the built-ins at positions 0 and 2, so it also relies on
    // there being three.
    ASSERT_EQ(builtins.size(), 3);
    for (const QString& pattern : builtins)
        EXPECT_TRUE(settings.isValidRegex(pattern)) << pattern.toStdString();
    EXPECT_EQ(settings.ytdlpMatchPattern(), builtins);
    EXPECT_FALSE(prefs.contains(kPatterns)); // the default is never stored on its own

    // A stored list is taken whole or not at all: "a" beside the number 1 reads as the built-ins,
    // not as "a" alone. An empty list is a valid choice and must not bring the built-ins back.
    const struct
    {
        const char* name;
        QVariant stored;
        QStringList reads;
    } cases[] = {
        {"empty list stays empty", QVariantList{}, {}},
        {"texts in stored order", QVariantList{"b", "a"}, {"b", "a"}},
        {"one non-text element", QVariantList{"a", 1}, builtins},
        {"not a list", "https://x", builtins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.setValue(kPatterns, c.stored);
        EXPECT_EQ(settings.ytdlpMatchPattern(), c.reads);
        // Reading never repairs the file: a value that cannot be used stays there as it was.
        EXPECT_EQ(prefs.object(kPatterns), c.stored);
    }
}

// An edit works on the list as it currently reads, so the first one on a fresh install stores the
// built-ins along with the change. Removing position 1 of the three stores the other two. Only
// adding refuses a duplicate, and it compares the exact text, so a leading blank makes a different
// pattern.
TEST_F(VideoSettingsTest, PatternOperationsEditTheListOrLeaveItAlone)
{
    const QStringList builtins = VideoSettings::builtinPatterns();
    const QString site = R"(https?://video\.example/v/(\d+))";
    using Op = std::function<void(VideoSettings&)>;
    // clang-format off
    const struct
    {
        const char* name;
        QVariant stored; // invalid: nothing stored
        Op op;
        QStringList expected;
        // Kept apart from the expected list, because a refused edit must also stay silent and
        // leave the file alone.
        bool writes;
    } cases[] = {
        {"add to the built-ins", {}, [&](auto& s) { s.addPattern(site); }, builtins + QStringList{site}, true},
        {"add blank", {}, [](auto& s) { s.addPattern(" \n\t "); }, builtins, false},
        {"add does not compile", {}, [](auto& s) { s.addPattern("("); }, builtins, false},
        {"add duplicate", QVariantList{site}, [&](auto& s) { s.addPattern(site); }, {site}, false},
        {"add keeps blanks as typed", QVariantList{site}, [&](auto& s) { s.addPattern(" " + site); },
         {site, " " + site}, true},
        {"add to a stored empty list", QVariantList{}, [&](auto& s) { s.addPattern(site); }, {site}, true},
        {"remove -1", QVariantList{"a", "b"}, [](auto& s) { s.removePatternAt(-1); }, {"a", "b"}, false},
        {"remove at length", QVariantList{"a", "b"}, [](auto& s) { s.removePatternAt(2); }, {"a", "b"}, false},
        {"remove first", QVariantList{"a", "b", "c"}, [](auto& s) { s.removePatternAt(0); }, {"b", "c"}, true},
        {"remove from the built-ins", {}, [](auto& s) { s.removePatternAt(1); },
         {builtins.at(0), builtins.at(2)}, true},
        {"update may duplicate", QVariantList{"a", "b"}, [](auto& s) { s.updatePatternAt(1, "a"); }, {"a", "a"}, true},
        {"update invalid", QVariantList{"a", "b"}, [](auto& s) { s.updatePatternAt(0, "[x"); }, {"a", "b"}, false},
        {"update out of range", QVariantList{"a"}, [](auto& s) { s.updatePatternAt(1, "b"); }, {"a"}, false},
        {"update negative", QVariantList{"a"}, [](auto& s) { s.updatePatternAt(-1, "b"); }, {"a"}, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears what the row before left behind. The first row stores four patterns, and the
        // second, with an invalid variant, must start from the three built-ins again.
        prefs.setValue(kPatterns, c.stored);
        // Created after the starting value is in place, so that the preparation is not counted as
        // a change.
        QSignalSpy spy(&settings, &VideoSettings::ytdlpMatchPatternChanged);
        c.op(settings);
        EXPECT_EQ(settings.ytdlpMatchPattern(), c.expected);
        EXPECT_EQ(spy.count(), c.writes ? 1 : 0);
        if (c.writes) {
            // Stored whole, as a plain list of texts.
            const auto stored = prefs.array(kPatterns);
            // Guards the dereference on the next line.
            ASSERT_TRUE(stored);
            EXPECT_EQ(QVariant(*stored).toStringList(), c.expected);
        } else {
            // For rows that start with nothing stored this compares with an invalid variant, so a
            // refused edit must not write the built-ins either.
            EXPECT_EQ(prefs.object(kPatterns), c.stored);
        }
    }
}

TEST_F(VideoSettingsTest, BuiltInPatternsCaptureTheVideoIdentifier)
{
    const struct
    {
        const char* url;
        const char* id; // nullptr: no pattern matches
    } cases[] = {
        {"https://www.youtube.com/watch?v=abc123&t=10", "abc123"},
        {"http://youtube.com/watch?v=xyz", "xyz"},
        {"https://youtu.be/short1?si=q", "short1"},
        {"https://www.bilibili.com/video/BV1xx?p=2", "BV1xx"},
        {"https://www.youtube.com/feed", nullptr},
        {"ftp://youtu.be/x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        QString found;
        for (const QString& pattern : VideoSettings::builtinPatterns()) {
            // match() searches anywhere in the text, so the ftp row holds only if the patterns
            // themselves demand the scheme.
            const auto match = QRegularExpression(pattern).match(c.url);
            if (match.hasMatch()) {
                // The identifier has to be the first capture group, and the first pattern in list
                // order that matches decides. For the watch address this gives "abc123", without
                // the "&t=10" that follows.
                found = match.captured(1);
                break;
            }
        }
        EXPECT_EQ(found, c.id ? QString(c.id) : QString());
    }
}

TEST(VideoSettingsShared, OneInstanceOverTheStandardPreferencesOwnedByTheAppThread)
{
    VideoSettings* fromWorker = nullptr;
    // The instance may be made by this very call, on a thread that ends at once. It still has to
    // belong to the application's thread, which the thread check below confirms.
    const std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = &VideoSettings::shared(); }));
    worker->start();
    // Once the wait succeeds the worker has finished, so its pointer can be read here without a
    // lock.
    ASSERT_TRUE(worker->wait(10000));
    ASSERT_EQ(fromWorker, &VideoSettings::shared());
    EXPECT_EQ(fromWorker->thread(), QThread::currentThread());
    EXPECT_EQ(&fromWorker->defaults(), &UserDefaults::standard());

    QSignalSpy spy(fromWorker, &VideoSettings::defaultPlayerChanged);
    VideoSettings::shared().setDefaultPlayer(VideoPlayerType::Vlc);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(UserDefaults::standard().string("app.player.default"), "vlc");
}
