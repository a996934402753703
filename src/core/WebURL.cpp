/*
 * Parses text tolerantly but refuses empty text, and tests for web schemes; QUrl lowercases
 * schemes, so "HTTPS" matches too.
 */
#include "core/WebURL.h"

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

} // namespace orvane::weburl
