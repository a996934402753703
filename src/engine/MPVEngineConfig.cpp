#include "engine/MPVEngineConfig.h"

#include "core/UserDefaults.h"
#include "orvane/BuildInfo.h"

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
    const UserDefaults& defaults = UserDefaults::standard();
    MPVEngineConfig config;
    config.httpUserAgent = defaults.string(QStringLiteral("app.http.user-agent"))
                               .value_or(QStringLiteral("Orvane/") + QString::fromUtf8(buildinfo::version));
    config.mpvConfPath = defaults.string(QStringLiteral("setting.video.mpv-conf-path")).value_or(QString());
    config.lastUseSubtitleFont =
        defaults.string(QStringLiteral("app.font.subtitle-last-time")).value_or(QString());
    config.enableLuaJIT = defaults.boolValue(QStringLiteral("setting.video.luajit")).value_or(false);
    config.enableYTDLP = defaults.boolValue(QStringLiteral("setting.video.ytdlp")).value_or(true);
    config.ytdlpPath = defaults.string(QStringLiteral("setting.video.ytdlp-path")).value_or(config.ytdlpPath);
    config.audioDisable = defaults.boolValue(QStringLiteral("app.audio.disable")).value_or(false);
    config.renderProfile =
        defaults.string(QStringLiteral("setting.video.render-profile")).value_or(config.renderProfile);
    config.hwdec = defaults.string(QStringLiteral("setting.video.hwdec-type")).value_or(config.hwdec);
    config.enableCache = defaults.boolValue(QStringLiteral("setting.video.enable-cache")).value_or(true);
    config.maxCacheSize = defaults.integer(QStringLiteral("setting.video.max-cache-size")).value_or(300);
    config.maxCacheTime = defaults.integer(QStringLiteral("setting.video.max-cache-time")).value_or(600);
    return config;
}

QString ytdlProgramPath(const QString& storedPath)
{
    if (storedPath.endsWith(QLatin1Char('/')))
        return storedPath + QStringLiteral("yt-dlp");
    if (storedPath.endsWith(QStringLiteral("yt-dlp")) || storedPath.endsWith(QStringLiteral("youtube-dl")))
        return storedPath;
    return storedPath + QStringLiteral("/yt-dlp");
}

QByteArray mpvHwdec(const QString& stored)
{
    if (stored == QStringLiteral("auto"))
        return "auto";
    if (stored == QStringLiteral("no"))
        return "no";
    if (stored == QStringLiteral("videotoolbox-copy"))
        return "auto-copy-safe";
    return "auto-safe";
}

QList<MPVOption> mpvCreationOptions(const MPVEngineConfig& config, ORVXVideoRender::MPVRenderAPI api)
{
    QList<MPVOption> options;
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
    add("user-agent", usableAgent ? config.httpUserAgent : QStringLiteral("Orvane"));
    add("target-colorspace-hint", "yes");
    if (!config.mpvConfPath.isEmpty()) {
        add("config-dir", config.mpvConfPath);
        add("config", "yes");
    }
    if (!config.lastUseSubtitleFont.isEmpty())
        add("sub-font", config.lastUseSubtitleFont);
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
    if (config.renderProfile != QStringLiteral("none"))
        add("profile", config.renderProfile);
    if (config.enableCache) {
        add("cache", "yes");
        // libmpv reads "MB" as no size at all; "MiB" is its megabyte.
        add("demuxer-max-bytes", QByteArray::number(config.maxCacheSize) + "MiB");
        add("demuxer-max-back-bytes", QByteArray::number(config.maxCacheSize / 2) + "MiB");
        add("demuxer-readahead-secs", QByteArray::number(config.maxCacheTime));
        add("cache-secs", QByteArray::number(config.maxCacheTime));
    } else {
        add("cache", "no");
    }

    const QByteArray hwdec = mpvHwdec(config.hwdec);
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
    case ORVXVideoRender::MPVRenderAPI::none:
        break;
    }
    return options;
}

} // namespace orvane
