/*
 * Decides which video platform a link belongs to by running it through regular expressions, first
 * a fixed table, then the user's patterns. detectVideo normalises the link and hands each
 * expression to tryPattern until one matches; fetchVideoURL turns that verdict into the link or an
 * exception, and fetchVideoURLs gathers the outcomes for a list. Two stores are shared between
 * calls: the built-in expressions, compiled once and then only read, and a cache of user patterns
 * behind a mutex.
 */
#include "core/net/VideoURLFetcher.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <array>
#include <memory>

namespace orvane {

namespace {

using Platform = VideoURLFetcher::VideoPlatform;

// A plain character pointer lets the table be constexpr. The texts are read with fromLatin1, so a
// new pattern must keep to Latin-1 characters.
struct BuiltInPattern
{
    Platform platform;
    const char* text;
};

// Main hosts may carry a "www." label, short-link hosts never do. The one capture group, where
// a pattern has one, is the video id; the host labels use non-capturing groups.
constexpr std::array builtInPatterns{
    BuiltInPattern{Platform::youtube, R"(https?://(?:www\.)?youtube\.com/watch\?v=([^&]+))"},
    BuiltInPattern{Platform::youtube, R"(https?://(?:www\.)?youtube\.com/embed/([^?]+))"},
    BuiltInPattern{Platform::youtube, R"(https?://(?:www\.)?youtube\.com/shorts/([^?]+))"},
    BuiltInPattern{Platform::youtube, R"(https?://youtu\.be/([^?]+))"},
    BuiltInPattern{Platform::youtube, R"(https?://(?:www\.)?youtube\.com/live/([^?]+))"},
    BuiltInPattern{Platform::bilibili, R"(https?://(?:www\.)?bilibili\.com/video/([^/?]+))"},
    BuiltInPattern{Platform::bilibili, R"(https?://(?:www\.)?bilibili\.com/video/BV[^/?]+)"},
    BuiltInPattern{Platform::bilibili, R"(https?://b23\.tv/([^/?]+))"},
    BuiltInPattern{Platform::vimeo, R"(https?://(?:www\.)?vimeo\.com/(\d+))"},
    BuiltInPattern{Platform::vimeo, R"(https?://(?:www\.)?vimeo\.com/channels/[^/]+/(\d+))"},
    BuiltInPattern{Platform::vimeo, R"(https?://(?:www\.)?vimeo\.com/groups/[^/]+/videos/(\d+))"},
    BuiltInPattern{Platform::dailymotion, R"(https?://(?:www\.)?dailymotion\.com/video/([^_]+))"},
    BuiltInPattern{Platform::dailymotion, R"(https?://dai\.ly/([^?]+))"},
    BuiltInPattern{Platform::twitch, R"(https?://(?:www\.)?twitch\.tv/videos/(\d+))"},
    BuiltInPattern{Platform::twitch, R"(https?://(?:www\.)?twitch\.tv/[^/]+/video/(\d+))"},
    BuiltInPattern{Platform::twitch, R"(https?://(?:www\.)?twitch\.tv/[^/]+/clip/([^/?]+))"},
    BuiltInPattern{Platform::twitter, R"(https?://(?:www\.)?twitter\.com/[^/]+/status/(\d+))"},
    BuiltInPattern{Platform::twitter, R"(https?://(?:www\.)?x\.com/[^/]+/status/(\d+))"},
    BuiltInPattern{Platform::tiktok, R"(https?://(?:www\.)?tiktok\.com/@[^/]+/video/(\d+))"},
    BuiltInPattern{Platform::tiktok, R"(https?://vm\.tiktok\.com/([^/?]+))"},
    BuiltInPattern{Platform::tiktok, R"(https?://vt\.tiktok\.com/([^/?]+))"},
};

using SharedExpression = std::shared_ptr<const QRegularExpression>;

SharedExpression compile(const QString& pattern)
{
    auto expression = std::make_shared<QRegularExpression>(pattern);
    // Compiled now, so that later matches from several threads only read it.
    expression->optimize();
    return expression;
}

struct CompiledBuiltIn
{
    Platform platform;
    SharedExpression expression;
};

const std::vector<CompiledBuiltIn>& compiledBuiltIns()
{
    // The language initialises a local static once, even when several threads arrive together, so
    // no lock is needed. The list keeps the table's order, which decides between patterns that
    // match the same link.
    static const std::vector<CompiledBuiltIn> compiled = [] {
        std::vector<CompiledBuiltIn> list;
        for (const BuiltInPattern& pattern : builtInPatterns)
            list.push_back({pattern.platform, compile(QString::fromLatin1(pattern.text))});
        return list;
    }();
    return compiled;
}

// The user's patterns, compiled once per distinct text. A pattern may be written so that it
// backtracks without end; the match limit in front of it makes such a search give up early,
// and a search that gives up counts as no match.
SharedExpression customExpression(const QString& pattern)
{
    static QMutex mutex;
    static QHash<QString, SharedExpression> cache;
    constexpr qsizetype maxEntries = 256;

    // Held during compilation as well, so two threads asking for the same new pattern do not both
    // compile it.
    QMutexLocker lock(&mutex);
    // Returns a shared pointer of its own to the caller, so a later clear() cannot free an
    // expression that is still matching.
    if (const auto found = cache.constFind(pattern); found != cache.cend())
        return *found;
    // Keeps a pattern that is edited over and over from growing the cache without bound: at 256
    // entries the next new text empties it, and patterns still in use are compiled again when
    // asked for.
    if (cache.size() >= maxEntries)
        cache.clear();
    // PCRE reads such a limit only at the very start of a pattern, hence the prefix. The cache key
    // stays the user's bare text.
    SharedExpression expression = compile(QStringLiteral("(*LIMIT_MATCH=100000)") + pattern);
    cache.insert(pattern, expression);
    return expression;
}

std::optional<VideoURLFetcher::DetectedVideo>
tryPattern(Platform platform, const QRegularExpression& expression, const QString& link)
{
    // A user's pattern with a syntax error ends here and counts as no match, so the patterns after
    // it still get their turn.
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(link);
    if (!match.hasMatch())
        return std::nullopt;
    VideoURLFetcher::DetectedVideo detected{platform, link, std::nullopt, true};
    // The id comes from running the pattern again over the matched part alone.
    if (expression.captureCount() >= 1) {
        // A pattern that looks at text around its match may fail on the matched part alone. The
        // link then still counts as recognised, only without an id.
        const QRegularExpressionMatch again = expression.match(match.captured(0));
        if (again.hasMatch() && again.hasCaptured(1))
            detected.videoId = again.captured(1);
    }
    return detected;
}

} // namespace

const std::vector<VideoURLFetcher::VideoPlatform>& VideoURLFetcher::allPlatforms()
{
    // platform() searches this list, so a new enumerator must be added here before its raw value
    // can be read back.
    static const std::vector<VideoPlatform> platforms{
        VideoPlatform::youtube,     VideoPlatform::bilibili, VideoPlatform::vimeo,
        VideoPlatform::dailymotion, VideoPlatform::twitch,   VideoPlatform::twitter,
        VideoPlatform::tiktok,      VideoPlatform::custom,   VideoPlatform::unknown,
    };
    return platforms;
}

QString VideoURLFetcher::rawValue(VideoPlatform platform)
{
    // These strings are what platform() compares with, so each must stay distinct. With no default
    // label, a compiler can warn about an enumerator left out.
    switch (platform) {
    case VideoPlatform::youtube:
        return QStringLiteral("youtube");
    case VideoPlatform::bilibili:
        return QStringLiteral("bilibili");
    case VideoPlatform::vimeo:
        return QStringLiteral("vimeo");
    case VideoPlatform::dailymotion:
        return QStringLiteral("dailymotion");
    case VideoPlatform::twitch:
        return QStringLiteral("twitch");
    case VideoPlatform::twitter:
        return QStringLiteral("twitter");
    case VideoPlatform::tiktok:
        return QStringLiteral("tiktok");
    case VideoPlatform::custom:
        return QStringLiteral("custom");
    case VideoPlatform::unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

std::optional<VideoURLFetcher::VideoPlatform> VideoURLFetcher::platform(const QString& rawValue)
{
    // The comparison is exact: "youtube" is found, the display name "YouTube" is not.
    for (VideoPlatform candidate : allPlatforms()) {
        if (VideoURLFetcher::rawValue(candidate) == rawValue)
            return candidate;
    }
    return std::nullopt;
}

QString VideoURLFetcher::displayName(VideoPlatform platform)
{
    switch (platform) {
    case VideoPlatform::youtube:
        return QStringLiteral("YouTube");
    case VideoPlatform::bilibili:
        return QStringLiteral("Bilibili");
    case VideoPlatform::vimeo:
        return QStringLiteral("Vimeo");
    case VideoPlatform::dailymotion:
        return QStringLiteral("Dailymotion");
    case VideoPlatform::twitch:
        return QStringLiteral("Twitch");
    case VideoPlatform::twitter:
        return QStringLiteral("Twitter/X");
    case VideoPlatform::tiktok:
        return QStringLiteral("TikTok");
    case VideoPlatform::custom:
        return QStringLiteral("Custom");
    case VideoPlatform::unknown:
        return QStringLiteral("Unknown");
    }
    return {};
}

QStringList VideoURLFetcher::patterns(VideoPlatform platform, const QStringList& customPatterns)
{
    if (platform == VideoPlatform::custom)
        return customPatterns;
    // Stays empty for the unknown platform, which has no row in the table.
    QStringList texts;
    for (const BuiltInPattern& pattern : builtInPatterns) {
        if (pattern.platform == platform)
            texts << QString::fromLatin1(pattern.text);
    }
    return texts;
}

VideoURLFetcher::DetectedVideo VideoURLFetcher::detectVideo(const QString& link,
                                                            const QStringList& customPatterns)
{
    QString normalised = link.trimmed();
    if (!normalised.startsWith(QLatin1String("http")))
        normalised.prepend(QLatin1String("https://"));

    for (const CompiledBuiltIn& builtIn : compiledBuiltIns()) {
        if (auto detected = tryPattern(builtIn.platform, *builtIn.expression, normalised))
            return *detected;
    }
    for (const QString& pattern : customPatterns) {
        // The temporary shared pointer lives until tryPattern has returned, which keeps the
        // expression alive although the cache's lock is already released.
        if (auto detected = tryPattern(VideoPlatform::custom, *customExpression(pattern), normalised))
            return *detected;
    }
    // Even an unrecognised link comes back normalised, so callers must look at isValid and not at
    // whether url is filled.
    return {VideoPlatform::unknown, normalised, std::nullopt, false};
}

QCoro::Task<QString> VideoURLFetcher::fetchVideoURL(QString link, QStringList customPatterns)
{
    const DetectedVideo detected = detectVideo(link, customPatterns);
    // An invalid result has the platform unknown, so the error's value is "Unknown". Inside a
    // coroutine the exception is kept in the task and rethrown where the caller awaits it.
    if (!detected.isValid)
        throw VideoURLError::unsupportedPlatform(displayName(detected.platform));
    // The link as given, not detected.url: a caller that needs the scheme or the trimmed form has
    // to get it from detectVideo, as resolveVideoLinks does.
    co_return link;
}

QCoro::Task<std::vector<VideoURLFetcher::FetchResult>>
VideoURLFetcher::fetchVideoURLs(QStringList links, QStringList customPatterns)
{
    // Each link is settled without waiting on anything, so the order in which they finish is
    // the order in which they were given.
    std::vector<FetchResult> results;
    results.reserve(links.size());
    for (const QString& link : links) {
        try {
            // The await stands inside the try because that is where a refusal surfaces. Either
            // branch adds exactly one entry, so results[i] belongs to links[i]; an exception of
            // another type ends the whole batch.
            results.emplace_back(co_await fetchVideoURL(link, customPatterns));
        } catch (const VideoURLError& error) {
            results.emplace_back(error);
        }
    }
    co_return results;
}

} // namespace orvane
