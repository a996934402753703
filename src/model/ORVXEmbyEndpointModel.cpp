#include "model/ORVXEmbyEndpointModel.h"

#include "model/ModelJson.h"

#include <optional>

namespace orvane {

using namespace modeljson;

namespace {

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path;
}

// The address inside the brackets of an IPv6 host; nothing for any other host.
std::optional<QString> insideBrackets(const QString& host)
{
    if (host.size() < 2 || !host.startsWith(QLatin1Char('[')) || !host.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return host.mid(1, host.size() - 2);
}

// An IPv6 host keeps its zone decoded, as the common record does; only the composed address
// carries it encoded.
QString hostInAddress(const QString& host)
{
    const std::optional<QString> address = insideBrackets(host);
    return address ? QLatin1Char('[') + withEncodedZone(*address) + QLatin1Char(']') : host;
}

} // namespace

QString ORVXEmbyEndpointModel::url() const
{
    return protocol + QStringLiteral("://") + hostInAddress(host) + QLatin1Char(':') + QString::number(port) +
           withTrailingSlash(path);
}

ORVXEndpointModel ORVXEmbyEndpointModel::endpoint() const
{
    // The common record holds IPv6 hosts bare and adds the brackets when it composes.
    return ORVXEndpointModel{.remark = remark,
                             .protocol = protocol,
                             .host = insideBrackets(host).value_or(host),
                             .port = port,
                             .path = path};
}

ORVXEmbyEndpointModel ORVXEmbyEndpointModel::modelWithUrl(const QUrl& url)
{
    ORVXEmbyEndpointModel model;
    // An address typed as "//host" has a host but no scheme; without one the composed
    // address ("://host:443/") would name no host at all. Plain http, as for a typed address
    // without "://".
    model.protocol = url.scheme().isEmpty() ? QStringLiteral("http") : url.scheme();
    if (url.port() >= 0)
        model.port = static_cast<quint64>(url.port());
    else
        model.port = model.protocol.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443;

    // The host text of an IPv6 address has no brackets, but the composed address needs them.
    model.host = url.host();
    if (model.host.contains(QLatin1Char(':')))
        model.host = QLatin1Char('[') + model.host + QLatin1Char(']');

    // Decoded like the common address record's path: escapes that would change the path's
    // meaning ("%2F", "%25") stay escaped.
    QString path = url.path(QUrl::PrettyDecoded);
    path.remove(QStringLiteral("emby/Users/authenticatebyname"));
    path.remove(QStringLiteral("Users/authenticatebyname"));
    model.path = withTrailingSlash(path);
    return model;
}

bool ORVXEmbyEndpointModel::isEqual(const ORVXEmbyEndpointModel& other) const
{
    return host == other.host && protocol == other.protocol && path == other.path && port == other.port;
}

void to_json(nlohmann::ordered_json& json, const ORVXEmbyEndpointModel& endpoint)
{
    writeObject(json, [&](Json& object) {
        object["remark"] = text(endpoint.remark);
        object["protocol"] = text(endpoint.protocol);
        object["host"] = text(endpoint.host);
        object["port"] = static_cast<std::uint64_t>(endpoint.port);
        object["path"] = text(endpoint.path);
    });
}

void from_json(const nlohmann::ordered_json& json, ORVXEmbyEndpointModel& endpoint)
{
    expectObject(json, "Server");
    ORVXEmbyEndpointModel read;
    read.remark = requiredMember(json, "remark", readText);
    read.protocol = requiredMember(json, "protocol", readText);
    read.host = requiredMember(json, "host", readText);
    read.port = requiredMember(json, "port", readUInt64);
    read.path = requiredMember(json, "path", readText);
    endpoint = std::move(read);
}

} // namespace orvane
