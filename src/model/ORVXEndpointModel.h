#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// One server address in parts. Every field always holds a value.
struct ORVXEndpointModel
{
    QString remark;
    // The URL scheme, as it was written.
    QString protocol = QStringLiteral("http");
    // Without brackets for IPv6 addresses; url() adds them.
    QString host;
    quint64 port = 80;
    // The base path, percent-decoded except for "%2F" and "%25" (decoding them would change
    // its meaning), without a trailing slash. url() encodes it again.
    QString path;

    // protocol "://" host ":" port path, the port always written.
    QString url() const;
    // Takes a URL text apart. A text that is not a URL leaves the endpoint unchanged; the
    // remark is never touched, query and fragment are dropped.
    void url(const QString& text);

    // Equal when the composed addresses are equal; the remark does not count.
    bool isEqual(const ORVXEndpointModel& other) const { return url() == other.url(); }
    friend bool operator==(const ORVXEndpointModel& a, const ORVXEndpointModel& b) { return a.isEqual(b); }
};

// An IPv6 address as an address carries it inside its brackets: a zone ("fe80::1%eth0") is
// written "%25" and then the zone with every byte outside the unreserved set escaped, so that
// no zone ends the host or starts a port, path, query or user of its own. Text without a zone
// is returned as it is.
QString withEncodedZone(const QString& address);

// All five keys are always written and all five are required on reading.
void to_json(nlohmann::ordered_json& json, const ORVXEndpointModel& endpoint);
void from_json(const nlohmann::ordered_json& json, ORVXEndpointModel& endpoint);

} // namespace orvane
