#pragma once

#include "model/ORVXEndpointModel.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// A media server's address in parts, taken from the address a viewer typed at sign-in.
// Every field always holds a value.
struct ORVXEmbyEndpointModel
{
    QString remark;
    // The scheme, without "://".
    QString protocol = QStringLiteral("http");
    // A host name or address; IPv6 addresses keep their brackets and hold a zone decoded
    // ("[fe80::1%eth0]").
    QString host;
    quint64 port = 80;
    // The base path, ending in "/" once parsed.
    QString path;

    // protocol "://" host ":" port path, with the port always written and "/" ensured at
    // the end of the path. Only the zone of an IPv6 host is escaped, as an address carries
    // it (withEncodedZone); nothing else is.
    QString url() const;
    // The common address record; the fields pass unchanged but for the brackets of an
    // IPv6 host, which the common record adds itself.
    ORVXEndpointModel endpoint() const;

    // Takes a parsed address apart. The port defaults to 80 for "http" (in any letter case)
    // and 443 otherwise; a sign-in path the viewer pasted is removed from the path, a base
    // path in front of it is kept.
    static ORVXEmbyEndpointModel modelWithUrl(const QUrl& url);

    // Host, protocol, path and port, texts by their exact letters; the remark does not count.
    bool isEqual(const ORVXEmbyEndpointModel& other) const;
    friend bool operator==(const ORVXEmbyEndpointModel& a, const ORVXEmbyEndpointModel& b)
    {
        return a.isEqual(b);
    }
};

// All five keys are always written and all five are required on reading.
void to_json(nlohmann::ordered_json& json, const ORVXEmbyEndpointModel& endpoint);
void from_json(const nlohmann::ordered_json& json, ORVXEmbyEndpointModel& endpoint);

} // namespace orvane
