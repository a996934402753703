// The options the libmpv engine sets when it is created, from the settings, and what a
// real libmpv keeps of them.
#include "HeadlessRenderView.h"

#include "engine/MPVEngineConfig.h"
#include "engine/MPVNode.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "orvane/BuildInfo.h"
#include "settings/AudioSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/OtherSettings.h"
#include "settings/VideoSettings.h"

#include "Printers.h"
#include "support/RestoredPreferences.h"

#include <gtest/gtest.h>

#include <mpv/client.h>

#include <optional>

using namespace orvane;

namespace {

// Goes through the whole list, so with a repeated name the last value counts, as it would when the
// options are set in order. The list does repeat names: "subs-match-os-language" stands near its
// head and again after "vo". Nullopt means the option is absent.
std::optional<QString> valueOf(const QList<MPVOption>& options, const QByteArray& name)
{
    std::optional<QString> value;
    for (const MPVOption& option : options) {
        if (option.name == name)
            value = option.value.toString();
    }
    return value;
}

// Keeps order and repeats, which the checks of the option order rely on.
QList<QByteArray> names(const QList<MPVOption>& options)
{
    QList<QByteArray> list;
    for (const MPVOption& option : options)
        list.append(option.name);
    return list;
}

} // namespace

TEST(MPVCreationOptionsTest, SettingsBecomeOptions)
{
    // A case changes a default configuration and names just the options it is about; other options
    // in the list are not compared.
    struct Case
    {
        const char* name;
        std::function<void(MPVEngineConfig&)> change;
        QList<std::pair<QByteArray, std::optional<QString>>> expected; // nullopt: not set
    };
    // An expected nullopt means that the option must be missing altogether, which leaves libmpv's
    // own default in force. The user agent with a line break falls back to the default text,
    // because a line break inside a header value would begin a new header.
    const QList<Case> cases = {
        {"profile none", [](MPVEngineConfig& c) { c.renderProfile = "none"; }, {{"profile", std::nullopt}}},
        {"profile fast", [](MPVEngineConfig& c) { c.renderProfile = "fast"; }, {{"profile", "fast"}}},
        {"cache 300 MB for 600 s",
         [](MPVEngineConfig& c) {
             // The size becomes the forward buffer and half of it the back buffer: 300 gives
             // 300MiB and 150MiB. The next case shows the integer division, 301 / 2 = 150. The
             // time feeds both demuxer-readahead-secs and cache-secs.
             c.enableCache = true;
             c.maxCacheSize = 300;
             c.maxCacheTime = 600;
         },
         {{"cache", "yes"},
          {"demuxer-max-bytes", "300MiB"},
          {"demuxer-max-back-bytes", "150MiB"},
          {"demuxer-readahead-secs", "600"},
          {"cache-secs", "600"}}},
        {"odd cache size rounds the back buffer down",
         [](MPVEngineConfig& c) { c.maxCacheSize = 301; },
         {{"demuxer-max-bytes", "301MiB"}, {"demuxer-max-back-bytes", "150MiB"}}},
        {"cache off",
         [](MPVEngineConfig& c) { c.enableCache = false; },
         {{"cache", "no"}, {"demuxer-max-bytes", std::nullopt}, {"cache-secs", std::nullopt}}},
        {"empty user agent", [](MPVEngineConfig& c) { c.httpUserAgent = ""; }, {{"user-agent", "Orvane"}}},
        {"user agent with a line break",
         [](MPVEngineConfig& c) { c.httpUserAgent = "A\r\nX-Injected: 1"; },
         {{"user-agent", "Orvane"}}},
        {"user agent",
         [](MPVEngineConfig& c) { c.httpUserAgent = "Orvane/2.0"; },
         {{"user-agent", "Orvane/2.0"}}},
        {"no configuration folder",
         [](MPVEngineConfig& c) { c.mpvConfPath = ""; },
         {{"config-dir", std::nullopt}, {"config", std::nullopt}}},
        {"configuration folder",
         [](MPVEngineConfig& c) { c.mpvConfPath = "/etc/orvane-mpv"; },
         {{"config-dir", "/etc/orvane-mpv"}, {"config", "yes"}}},
        {"subtitle font",
         [](MPVEngineConfig& c) { c.lastUseSubtitleFont = "Noto Sans"; },
         {{"sub-font", "Noto Sans"}}},
        {"no subtitle font",
         [](MPVEngineConfig& c) { c.lastUseSubtitleFont = ""; },
         {{"sub-font", std::nullopt}}},
        {"audio disabled", [](MPVEngineConfig& c) { c.audioDisable = true; }, {{"aid", "no"}}},
        {"audio enabled", [](MPVEngineConfig& c) { c.audioDisable = false; }, {{"aid", std::nullopt}}},
        {"scripts off",
         [](MPVEngineConfig& c) { c.enableLuaJIT = false; },
         {{"load-scripts", "no"},
          {"ytdl", "no"},
          {"load-select", "no"},
          {"load-auto-profiles", "no"},
          {"load-osd-console", "no"},
          {"load-stats-overlay", "no"},
          {"script-opts", std::nullopt}}},
        {"scripts on, yt-dlp on",
         [](MPVEngineConfig& c) {
             // With scripts on, load-scripts is left unset, and ytdl is asked for explicitly.
             c.enableLuaJIT = true;
             c.enableYTDLP = true;
         },
         {{"ytdl", "yes"}, {"load-scripts", std::nullopt}}},
        {"scripts on, yt-dlp off",
         [](MPVEngineConfig& c) {
             // Here ytdl is left unset and not set to "no", in contrast to the case with scripts
             // off, which turns ytdl and the built-in scripts off by name.
             c.enableLuaJIT = true;
             c.enableYTDLP = false;
         },
         {{"ytdl", std::nullopt}, {"script-opts", std::nullopt}, {"load-scripts", std::nullopt}}},
        // Another platform's stored names play with the default.
        {"hwdec videotoolbox",
         [](MPVEngineConfig& c) { c.hwdec = "videotoolbox"; },
         {{"hwdec", "auto-safe"}}},
        {"hwdec videotoolbox-copy",
         [](MPVEngineConfig& c) { c.hwdec = "videotoolbox-copy"; },
         {{"hwdec", "auto-safe"}}},
        {"hwdec auto", [](MPVEngineConfig& c) { c.hwdec = "auto"; }, {{"hwdec", "auto-safe"}}},
        {"hwdec vaapi", [](MPVEngineConfig& c) { c.hwdec = "vaapi"; }, {{"hwdec", "vaapi"}}},
        {"hwdec vdpau", [](MPVEngineConfig& c) { c.hwdec = "vdpau"; }, {{"hwdec", "vdpau"}}},
        {"hwdec nvdec", [](MPVEngineConfig& c) { c.hwdec = "nvdec"; }, {{"hwdec", "nvdec"}}},
        {"hwdec no", [](MPVEngineConfig& c) { c.hwdec = "no"; }, {{"hwdec", "no"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh configuration for each case, so that one change cannot carry over into the next.
        MPVEngineConfig config;
        test.change(config);
        const QList<MPVOption> options = mpvCreationOptions(config, ORVXVideoRender::MPVRenderAPI::software);
        for (const auto& [name, value] : test.expected)
            EXPECT_EQ(valueOf(options, name), value) << name.constData();
    }
}

TEST(MPVCreationOptionsTest, FixedOptionsComeFirstAndTheViewChoosesTheOutput)
{
    const MPVEngineConfig config;
    const QList<MPVOption> gl = mpvCreationOptions(config, ORVXVideoRender::MPVRenderAPI::openGL);
    // Pins the first ten names in their exact order, so an option inserted among them fails here.
    const QList<QByteArray> head = names(gl).mid(0, 10);
    EXPECT_EQ(head, (QList<QByteArray>{"demuxer-thread", "prefetch-playlist", "track-auto-selection",
                                       "subs-match-os-language", "slang", "alang", "subs-fallback",
                                       "keep-open", "user-agent", "target-colorspace-hint"}));
    EXPECT_EQ(valueOf(gl, "slang"), "zh,chi,chs,sc,zh-hans,en,eng");
    EXPECT_EQ(valueOf(gl, "vo"), "libmpv");
    EXPECT_EQ(valueOf(gl, "input-media-keys"), "yes");

    // With software rendering input-media-keys is not set, while openGL sets it to "yes". The last
    // check takes the names from "vo" to the end, so nothing may follow "hwdec", and the options
    // repeated there override the values set earlier in the list.
    const QList<MPVOption> software = mpvCreationOptions(config, ORVXVideoRender::MPVRenderAPI::software);
    EXPECT_EQ(valueOf(software, "vo"), "libmpv");
    EXPECT_EQ(valueOf(software, "input-media-keys"), std::nullopt);
    // The output options follow every settings option.
    EXPECT_EQ(names(software).mid(names(software).indexOf("vo")),
              (QList<QByteArray>{"vo", "subs-match-os-language", "subs-fallback", "hwdec"}));
}

TEST(MPVCreationOptionsTest, YtdlProgramPath)
{
    // A path that ends in "yt-dlp" or "youtube-dl" is taken as the program itself. Other paths are
    // taken as a folder and get "yt-dlp" appended with exactly one slash, whether or not the
    // stored text ends in one.
    const QList<std::pair<QString, QString>> cases = {
        {"/usr/bin/", "/usr/bin/yt-dlp"},
        {"/usr/bin", "/usr/bin/yt-dlp"},
        {"/opt/tools/yt-dlp", "/opt/tools/yt-dlp"},
        {"/opt/tools/youtube-dl", "/opt/tools/youtube-dl"},
        {"/home/me/bin,odd", "/home/me/bin,odd/yt-dlp"},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(ytdlProgramPath(stored), expected) << stored.toStdString();

    MPVEngineConfig config;
    config.enableLuaJIT = true;
    config.ytdlpPath = "/home/me/bin,odd";
    // The comma in the folder name is the point: in mpv's text form of script-opts a comma
    // separates entries, so the value is a map, where the path stays in one piece.
    for (const MPVOption& option : mpvCreationOptions(config, ORVXVideoRender::MPVRenderAPI::software)) {
        if (option.name == "script-opts") {
            EXPECT_EQ(option.value.toMap(),
                      (QVariantMap{{"ytdl_hook-ytdl_path", "/home/me/bin,odd/yt-dlp"}}));
        }
    }
}

// The settings stores as a fresh engine sees them, read back from the running libmpv.
TEST(MPVCreationOptionsTest, RealLibmpvKeepsTheOptionsOfTheSettings)
{
    // Declared before the settings are changed and alive to the end of the test, since the stores
    // written below are shared by the whole process.
    const test::RestoredPreferences preferences;
    OtherSettings::shared().setHttpUserAgent("OrvaneTest/1.0");
    VideoSettings& video = VideoSettings::shared();
    video.setMaxCacheSize(301);
    video.setMaxCacheTime(120);
    video.setDefaultHwdecType(HwdecType::Vaapi);
    video.setEnableLuaJIT(true);
    video.setYtdlpPath("/opt/yt/");
    AudioSettings::shared().setAudioDisable(true);
    LanguageSettings::shared().setLastUseSubtitleFont("DejaVu Sans");

    // The engine takes its options from the settings when it is created, so the stores have to be
    // filled before this point.
    auto view = std::make_shared<test::HeadlessRenderView>();
    auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    ASSERT_TRUE(engine->hasHandle());
    // The view remembers the handle that the engine passed to createContext(), which lets the test
    // ask libmpv directly.
    mpv_handle* mpv = view->handle();
    ASSERT_NE(mpv, nullptr);

    // libmpv returns null for a property it cannot give; the marker text keeps that apart from an
    // empty value. The string belongs to libmpv's allocator, so it is copied first and then
    // released with mpv_free(), which accepts null.
    auto text = [mpv](const char* name) {
        char* value = mpv_get_property_string(mpv, name);
        QString result = value ? QString::fromUtf8(value) : QStringLiteral("<unavailable>");
        mpv_free(value);
        return result;
    };
    // libmpv reads the values back in its own form and not as they were set: "301MiB" becomes
    // 315621376 bytes, the back buffer's "150MiB" becomes 157286400, and 120 seconds read as
    // "120.000000".
    const QList<std::pair<const char*, QString>> expected = {
        {"options/user-agent", "OrvaneTest/1.0"},
        {"options/demuxer-max-bytes", QString::number(301LL * 1024 * 1024)},
        {"options/demuxer-max-back-bytes", QString::number(150LL * 1024 * 1024)},
        {"options/demuxer-readahead-secs", "120.000000"},
        {"options/cache-secs", "120.000000"},
        {"options/cache", "yes"},
        {"options/hwdec", "vaapi"},
        {"options/aid", "no"},
        {"options/sub-font", "DejaVu Sans"},
        {"options/ytdl", "yes"},
        {"options/keep-open", "yes"},
        {"options/slang", "zh,chi,chs,sc,zh-hans,en,eng"},
        {"options/alang", "zh,chi,chs,sc,zh-hans,en,eng"},
        {"options/vo", "libmpv"},
        {"options/demuxer-thread", "yes"},
        {"options/prefetch-playlist", "yes"},
        {"options/track-auto-selection", "yes"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(text(name), value) << name;

    // script-opts is read as a node, so its key and value can be compared as a map. The node's
    // contents are allocated by libmpv: they are converted first and freed afterwards, and the
    // assertion ensures that they were filled in.
    mpv_node scriptOptions{};
    ASSERT_GE(mpv_get_property(mpv, "options/script-opts", MPV_FORMAT_NODE, &scriptOptions), 0);
    EXPECT_EQ(MPVNode::toVariant(scriptOptions), (QVariantMap{{"ytdl_hook-ytdl_path", "/opt/yt/yt-dlp"}}));
    mpv_free_node_contents(&scriptOptions);
}

TEST(MPVCreationOptionsTest, RealLibmpvWithScriptsOff)
{
    const test::RestoredPreferences preferences;
    // Changes the cache alone. The scripts are not switched on here, so the "no" values below come
    // from the settings as they stand.
    VideoSettings::shared().setEnableCache(false);
    auto view = std::make_shared<test::HeadlessRenderView>();
    auto engine = ORVXMPVPlayerViewModel::initWithLayer(view);
    ASSERT_TRUE(engine->hasHandle());
    // Copies the handle into the lambda, so it may be used only while the engine keeps that handle
    // alive.
    auto text = [mpv = view->handle()](const char* name) {
        char* value = mpv_get_property_string(mpv, name);
        QString result = value ? QString::fromUtf8(value) : QString();
        mpv_free(value);
        return result;
    };
    EXPECT_EQ(text("options/cache"), "no");
    EXPECT_EQ(text("options/load-scripts"), "no");
    EXPECT_EQ(text("options/ytdl"), "no");
    EXPECT_EQ(text("options/load-stats-overlay"), "no");
    // The default user agent carries the build's version. It is checked against the build
    // information and against the settings store, so both must agree with what libmpv holds.
    EXPECT_EQ(text("options/user-agent"), QStringLiteral("Orvane/") + QString::fromUtf8(buildinfo::version));
    EXPECT_EQ(text("options/user-agent"), OtherSettings::shared().httpUserAgent());
    EXPECT_EQ(text("options/hwdec"), "auto-safe");
}
