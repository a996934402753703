#pragma once

#include "restiva/CallPlan.h"
#include "restiva/HttpRequest.h"

namespace orvane {

// Turns a call's working values into the request that goes to the request interceptors.
// Both throw RestivaError: InvalidUrl for URL text that does not parse, and
// ParameterEncodingFailed for body parameters JSON cannot represent.
class RequestBuilder
{
public:
    // Parameters in the URL's query (GET), in a JSON or URL-form body, or a raw body from
    // the body parameter named "body".
    static HttpRequest build(const CallPlan& plan);
    // A multipart/form-data upload: body parameters as text fields, then the file parts.
    static HttpRequest buildMultipart(const CallPlan& plan);

    // Parses URL text as strictly as a URL is defined; empty text is no URL.
    static QUrl parseUrl(const QString& text);
};

} // namespace orvane
