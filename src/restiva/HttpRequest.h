#pragma once

#include "restiva/HttpHeaders.h"

#include <QByteArray>
#include <QIODevice>
#include <QUrl>

#include <memory>
#include <optional>

namespace orvane {

// The outgoing request as the request interceptors see it; they may change any part.
struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    // The body held in memory; nothing means the request has no body.
    std::optional<QByteArray> body;
    // A body too large to hold in memory, read from this open device instead of `body`.
    std::shared_ptr<QIODevice> bodyStream;
};

} // namespace orvane
