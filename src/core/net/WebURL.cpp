/*
 * Turns text into a QUrl and narrows it step by step: first to something valid, then to http or
 * https, then to a named host, throwing a URLError at the first step that fails.
 */
#include "core/net/WebURL.h"

#include "core/net/URLError.h"

namespace orvane::weburl {

std::optional<QUrl> parse(const QString& text)
{
    QUrl url(text, QUrl::TolerantMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl parseForFetch(const QString& text)
{
    const std::optional<QUrl> url = parse(text);
    if (!url)
        throw URLError(URLError::Code::badURL);
    if (!isWeb(*url))
        throw URLError(URLError::Code::unsupportedURL);
    if (url->host().isEmpty())
        throw URLError(URLError::Code::badURL);
    return *url;
}

} // namespace orvane::weburl
