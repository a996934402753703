#pragma once

#include "core/net/VideoURLError.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>
#include <vector>

namespace orvane {

// Recognises links to pages of well-known video platforms and links that match the user's
// own patterns. No extraction program is ever started: a recognised link stands for itself.
//
// The user's patterns (the video settings' link patterns) are passed in by the caller on
// every call, so an edit takes effect at once and this layer needs no settings store.
class VideoURLFetcher
{
public:
    VideoURLFetcher() = delete;

    enum class VideoPlatform
    {
        youtube,
        bilibili,
        vimeo,
        dailymotion,
        twitch,
        twitter,
        tiktok,
        custom,
        unknown,
    };

    struct DetectedVideo
    {
        VideoPlatform platform = VideoPlatform::unknown;
        QString url; // the normalised link
        std::optional<QString> videoId;
        bool isValid = false;

        friend bool operator==(const DetectedVideo&, const DetectedVideo&) = default;
    };

    using FetchResult = std::variant<QString, VideoURLError>;

    // Every platform, in declaration order.
    static const std::vector<VideoPlatform>& allPlatforms();
    static QString rawValue(VideoPlatform platform);
    static std::optional<VideoPlatform> platform(const QString& rawValue);
    static QString displayName(VideoPlatform platform);
    // The pattern texts tried for a platform; the custom platform's are customPatterns.
    static QStringList patterns(VideoPlatform platform, const QStringList& customPatterns);

    // Trims the link, puts "https://" in front when it does not begin with "http", and tries
    // the built-in platforms in order, then the custom patterns. The first match decides.
    static DetectedVideo detectVideo(const QString& link, const QStringList& customPatterns);

    // The given link unchanged when it is recognised; throws unsupportedPlatform otherwise.
    static QCoro::Task<QString> fetchVideoURL(QString link, QStringList customPatterns);

    // One result per link, in the order in which they were settled.
    static QCoro::Task<std::vector<FetchResult>> fetchVideoURLs(QStringList links,
                                                                QStringList customPatterns);
};

} // namespace orvane
