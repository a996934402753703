/*
 * Turns the stored settings into the ordered list of options for a new libmpv handle.
 * fromSettings() copies the settings stores into a plain struct, and mpvCreationOptions() builds
 * the list from that struct and the render API alone, without reading the stores again. The two
 * small helpers translate stored text into values libmpv or its yt-dlp script can use.
 */
#include "engine/MPVEngineConfig.h"

#include "settings/AudioSettings.h"
#include "settings/LanguageSettings.h"
#include "settings/OtherSettings.h"
#include "settings/VideoSettings.h"

#include <QVariantMap>

namespace orvane {

namespace {

const QByteArray preferredLanguages = "zh,chi,chs,sc,zh-hans,en,eng";

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

} // namespace

MPVEngineConfig MPVEngineConfig::fromSettings()
{
    // Values are copied one by one, so later changes to the stores do not reach this config.
    const VideoSettings& video = VideoSettings::shared();
    MPVEngineConfig config;
    config.httpUserAgent = OtherSettings::shared().httpUserAgent();
    config.mpvConfPath = video.mpvConfPath();
    config.lastUseSubtitleFont = LanguageSettings::shared().lastUseSubtitleFont();
    config.enableLuaJIT = video.enableLuaJIT();
    config.enableYTDLP = video.enableYTDLP();
    config.ytdlpPath = video.ytdlpPath();
    config.audioDisable = AudioSettings::shared().audioDisable();
    config.renderProfile = video.profile();
    config.hwdec = video.hwdec();
    config.enableCache = video.enableCache();
    config.maxCacheSize = video.maxCacheSize();
    config.maxCacheTime = video.maxCacheTime();
    return config;
}

QString ytdlProgramPath(const QString& storedPath)
{
    // Only the text is examined, never the disk. "/usr/bin/" and "/usr/bin" both give
    // "/usr/bin/yt-dlp", while "/opt/youtube-dl" is returned as it is.
    if (storedPath.endsWith(QLatin1Char('/')))
        return storedPath + QStringLiteral("yt-dlp");
    if (storedPath.endsWith(QStringLiteral("yt-dlp")) || storedPath.endsWith(QStringLiteral("youtube-dl")))
        return storedPath;
    return storedPath + QStringLiteral("/yt-dlp");
}

QByteArray mpvHwdec(const QString& stored)
{
    // The match is exact and case-sensitive: "vaapi" is kept, but "VAAPI" falls through to the
    // default.
    for (const char* known : {"auto-safe", "vaapi", "vdpau", "nvdec", "no"}) {
        if (stored == QLatin1String(known))
            return known;
    }
    // Anything else, a name stored by another platform among them, is the default.
    return "auto-safe";
}

QList<MPVOption> mpvCreationOptions(const MPVEngineConfig& config, ORVXVideoRender::MPVRenderAPI api)
{
    QList<MPVOption> options;
    // Appends without looking for an earlier entry of the same name, so a name may occur twice and
    // the order of calls is the order of the list.
    auto add = [&options](const QByteArray& name, const QVariant& value) {
        // Texts are kept as QString so that a list compares by value.
        const bool bytes = value.typeId() == QMetaType::QByteArray;
        options.append({name, bytes ? QVariant(QString::fromUtf8(value.toByteArray())) : value});
    };

    add("demuxer-thread", "yes");
    add("prefetch-playlist", "yes");
    add("track-auto-selection", "yes");
    add("subs-match-os-language", "yes");
    add("slang", preferredLanguages);
    add("alang", preferredLanguages);
    add("subs-fallback", "yes");
    add("keep-open", "yes");
    // The agent goes into every HTTP request as a header line.
    const bool usableAgent = !config.httpUserAgent.isEmpty() && !holdsLineBreak(config.httpUserAgent);
    // A line break would end the header early and let the rest pass as another one, so such an
    // agent is replaced as a whole, not trimmed.
    add("user-agent", usableAgent ? config.httpUserAgent : QStringLiteral("Orvane"));
    add("target-colorspace-hint", "yes");
    // libmpv does not load configuration files unless told to, so the folder alone would have no
    // effect without "config".
    if (!config.mpvConfPath.isEmpty()) {
        add("config-dir", config.mpvConfPath);
        add("config", "yes");
    }
    if (!config.lastUseSubtitleFont.isEmpty())
        add("sub-font", config.lastUseSubtitleFont);
    // With Lua on but yt-dlp off, nothing is added here and libmpv's own defaults apply. With Lua
    // off, the scripts are all switched off by name, whatever the yt-dlp setting says.
    if (config.enableLuaJIT) {
        if (config.enableYTDLP) {
            add("ytdl", "yes");
            // Node form: a path holding "," or "=" stays one value.
            add("script-opts",
                QVariantMap{{QStringLiteral("ytdl_hook-ytdl_path"), ytdlProgramPath(config.ytdlpPath)}});
        }
    } else {
        for (const char* name : {"load-scripts", "ytdl", "load-select", "load-auto-profiles",
                                 "load-osd-console", "load-stats-overlay"})
            add(name, "no");
    }
    if (config.audioDisable)
        add("aid", "no");
    // "none" is the stored word for no profile and is not passed on.
    if (config.renderProfile != QStringLiteral("none"))
        add("profile", config.renderProfile);
    if (config.enableCache) {
        add("cache", "yes");
        // libmpv reads "MB" as no size at all; "MiB" is its megabyte.
        add("demuxer-max-bytes", QByteArray::number(config.maxCacheSize) + "MiB");
        // Half the forward limit, in whole numbers: 300 gives "300MiB" ahead and "150MiB" behind,
        // and 301 also gives 150 behind.
        add("demuxer-max-back-bytes", QByteArray::number(config.maxCacheSize / 2) + "MiB");
        add("demuxer-readahead-secs", QByteArray::number(config.maxCacheTime));
        add("cache-secs", QByteArray::number(config.maxCacheTime));
    } else {
        add("cache", "no");
    }

    const QByteArray hwdec = mpvHwdec(config.hwdec);
    // The API decides the output: both drawing APIs need "libmpv" as video output so that the
    // render API can be used, and only OpenGL adds the media keys.
    switch (api) {
    case ORVXVideoRender::MPVRenderAPI::openGL:
        add("vo", "libmpv");
        add("input-media-keys", "yes");
        add("subs-match-os-language", "yes");
        add("subs-fallback", "yes");
        add("hwdec", hwdec);
        break;
    case ORVXVideoRender::MPVRenderAPI::software:
        add("vo", "libmpv");
        add("subs-match-os-language", "yes");
        add("subs-fallback", "yes");
        add("hwdec", hwdec);
        break;
    // Without a render API neither the video output nor hardware decoding is set in this list.
    case ORVXVideoRender::MPVRenderAPI::none:
        break;
    }
    return options;
}

} // namespace orvane
