#pragma once

#include "restiva/HttpHeaders.h"

#include <QUrl>

namespace orvane {

// The status line and headers of an answer, as the response interceptors see them.
struct HttpResponse
{
    int statusCode = 0;
    HttpHeaders headers;
    QUrl url;
};

} // namespace orvane
