#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvane::weburl {

// Reads URL text the way users type it: surrounding text is kept, stray spaces and "|"
// inside are percent-encoded. Nothing when the text is empty or cannot be a URL.
std::optional<QUrl> parse(const QString& text);

// Only http and https go out over the network: Qt would also read "file:", "qrc:" and
// "data:" URLs, which must never be reachable from outside input.
bool isWeb(const QUrl& url);

// parse() for a download: throws URLError badURL for text that is no URL or names no host,
// unsupportedURL for a scheme other than http and https.
QUrl parseForFetch(const QString& text);

} // namespace orvane::weburl
