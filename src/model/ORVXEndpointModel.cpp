#include "model/ORVXEndpointModel.h"

#include "model/ModelJson.h"

#include <QUrl>

namespace orvane {

using namespace modeljson;

namespace {

QString bracketedHost(const QString& host)
{
    if (!host.contains(QLatin1Char(':')) || host.startsWith(QLatin1Char('[')))
        return host;
    return QLatin1Char('[') + withEncodedZone(host) + QLatin1Char(']');
}

// The path as a URL carries it: spaces, non-ASCII letters and the like encoded again,
// escapes kept as they are.
QString encodedPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QUrl url;
    url.setPath(path, QUrl::TolerantMode);
    return url.path(QUrl::FullyEncoded);
}

// QUrl reports schemes in lower case; the field keeps the letters as they were written.
QString schemeAsWritten(const QString& text, const QString& scheme)
{
    if (text.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive))
        return text.left(scheme.size());
    return scheme;
}

} // namespace

QString withEncodedZone(const QString& address)
{
    const qsizetype delimiter = address.indexOf(QLatin1Char('%'));
    if (delimiter < 0)
        return address;
    // Without arguments, everything but letters, digits and "-._~" is escaped.
    return address.left(delimiter) + QStringLiteral("%25") +
           QString::fromLatin1(QUrl::toPercentEncoding(address.mid(delimiter + 1)));
}

QString ORVXEndpointModel::url() const
{
    return protocol + QStringLiteral("://") + bracketedHost(host) + QLatin1Char(':') + QString::number(port) +
           encodedPath(path);
}

void ORVXEndpointModel::url(const QString& text)
{
    const QUrl parsed(text, QUrl::TolerantMode);
    if (text.isEmpty() || !parsed.isValid())
        return;

    protocol = parsed.scheme().isEmpty() ? QStringLiteral("http") : schemeAsWritten(text, parsed.scheme());
    host = parsed.host();
    if (parsed.port() >= 0)
        port = static_cast<quint64>(parsed.port());
    else
        port = protocol.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443;

    // Every trailing slash goes: with one left, the composed address would read back as
    // another endpoint ("/a//" → "/a/" → "/a").
    QString newPath = parsed.path(QUrl::PrettyDecoded);
    while (newPath.size() > 1 && newPath.endsWith(QLatin1Char('/')))
        newPath.chop(1);
    // A text without "//" has a path not starting with "/"; after host and port it would run
    // into the port.
    if (!newPath.isEmpty() && !newPath.startsWith(QLatin1Char('/')))
        newPath.prepend(QLatin1Char('/'));
    path = newPath;
}

void to_json(nlohmann::ordered_json& json, const ORVXEndpointModel& endpoint)
{
    writeObject(json, [&](Json& object) {
        object["remark"] = text(endpoint.remark);
        object["protocol"] = text(endpoint.protocol);
        object["host"] = text(endpoint.host);
        object["port"] = static_cast<std::uint64_t>(endpoint.port);
        object["path"] = text(endpoint.path);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEndpointModel& endpoint)
{
    expectObject(json, "endpoint");
    ORVXEndpointModel read;
    read.remark = requiredMember(json, "remark", readText);
    read.protocol = requiredMember(json, "protocol", readText);
    read.host = requiredMember(json, "host", readText);
    read.port = requiredMember(json, "port", readUInt64);
    read.path = requiredMember(json, "path", readText);
    endpoint = std::move(read);
}

} // namespace orvane
