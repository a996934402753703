/*
 * Holds the playback preferences and the editable list of address patterns for yt-dlp. The single
 * values go straight through the typed reads and writes of SettingsStore, with the defaults given
 * in the getters. The pattern list is one array under one key: the editing methods fetch the whole
 * list, change their copy and write all of it back, so a change of one entry is announced as a
 * change of the list. Until a list is stored, the built-in patterns stand in for it.
 */
#include "settings/VideoSettings.h"

#include <QRegularExpression>

namespace orvane {

namespace {

const QString kDefaultPlayer = QStringLiteral("app.player.default");
const QString kRenderBackend = QStringLiteral("setting.video.render-type");
const QString kRenderProfile = QStringLiteral("setting.video.render-profile");
const QString kHwdecType = QStringLiteral("setting.video.hwdec-type");
const QString kEnableCache = QStringLiteral("setting.video.enable-cache");
const QString kMaxCacheTime = QStringLiteral("setting.video.max-cache-time");
const QString kMaxCacheSize = QStringLiteral("setting.video.max-cache-size");
const QString kLuaJIT = QStringLiteral("setting.video.luajit");
const QString kYTDLP = QStringLiteral("setting.video.ytdlp");
const QString kYtdlpPath = QStringLiteral("setting.video.ytdlp-path");
const QString kMpvConfPath = QStringLiteral("setting.video.mpv-conf-path");
const QString kPlayNearby = QStringLiteral("setting.video.play-nearby");
const QString kYtdlpPattern = QStringLiteral("setting.video.ytdlp-pattern");

// yt-dlp as Debian installs it.
const QString kDefaultYtdlpPath = QStringLiteral("/usr/bin");

} // namespace

VideoSettings::VideoSettings(UserDefaults& defaults, QObject* parent)
    : SettingsStore(defaults, parent)
{
    watch(kDefaultPlayer, &VideoSettings::defaultPlayerChanged);
    watch(kRenderBackend, &VideoSettings::defaultRenderBackendChanged);
    watch(kRenderProfile, &VideoSettings::defaultRenderProfileChanged);
    watch(kHwdecType, &VideoSettings::defaultHwdecTypeChanged);
    watch(kEnableCache, &VideoSettings::enableCacheChanged);
    watch(kMaxCacheTime, &VideoSettings::maxCacheTimeChanged);
    watch(kMaxCacheSize, &VideoSettings::maxCacheSizeChanged);
    watch(kLuaJIT, &VideoSettings::enableLuaJITChanged);
    watch(kYTDLP, &VideoSettings::enableYTDLPChanged);
    watch(kYtdlpPath, &VideoSettings::ytdlpPathChanged);
    watch(kMpvConfPath, &VideoSettings::mpvConfPathChanged);
    watch(kPlayNearby, &VideoSettings::playNearbyFirstChanged);
    watch(kYtdlpPattern, &VideoSettings::ytdlpMatchPatternChanged);
}

VideoSettings& VideoSettings::shared()
{
    return sharedInstance<VideoSettings>();
}

QStringList VideoSettings::builtinPatterns()
{
    // In each pattern the one capturing group takes the video's identifier, and the host prefix is
    // a non-capturing group so that it does not shift the numbering. The first stops at an
    // ampersand, so a query of v=abc&t=10 gives abc; the other two stop at a question mark.
    return {
        QStringLiteral(R"(https?://(?:www\.)?youtube\.com/watch\?v=([^&]+))"),
        QStringLiteral(R"(https?://(?:www\.)?bilibili\.com/video/([^?]+))"),
        QStringLiteral(R"(https?://(?:www\.)?youtu\.be/([^?]+))"),
    };
}

VideoPlayerType VideoSettings::defaultPlayer() const
{
    return readEnum(kDefaultPlayer, VideoPlayerType::Mpv);
}

void VideoSettings::setDefaultPlayer(VideoPlayerType value)
{
    writeEnum(kDefaultPlayer, value);
}

PlayerRenderBackend VideoSettings::defaultRenderBackend() const
{
    return readEnum(kRenderBackend, PlayerRenderBackend::Vulkan);
}

void VideoSettings::setDefaultRenderBackend(PlayerRenderBackend value)
{
    writeEnum(kRenderBackend, value);
}

PlayerRenderProfile VideoSettings::defaultRenderProfile() const
{
    return readEnum(kRenderProfile, PlayerRenderProfile::None);
}

void VideoSettings::setDefaultRenderProfile(PlayerRenderProfile value)
{
    writeEnum(kRenderProfile, value);
}

HwdecType VideoSettings::defaultHwdecType() const
{
    return readEnum(kHwdecType, HwdecType::AutoSafe);
}

void VideoSettings::setDefaultHwdecType(HwdecType value)
{
    writeEnum(kHwdecType, value);
}

bool VideoSettings::enableCache() const
{
    return readBool(kEnableCache, true);
}

void VideoSettings::setEnableCache(bool value)
{
    write(kEnableCache, value);
}

qint64 VideoSettings::maxCacheTime() const
{
    // Only a missing or non-integer value gives 600; a stored number, zero included, is returned
    // without a range check.
    return readInteger(kMaxCacheTime, 600);
}

void VideoSettings::setMaxCacheTime(qint64 value)
{
    write(kMaxCacheTime, value);
}

qint64 VideoSettings::maxCacheSize() const
{
    return readInteger(kMaxCacheSize, 300);
}

void VideoSettings::setMaxCacheSize(qint64 value)
{
    write(kMaxCacheSize, value);
}

bool VideoSettings::enableLuaJIT() const
{
    return readBool(kLuaJIT, false);
}

void VideoSettings::setEnableLuaJIT(bool value)
{
    write(kLuaJIT, value);
}

bool VideoSettings::enableYTDLP() const
{
    return readBool(kYTDLP, true);
}

void VideoSettings::setEnableYTDLP(bool value)
{
    write(kYTDLP, value);
}

QString VideoSettings::ytdlpPath() const
{
    return readString(kYtdlpPath, kDefaultYtdlpPath);
}

void VideoSettings::setYtdlpPath(const QString& value)
{
    write(kYtdlpPath, value);
}

QString VideoSettings::mpvConfPath() const
{
    return readString(kMpvConfPath, QString());
}

void VideoSettings::setMpvConfPath(const QString& value)
{
    write(kMpvConfPath, value);
}

bool VideoSettings::playNearbyFirst() const
{
    return readBool(kPlayNearby, true);
}

void VideoSettings::setPlayNearbyFirst(bool value)
{
    write(kPlayNearby, value);
}

QStringList VideoSettings::ytdlpMatchPattern() const
{
    const auto stored = defaults().array(kYtdlpPattern);
    // Only a missing array brings in the built-in patterns. A stored empty list is returned empty,
    // so a viewer who has removed every pattern does not get them back.
    if (!stored)
        return builtinPatterns();
    QStringList patterns;
    patterns.reserve(stored->size());
    for (const QVariant& entry : *stored) {
        // One entry of another type discards the whole stored list. Skipping just that entry would
        // shift the later ones, and the indexes used for removing and updating would no longer
        // match the stored array.
        if (entry.typeId() != QMetaType::QString)
            return builtinPatterns();
        patterns.append(entry.toString());
    }
    return patterns;
}

void VideoSettings::setYtdlpMatchPattern(const QStringList& patterns)
{
    // Each entry goes in as a string variant, the type that ytdlpMatchPattern insists on when it
    // reads the array back.
    QVariantList stored;
    stored.reserve(patterns.size());
    for (const QString& pattern : patterns)
        stored.append(pattern);
    write(kYtdlpPattern, stored);
}

void VideoSettings::addPattern(const QString& pattern)
{
    // Blank text needs its own test because it compiles as a valid expression. Trimming serves
    // this test alone; the pattern is stored with its spaces as given.
    if (pattern.trimmed().isEmpty() || !isValidRegex(pattern))
        return;
    // With nothing stored this starts from the built-in patterns, so the first addition writes
    // four entries: the three built-in ones and the new one. From then on the stored copy is used,
    // and later changes to the built-in list do not reach it.
    QStringList patterns = ytdlpMatchPattern();
    if (patterns.contains(pattern))
        return;
    patterns.append(pattern);
    setYtdlpMatchPattern(patterns);
}

void VideoSettings::removePatternAt(int index)
{
    QStringList patterns = ytdlpMatchPattern();
    // The index refers to the list as ytdlpMatchPattern returns it now, built-in patterns
    // included. An index outside it, or any index on an empty list, leaves the store untouched.
    if (index < 0 || index >= patterns.size())
        return;
    patterns.removeAt(index);
    setYtdlpMatchPattern(patterns);
}

void VideoSettings::updatePatternAt(int index, const QString& pattern)
{
    QStringList patterns = ytdlpMatchPattern();
    // The bounds are tested before the list is indexed below, and an expression that does not
    // compile leaves the old entry in place.
    if (index < 0 || index >= patterns.size() || !isValidRegex(pattern))
        return;
    patterns[index] = pattern;
    setYtdlpMatchPattern(patterns);
}

bool VideoSettings::isValidRegex(const QString& pattern) const
{
    // Compiles the expression without matching it against anything; an empty pattern counts as
    // valid.
    return QRegularExpression(pattern).isValid();
}

QString VideoSettings::hwdec() const
{
    // Goes through the enumeration instead of returning the stored text, so an unknown name comes
    // out as "auto-safe" and never reaches the caller.
    return rawValue(defaultHwdecType());
}

QString VideoSettings::profile() const
{
    // With nothing stored this gives the text "none", not an empty string.
    return rawValue(defaultRenderProfile());
}

} // namespace orvane

#include "moc_VideoSettings.cpp"
