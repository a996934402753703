// Drive answers: WebDAV multistatus listings, the Alist API's sign-in and listing answers,
// and OneDrive's Graph listings and token replies.
//
// Input: one selector byte (0 multistatus, 1 Alist listing, 2 Alist sign-in, 3 Graph
// listing, 4 token reply), then the body.
// Properties: no crash or hang; reading is repeatable; listed entries never name ".", ".."
// or nothing and stay inside the listed folder; Alist answers read back equal after writing;
// play links stay on the server's scheme, host and port; no address credential of the body
// reaches a log line; a Graph listing reads the same twice and its entries stay in the listed
// folder, and no failure text quotes it; a token reply renews the expiry and the access token
// together or changes nothing, and keeps whole numbers whole.

#include "FuzzTarget.h"
#include "SecretCheck.h"

#include "drives/DAVParser.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXAlistFileProvider.h"
#include "drives/ORVXAlistResponse.h"
#include "drives/ORVXOneDriveApi.h"
#include "drives/ORVXOneDriveFileProvider.h"
#include "drives/ORVXWebDavFileApi.h"

#include <QJsonDocument>

#include <QUrl>

#include <array>

namespace orvane {
namespace {

// Kept without a trailing slash: the checks append "/" themselves and skip one character past its
// length to reach an entry's name.
const QString driveListedFolder = QStringLiteral("/Movies");

void checkMultistatusAnswer(const QByteArray& body)
{
    // The callback parses the bytes it is handed, not body, and returns the log lines written
    // meanwhile as the text to search.
    fuzz::checkSecretsHidden(
        body, fuzz::urlSecretPositions(body),
        [](const QByteArray& input) { return fuzz::capturedLog([&] { DAVParser().parse(input); }); },
        "no address credential of a listing reaches a log line");

    std::optional<QList<DAVResponse>> first;
    std::optional<QList<DAVResponse>> second;
    // A fresh parser for each pass keeps state from carrying over. Comparing the optionals also
    // covers failure, so a body must fail both times or neither.
    fuzz::capturedLog([&] {
        first = DAVParser().parse(body);
        second = DAVParser().parse(body);
    });
    fuzz::check(first == second, "a listing reads the same twice");
    if (!first)
        return;
    for (const DAVResponse& response : *first)
        fuzz::check(!response.href.isEmpty(), "every response read has an href");
    for (const ORVXFile& entry : ORVXWebDavFileApi::entries(driveListedFolder, *first)) {
        fuzz::check(!entry.name.isEmpty(), "every entry has a name", entry.id);
        // With "/Movies" (7 characters) the name starts at index 8, so "/Movies/a.mkv" gives
        // "a.mkv". A path that is just the folder gives an empty string, which the next check
        // rejects.
        const QString fileName = entry.path.mid(driveListedFolder.size() + 1);
        fuzz::check(entry.path.startsWith(driveListedFolder + QLatin1Char('/')) && !fileName.isEmpty() &&
                        fileName != QLatin1String(".") && fileName != QLatin1String(".."),
                    "an entry stays inside the listed folder", entry.path);
    }
}

// Decodes, writes the record as JSON and decodes that again. Records are compared rather than
// bytes, because key order, spacing and fields the record does not hold may differ from the body.
// The first decoding is returned so that a caller can check it further; nullopt means the body did
// not decode.
template <typename Payload>
std::optional<ORVXAlistResponse<Payload>> roundTrip(const QByteArray& body)
{
    const std::optional<ORVXAlistResponse<Payload>> decoded = decodeAlistAnswer<Payload>(body);
    if (!decoded)
        return std::nullopt;
    // dump() in its default strict mode throws on invalid UTF-8, so the strings of a decoded
    // record have to be valid by this point.
    const QByteArray written = QByteArray::fromStdString(nlohmann::ordered_json(*decoded).dump());
    const std::optional<ORVXAlistResponse<Payload>> again = decodeAlistAnswer<Payload>(written);
    fuzz::check(again == decoded, "an Alist answer reads back equal after writing",
                QString::fromUtf8(written));
    return decoded;
}

void checkAlistListing(const QByteArray& body)
{
    const auto decoded = roundTrip<ORVXAlistListChildrenData>(body);
    if (!decoded || !decoded->data)
        return;
    // The port is written out because QUrl::port() returns -1 for an address without one, and the
    // comparison below needs a real number.
    const QUrl server(QStringLiteral("http://127.0.0.1:5244"));
    const ORVXAlistFileProvider provider(std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{
        server.toString(), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("t")}));
    for (const ORVXFile& entry : ORVXAlistDriveApi::entries(driveListedFolder, decoded->data->content)) {
        fuzz::check(entry.path == driveListedFolder + QLatin1Char('/') + entry.name,
                    "an entry's path is its folder's");
        const std::optional<QString> link = provider.playLink(entry);
        if (!link)
            continue;
        // Strict mode makes a malformed link invalid instead of quietly repairing it. The parsed
        // parts are compared, not the leading text, since a link starting "server:port@other"
        // begins like the server but has "other" as its host.
        const QUrl url(*link, QUrl::StrictMode);
        fuzz::check(url.isValid() && url.scheme() == server.scheme() && url.host() == server.host() &&
                        url.port() == server.port() && url.userInfo().isEmpty(),
                    "a play link stays on the server", *link);
        fuzz::check(url.path().startsWith(QLatin1String("/d/")), "a play link is a download address", *link);
    }
}

void checkAlistSignIn(const QByteArray& body)
{
    // The decoded value is dropped here; what counts is the log written while decoding, whether or
    // not the body decodes.
    fuzz::checkSecretsHidden(
        body, fuzz::jsonSecretPositions(body),
        [](const QByteArray& input) {
            return fuzz::capturedLog([&] { decodeAlistAnswer<ORVXAlistAuthData>(input); });
        },
        "no token reaches a log line");
    roundTrip<ORVXAlistAuthData>(body);
}

void checkGraphListing(const QByteArray& body)
{
    const auto first = ORVXOneDriveApi::readListing(body);
    const auto second = ORVXOneDriveApi::readListing(body);
    fuzz::check(first.record == second.record && first.graphError == second.graphError &&
                    first.failure == second.failure,
                "a Graph listing reads the same twice");
    // A record must come with neither a Graph error nor a failure text, and a missing record needs
    // a reason: both sides true, or both false, fails the check.
    fuzz::check(first.record.has_value() != (first.graphError.has_value() || !first.failure.isEmpty()),
                "a Graph listing reads as a page or as one reason");
    // Credentials can sit in address text or in JSON fields, so both sets of positions are joined.
    // Here the reading's own error texts are searched, not the log.
    fuzz::checkSecretsHidden(
        body, fuzz::urlSecretPositions(body) + fuzz::jsonSecretPositions(body),
        [](const QByteArray& input) {
            const auto reading = ORVXOneDriveApi::readListing(input);
            return QStringList{reading.failure, reading.graphError.value_or(QString())};
        },
        "no failure text quotes a listing's credentials");
    if (!first.record || !first.record->value)
        return;
    const QList<OneDriveFileItem>& items = *first.record->value;
    const QList<ORVXFile> entries = ORVXOneDriveFileProvider::entries(driveListedFolder, items);
    // The loop pairs entries[i] with items[i], so it relies on equal sizes and on entries keeping
    // the order of the items.
    fuzz::check(entries.size() == items.size(), "one entry per item");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        fuzz::check(entries[i].path == driveListedFolder + QLatin1Char('/') + items[i].name,
                    "an entry's path is its folder's", entries[i].path);
        fuzz::check(ORVXOneDriveFileProvider::playLink(entries[i]) == items[i].downloadUrl,
                    "a play link is the listed download address");
    }
}

void checkTokenReply(const QByteArray& body)
{
    // Broken JSON gives a null document and an array is no object, so both end here.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return;
    const QJsonObject reply = document.object();
    // A fixed clock makes the outcome depend on the input alone, so a saved input replays the same
    // way.
    const OneDriveAuth::Clock now = [] { return QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC); };
    OneDriveAuth auth{.refresh_token = QStringLiteral("r"),
                      .token_type = QStringLiteral("Bearer"),
                      .access_token = QStringLiteral("a"),
                      .expires_at = 5};
    // Copied before the call because takeRenewal changes auth in place; the copy shows whether a
    // refusal left a partial update behind.
    const OneDriveAuth before = auth;
    const bool renewed = ORVXOneDriveApi::takeRenewal(auth, reply, now);
    fuzz::check(renewed || auth == before, "a refused renewal changes nothing");
    if (renewed) {
        fuzz::check(auth.access_token == reply.value(QStringLiteral("access_token")).toString(),
                    "a renewal takes the reply's access token");
        // toString() with a default falls back when the field is missing or not a string: a
        // refresh_token of 7 must leave "r", while an empty string replaces it.
        fuzz::check(auth.refresh_token ==
                        reply.value(QStringLiteral("refresh_token")).toString(before.refresh_token),
                    "a renewal keeps the refresh token unless the reply brings one");
    }
    const std::optional<QVariantMap> signedIn = ORVXOneDriveApi::signInReply(reply, now);
    // The check runs one way: a numeric expires_in may still be refused, but the string "3600"
    // must never be accepted.
    fuzz::check(!signedIn || reply.value(QStringLiteral("expires_in")).isDouble(),
                "a sign-in reply needs a number \"expires_in\"");
    // The stored type is checked, not the amount: a lifetime held as a double fails, and so does a
    // missing key, which yields an invalid QVariant.
    if (signedIn)
        fuzz::check(signedIn->value(QStringLiteral("expires_at")).typeId() == QMetaType::LongLong &&
                        signedIn->value(QStringLiteral("expires_in")).typeId() == QMetaType::LongLong,
                    "a sign-in reply keeps its lifetimes whole");
}

// The order gives the selector its meaning, and the array size is the modulus. Byte 7 picks index
// 2, the Alist sign-in; with a sixth runner it would pick index 1.
const std::array driveAnswerRunners{&checkMultistatusAnswer, &checkAlistListing, &checkAlistSignIn,
                                    &checkGraphListing, &checkTokenReply};

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(drive_answers)
{
    orvane::fuzz::FuzzInput input(data, size);
    // Taken before rest(), so that the selector byte does not become part of the body.
    const std::size_t selector = input.takeByte();
    orvane::driveAnswerRunners[selector % orvane::driveAnswerRunners.size()](input.rest());
    return 0;
}
