// Addresses: server addresses typed at sign-in or stored in sessions, query reading, the
// redaction of logged addresses, the download-address check and the image addresses built
// from server ids and tags.
//
// Input: one selector byte (which reader), then the text (for image addresses: a server
// choice byte and NUL-separated ids and tags).
// Properties: no crash; parse → compose → parse gives the same address, the same host (with
// an IPv6 zone) and port, and the same query parameters;
// a redacted address keeps no user-info and no credential value, however the text was
// written; an address checked for download is http(s) with a host and stays what it was when
// read again; image addresses stay on their server.

#include "FuzzTarget.h"
#include "JsonTexts.h"
#include "SecretCheck.h"
#include "ServerAddresses.h"

#include "core/net/URLError.h"
#include "core/net/URLHelpers.h"
#include "core/net/WebURL.h"
#include "core/platform/Log.h"
#include "model/ORVXEmbyAlbumModel.h"
#include "model/ORVXEmbyEndpointModel.h"
#include "model/ORVXEmbyMediaModel.h"
#include "model/ORVXEmbyUserEntityModel.h"
#include "model/ORVXEndpointModel.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// The host an address text names, when it parses as the sign-in form parses it.
std::optional<QString> hostOf(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url.host();
}

// Where an address leads: its host (an IPv6 host with its zone) and its port.
struct Authority
{
    QString host;
    int port = -1;
    bool operator==(const Authority&) const = default;
};

Authority authorityOf(const QString& text)
{
    const QUrl url(text);
    return url.isValid() ? Authority{url.host(), url.port()} : Authority{};
}

QString shown(const Authority& authority)
{
    return authority.host + QLatin1Char(' ') + QString::number(authority.port);
}

// Qt's strict reader decodes the escaped bytes of a zone one at a time, so a zone holding a
// character beyond ASCII reads back there as replacement characters; the tolerant reader,
// which the endpoints use, reads it whole. Only such hosts skip the strict comparison.
bool strictReaderKeeps(const QString& host)
{
    const qsizetype zone = host.indexOf(QLatin1Char('%'));
    return zone < 0 ||
           std::all_of(host.begin() + zone, host.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Qt's readers refuse a zone holding "%" in any form, yet its strict reader hands out such a
// host for broken escapes beside letters beyond ASCII ("[fe80::1%25a%4А]"). Composed, an
// address with that zone can only lead nowhere: never to another host.
Authority composedLeadsTo(const Authority& typed)
{
    const qsizetype zone = typed.host.indexOf(QLatin1Char('%'));
    if (zone >= 0 && typed.host.indexOf(QLatin1Char('%'), zone + 1) >= 0)
        return Authority{};
    return typed;
}

void endpointText(const QString& text)
{
    ORVXEndpointModel endpoint;
    endpoint.url(text);
    const QString composed = endpoint.url();
    ORVXEndpointModel again;
    again.url(composed);
    fuzz::check(again.url() == composed, "an endpoint composes to the text it was read from",
                composed + QStringLiteral(" → ") + again.url());
    fuzz::check(again.host == endpoint.host && again.port == endpoint.port,
                "an endpoint reads back to its host, zone and port", composed);
    if (!endpoint.host.isEmpty() && endpoint.port <= 65535) {
        const Authority expected{endpoint.host, int(endpoint.port)};
        fuzz::check(authorityOf(composed) == expected,
                    "an endpoint's address leads to its host, zone and port",
                    composed + QStringLiteral(" → ") + shown(authorityOf(composed)));
    }

    if (const std::optional<QString> typedHost = hostOf(text); typedHost && strictReaderKeeps(*typedHost))
        fuzz::check(hostOf(composed) == typedHost, "an endpoint stays on the host it was read from",
                    composed);

    const ORVXEndpointModel stored = Json(endpoint).get<ORVXEndpointModel>();
    fuzz::check(stored.url() == composed && stored.remark == endpoint.remark, "a stored endpoint reads back",
                composed);
}

// The server record composes its path unescaped (a decoded "?" stays a "?"), so only the
// host, its zone and the port are required to survive composing.
void serverEndpoint(const QString& text)
{
    const QUrl typed(text, QUrl::StrictMode);
    if (!typed.isValid() || typed.host().isEmpty())
        return;
    const ORVXEmbyEndpointModel server = ORVXEmbyEndpointModel::modelWithUrl(typed);
    const Authority expected = composedLeadsTo({typed.host(), int(server.port)});
    fuzz::check(typed.port() < 0 || typed.port() == int(server.port),
                "a server endpoint keeps the typed port", server.url());
    fuzz::check(authorityOf(server.url()) == expected,
                "a server endpoint stays on the typed host, zone and port",
                server.url() + QStringLiteral(" → ") + shown(authorityOf(server.url())));
    fuzz::check(authorityOf(server.endpoint().url()) == expected,
                "the common endpoint keeps the typed host, zone and port", server.endpoint().url());
    if (strictReaderKeeps(typed.host()))
        fuzz::check(hostOf(server.endpoint().url()) == typed.host(),
                    "the common endpoint keeps the typed host when read strictly", server.endpoint().url());
}

// Qt reads an escaped Unicode noncharacter (in a query, a path or a zone) back as replacement
// characters, so no address can carry one through composing. The round trips read texts with
// each replaced; everything else in them is still checked exactly.
QString noncharactersReplaced(const QString& text)
{
    QList<uint> points = text.toUcs4();
    for (uint& point : points) {
        if (QChar::isNonCharacter(point))
            point = QChar::ReplacementCharacter;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

void query(const QString& text)
{
    const QUrl url(text);
    const QMap<QString, QString> parameters = queryParameters(url);
    if (!url.isValid())
        return;
    const QUrl composed(url.toString(QUrl::FullyEncoded));
    fuzz::check(queryParameters(composed) == parameters, "query parameters survive composing the address",
                url.toString(QUrl::FullyEncoded));
}

void redaction(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const QString redacted = log::redactUrl(text);
    fuzz::checkSecretsHidden(
        bytes, fuzz::urlSecretPositions(bytes),
        [](const QByteArray& input) { return QStringList{log::redactUrl(QString::fromUtf8(input))}; },
        "a redacted address keeps no credential");
    fuzz::check(QUrl(redacted).userInfo().isEmpty(), "a redacted address has no user-info", redacted);
}

void fetchAddress(const QString& text)
{
    QUrl url;
    try {
        url = weburl::parseForFetch(text);
    } catch (const URLError&) {
        return;
    }
    fuzz::check(weburl::isWeb(url) && !url.host().isEmpty(), "a download address is http(s) with a host",
                url.toString());
    const QString composed = url.toString(QUrl::FullyEncoded);
    QUrl again;
    try {
        again = weburl::parseForFetch(composed);
    } catch (const URLError&) {
        fuzz::fail("a checked download address passes the check again", composed);
    }
    fuzz::check(again.host() == url.host() && again.port() == url.port() && again.scheme() == url.scheme(),
                "a download address stays on its host when read again", composed);
    fuzz::check(again.toString(QUrl::FullyEncoded) == composed, "a download address composes stably",
                composed);
}

void imageAddresses(fuzz::FuzzInput& input)
{
    const std::uint8_t choice = input.takeByte();
    const QString server = fuzz::serverAddresses[choice % fuzz::serverAddresses.size()];
    const QString prefix = (choice & 0x80) ? QString() : QStringLiteral("emby");
    const auto piece = [&input] { return QString::fromUtf8(input.takeText(64)); };

    ORVXEmbyMediaModel media;
    media.ID = piece();
    media.seriesId = piece();
    media.type = (choice & 0x40) ? QStringLiteral("Episode") : QStringLiteral("Movie");
    media.imageTag = ORVXEmbyImageTag{piece()};
    media.backdropImageTags = QStringList{piece(), piece()};
    ORVXEmbyActorModel person;
    person.ID = piece();
    person.primary = piece();
    media.actors = QList<ORVXEmbyActorModel>{person};
    media.buildImageWithUrl(server, prefix);

    ORVXEmbyAlbumModel library;
    library.ID = piece();
    library.primary = piece();
    library.buildImageWithUrl(server, prefix);

    ORVXEmbyUserEntityModel user;
    user.ID = piece();
    user.buildImageWithUrl(server, prefix);

    const QUrl base(server);
    // Only the pictures: the ids themselves may look like anything.
    Json built = Json::array();
    for (const auto& image : {media.image, media.actors->first().image, library.image, user.image}) {
        if (image)
            built.push_back(Json(*image));
    }
    for (const QString& text : fuzz::textsIn(built)) {
        if (text.isEmpty())
            continue;
        const QUrl url(text);
        fuzz::check(url.isValid() && url.scheme() == base.scheme() && url.host() == base.host() &&
                        url.port() == base.port() && url.userInfo().isEmpty(),
                    "an image address stays on its server", text);
        const QUrl again(url.toString(QUrl::FullyEncoded));
        fuzz::check(again == url, "an image address reads back as itself", text);
    }
}

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(addresses)
{
    using namespace orvane;
    fuzz::FuzzInput input(data, size);
    switch (input.takeByte() % 6) {
    case 0:
        endpointText(noncharactersReplaced(QString::fromUtf8(input.rest())));
        break;
    case 1:
        serverEndpoint(noncharactersReplaced(QString::fromUtf8(input.rest())));
        break;
    case 2:
        query(noncharactersReplaced(QString::fromUtf8(input.rest())));
        break;
    case 3:
        redaction(input.rest());
        break;
    case 4:
        fetchAddress(noncharactersReplaced(QString::fromUtf8(input.rest())));
        break;
    case 5:
        imageAddresses(input);
        break;
    }
    return 0;
}
