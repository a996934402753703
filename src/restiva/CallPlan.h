#pragma once

#include "restiva/AnyValue.h"
#include "restiva/ApiParameter.h"
#include "restiva/HttpHeaders.h"
#include "restiva/InvocationContext.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace orvane {

// The working values of one call, read from its markers and parameters: verb, URL text,
// headers, body style, query and body parameters and file parts.
struct CallPlan
{
    QByteArray method = "GET";
    QString path;
    // The base URL followed directly by the filled-in path.
    QString urlText;
    HttpHeaders headers;
    bool multipart = false;
    bool formUrlEncoded = false;
    AnyValue::Map query;
    AnyValue::Map body;
    std::map<QString, QByteArray> parts;

    // Throws RestivaError(ParameterEncodingFailed) for a path value of "." or "..".
    static CallPlan read(const QString& baseURL, const InvocationContext& context,
                         const std::vector<AnyApiParameter>& parameters);

    // `text` percent-encoded as one path segment: only RFC 3986 unreserved characters
    // stay as they are.
    static QString encodePathSegment(const QString& text);
    // Replaces the placeholders ":key", "{key}" and "$key" in `path`. The colon and dollar
    // forms match only the whole name, so the key "id" leaves ":idx" alone.
    static QString fillPlaceholder(QString path, const QString& key, const QString& text);
};

} // namespace orvane
