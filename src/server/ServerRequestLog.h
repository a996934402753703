#pragma once

#include "restiva/ApiExecutor.h"

#include <QString>

namespace orvane {

// The developer's console lines of the server executors: one per request and one per
// answer, each beginning with `prefix`. Addresses go through redactUrl(); headers, tokens and
// bodies are never written.
namespace serverlog {

// "🔵 [QtNetwork] ": the Emby and rating executors.
QString embyPrefix();
// "🟣 [Jellyfin] ".
QString jellyfinPrefix();

// prefix + "发送请求: " + method + " " + address.
QString requestLine(const QString& prefix, const HttpRequest& request);
// prefix + "收到响应: " + status + " (" + byte count + " bytes)".
QString responseLine(const QString& prefix, int statusCode, qsizetype byteCount);

// Writes the response line and hands the bytes on unchanged.
ResponseInterceptor logResponse(QString prefix);

} // namespace serverlog

} // namespace orvane
