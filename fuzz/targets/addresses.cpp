// Addresses: server addresses typed at sign-in or stored in sessions, query reading, the
// redaction of logged addresses, the download-address check and the image addresses built
// from server ids and tags.
//
// Input: one selector byte (which reader), then the text (for image addresses: a server
// choice byte and NUL-separated ids and tags).
// Properties: no crash; parse → compose → parse gives the same address and the same host;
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

void endpointText(const QString& text)
{
    ORVXEndpointModel endpoint;
    endpoint.url(text);
    const QString composed = endpoint.url();
    ORVXEndpointModel again;
    again.url(composed);
    fuzz::check(again.url() == composed, "an endpoint composes to the text it was read from",
                composed + QStringLiteral(" → ") + again.url());

    if (const std::optional<QString> typedHost = hostOf(text))
        fuzz::check(hostOf(composed) == typedHost, "an endpoint stays on the host it was read from",
                    composed);

    const ORVXEndpointModel stored = Json(endpoint).get<ORVXEndpointModel>();
    fuzz::check(stored.url() == composed && stored.remark == endpoint.remark, "a stored endpoint reads back",
                composed);
}

// The server record composes its path unescaped (a decoded "?" stays a "?"), so only the
// host is required to survive composing.
void serverEndpoint(const QString& text)
{
    const QUrl typed(text, QUrl::StrictMode);
    if (!typed.isValid() || typed.host().isEmpty())
        return;
    const ORVXEmbyEndpointModel server = ORVXEmbyEndpointModel::modelWithUrl(typed);
    fuzz::check(QUrl(server.url()).host() == typed.host(), "a server endpoint stays on the typed host",
                server.url());
    fuzz::check(hostOf(server.endpoint().url()) == typed.host(), "the common endpoint keeps the typed host",
                server.endpoint().url());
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
        endpointText(QString::fromUtf8(input.rest()));
        break;
    case 1:
        serverEndpoint(QString::fromUtf8(input.rest()));
        break;
    case 2:
        query(QString::fromUtf8(input.rest()));
        break;
    case 3:
        redaction(input.rest());
        break;
    case 4:
        fetchAddress(QString::fromUtf8(input.rest()));
        break;
    case 5:
        imageAddresses(input);
        break;
    }
    return 0;
}
