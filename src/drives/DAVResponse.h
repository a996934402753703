#pragma once

#include <QString>

namespace orvane {

// One "response" element of a WebDAV multistatus answer. The dates are the server's text.
struct DAVResponse
{
    QString href;
    QString creationDate;
    QString lastModified;
    QString displayName;
    bool isCollection = false;
    qint64 contentLength = 0;

    bool operator==(const DAVResponse&) const = default;
};

} // namespace orvane
