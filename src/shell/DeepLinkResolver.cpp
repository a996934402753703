#include "shell/DeepLinkResolver.h"

#include "core/net/URLHelpers.h"
#include "core/platform/Log.h"
#include "engine/NetworkStreamURL.h"
#include "player/INavigator.h"
#include "player/MobileVideoPlayerHelper.h"
#include "player/StreamChoice.h"
#include "settings/VideoSettings.h"
#include "shell/DriveLinkHandler.h"
#include "shell/HomePageData.h"
#include "shell/MediaItem.h"
#include "shell/ViewStore.h"

#include <QRegularExpression>

#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

#include <QCoro/QCoroTask>

namespace orvane {

namespace {

const QString schemeWord = QStringLiteral("orvane");

// The scheme as written: QUrl would lower-case it, and the scheme word is case-sensitive.
std::optional<QString> rawScheme(const QString& link)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = pattern.match(link);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

// The host as written (still percent-encoded), or nothing when the link has no authority or
// an empty host.
std::optional<QString> rawHost(const QString& link, const QString& scheme)
{
    const QString rest = link.mid(scheme.size() + 1);
    if (!rest.startsWith(QLatin1String("//")))
        return std::nullopt;
    static const QRegularExpression authorityEnd(QStringLiteral("[/?#]"));
    QString authority = rest.mid(2);
    const qsizetype end = authority.indexOf(authorityEnd);
    if (end >= 0)
        authority.truncate(end);
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    if (!authority.startsWith(QLatin1Char('['))) {
        static const QRegularExpression port(QStringLiteral(":[0-9]*$"));
        authority.remove(port);
    }
    return authority.isEmpty() ? std::nullopt : std::optional(authority);
}

// Standard Base64 with its padding; anything else (the URL-safe alphabet, missing padding,
// white space) is no payload.
std::optional<QByteArray> decodeBase64(const QString& text)
{
    static const QRegularExpression strict(
        QStringLiteral("^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$"));
    if (!strict.match(text).hasMatch())
        return std::nullopt;
    return QByteArray::fromBase64(text.toLatin1());
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A play link's "url" payload. `valid` is false when the payload is no Base64 or no UTF-8;
// `url` is empty when the link names no URL (another "type", no "url").
struct PlayPayload
{
    bool valid = true;
    std::optional<QString> url;
};

PlayPayload playPayload(const QString& link)
{
    const QMap<QString, QString> query = queryParameters(QUrl(link));
    if (query.value(QStringLiteral("type")) != QLatin1String("url") || !query.contains(QStringLiteral("url")))
        return {};
    const std::optional<QByteArray> bytes = decodeBase64(query.value(QStringLiteral("url")));
    const std::optional<QString> url = bytes ? decodeUtf8(*bytes) : std::nullopt;
    if (!url)
        return {.valid = false};
    return {.url = url};
}

// Any other link stands for the http(s) URL with the scheme word in place of "http".
QString webPlayURL(const QString& link)
{
    return QStringLiteral("http") + link.mid(schemeWord.size());
}

bool isWebURL(const QString& text)
{
    const std::optional<QUrl> url = NetworkStreamURL::parse(text);
    return url && (url->scheme() == QLatin1String("http") || url->scheme() == QLatin1String("https"));
}

void playIfStream(const std::function<void(const QString&)>& play, const QString& url)
{
    if (isPlayableStream(url))
        play(url);
}

// A ".strm" file names the stream on one of its lines; the first web address among them
// plays, the link itself when none does.
QCoro::Task<> playStrm(std::function<void(const QString&)> play, QString playURL)
{
    const std::optional<QString> body = co_await fetchText(playURL);
    QString chosen = playURL;
    if (body) {
        const QStringList lines = body->split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            if (isWebURL(line.trimmed())) {
                chosen = line.trimmed();
                break;
            }
        }
    }
    playIfStream(play, chosen);
}

// Some links answer with the address of the stream as a short text; anything else (the media
// itself, an error page, nothing) means the link is the stream.
QCoro::Task<> playFetched(std::function<void(const QString&)> play, QString playURL)
{
    const std::optional<QString> body = co_await fetchText(playURL);
    const QString text = body ? body->trimmed() : QString();
    playIfStream(play, isWebURL(text) ? text : playURL);
}

} // namespace

DeepLinkResolver::Services DeepLinkResolver::sharedServices()
{
    return {
        .play = [](const QString& url) { MobileVideoPlayerHelper::shared().openVideoURL(url); },
        .recommendations = [] { return ViewStore::shared().homePageData()->recommendationMedias(); },
        .defaultPlayer = [] { return VideoSettings::shared().defaultPlayer(); },
    };
}

DeepLinkResolver::DeepLinkResolver(Services services)
    : services_(std::move(services))
{}

bool DeepLinkResolver::resolve(const QString& link) const
{
    const std::optional<QString> scheme = rawScheme(link);
    if (!scheme || !scheme->startsWith(schemeWord))
        return false;
    const std::optional<QString> host = rawHost(link, *scheme);
    if (host == QLatin1String("play"))
        return resolvePlay(link);
    if (host == QLatin1String("route")) {
        resolveRoute(link);
        return true;
    }
    if (host == QLatin1String("drive")) {
        // Sign-in answers for drives: never played. The query may carry a sign-in code, so
        // only the last path component is logged.
        if (const std::shared_ptr<DriveLinkHandler> handler = DriveLinkHandler::shared())
            handler->handle(link);
        else
            ORV_LOG(QStringLiteral("resolve(url:)"),
                    QStringLiteral("drive link ignored: ") + QUrl(link).fileName().left(64));
        return true;
    }
    resolveWebLink(webPlayURL(link));
    return true;
}

bool DeepLinkResolver::plays(const QString& link)
{
    const std::optional<QString> scheme = rawScheme(link);
    if (!scheme || !scheme->startsWith(schemeWord))
        return false;
    const std::optional<QString> host = rawHost(link, *scheme);
    if (host == QLatin1String("play")) {
        const PlayPayload payload = playPayload(link);
        return payload.url && NetworkStreamURL::parse(*payload.url);
    }
    if (host == QLatin1String("route") || host == QLatin1String("drive"))
        return false;
    return NetworkStreamURL::parse(webPlayURL(link)).has_value();
}

bool DeepLinkResolver::resolvePlay(const QString& link) const
{
    const PlayPayload payload = playPayload(link);
    if (!payload.valid)
        return false;
    if (payload.url)
        playIfStream(services_.play, *payload.url);
    return true;
}

void DeepLinkResolver::resolveRoute(const QString& link) const
{
    const QUrl url(link);
    ORV_LOG(QStringLiteral("resolve(url:)"), QStringLiteral("route to path: ") + url.path());
    if (!url.path().startsWith(QLatin1String("/media/")))
        return;
    // The last segment as written, then decoded: an id holding an encoded "/" stays whole.
    const QString itemId =
        QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1).toUtf8());
    if (itemId.isEmpty())
        return;
    const QList<ORVXMediaModel> recommendations = services_.recommendations();
    const auto found = std::find_if(recommendations.cbegin(), recommendations.cend(),
                                    [&itemId](const ORVXMediaModel& media) { return media.id == itemId; });
    if (found == recommendations.cend())
        return;
    if (const std::shared_ptr<INavigator> navigator = currentNavigator())
        navigator->navigate(QVariant::fromValue(MediaItem(*found)));
}

void DeepLinkResolver::resolveWebLink(const QString& playURL) const
{
    if (playURL.endsWith(QLatin1String(".strm"))) {
        static_cast<void>(playStrm(services_.play, playURL));
        return;
    }
    if (services_.defaultPlayer() == VideoPlayerType::Vlc) {
        static_cast<void>(playFetched(services_.play, playURL));
        return;
    }
    playIfStream(services_.play, playURL);
}

} // namespace orvane
