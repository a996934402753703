// Drive answers: WebDAV multistatus listings and the Alist API's sign-in and listing answers.
//
// Input: one selector byte (0 multistatus, 1 Alist listing, 2 Alist sign-in), then the body.
// Properties: no crash or hang; reading is repeatable; listed entries never name ".", ".."
// or nothing and stay inside the listed folder; Alist answers read back equal after writing;
// play links stay on the server's scheme, host and port; no address credential of the body
// reaches a log line.

#include "FuzzTarget.h"
#include "SecretCheck.h"

#include "drives/DAVParser.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXAlistFileProvider.h"
#include "drives/ORVXAlistResponse.h"
#include "drives/ORVXWebDavFileApi.h"

#include <QUrl>

#include <array>

namespace orvane {
namespace {

const QString driveListedFolder = QStringLiteral("/Movies");

void checkMultistatusAnswer(const QByteArray& body)
{
    fuzz::checkSecretsHidden(
        body, fuzz::urlSecretPositions(body),
        [](const QByteArray& input) { return fuzz::capturedLog([&] { DAVParser().parse(input); }); },
        "no address credential of a listing reaches a log line");

    std::optional<QList<DAVResponse>> first;
    std::optional<QList<DAVResponse>> second;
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
        const QString fileName = entry.path.mid(driveListedFolder.size() + 1);
        fuzz::check(entry.path.startsWith(driveListedFolder + QLatin1Char('/')) && !fileName.isEmpty() &&
                        fileName != QLatin1String(".") && fileName != QLatin1String(".."),
                    "an entry stays inside the listed folder", entry.path);
    }
}

template <typename Payload>
std::optional<ORVXAlistResponse<Payload>> roundTrip(const QByteArray& body)
{
    const std::optional<ORVXAlistResponse<Payload>> decoded = decodeAlistAnswer<Payload>(body);
    if (!decoded)
        return std::nullopt;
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
    const QUrl server(QStringLiteral("http://127.0.0.1:5244"));
    const ORVXAlistFileProvider provider(std::make_shared<ORVXAlistDrive>(ORVXAlistDriveAuth{
        server.toString(), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("t")}));
    for (const ORVXFile& entry : ORVXAlistDriveApi::entries(driveListedFolder, decoded->data->content)) {
        fuzz::check(entry.path == driveListedFolder + QLatin1Char('/') + entry.name,
                    "an entry's path is its folder's");
        const std::optional<QString> link = provider.playLink(entry);
        if (!link)
            continue;
        const QUrl url(*link, QUrl::StrictMode);
        fuzz::check(url.isValid() && url.scheme() == server.scheme() && url.host() == server.host() &&
                        url.port() == server.port() && url.userInfo().isEmpty(),
                    "a play link stays on the server", *link);
        fuzz::check(url.path().startsWith(QLatin1String("/d/")), "a play link is a download address", *link);
    }
}

void checkAlistSignIn(const QByteArray& body)
{
    fuzz::checkSecretsHidden(
        body, fuzz::jsonSecretPositions(body),
        [](const QByteArray& input) {
            return fuzz::capturedLog([&] { decodeAlistAnswer<ORVXAlistAuthData>(input); });
        },
        "no token reaches a log line");
    roundTrip<ORVXAlistAuthData>(body);
}

const std::array driveAnswerRunners{&checkMultistatusAnswer, &checkAlistListing, &checkAlistSignIn};

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(drive_answers)
{
    orvane::fuzz::FuzzInput input(data, size);
    const std::size_t selector = input.takeByte();
    orvane::driveAnswerRunners[selector % orvane::driveAnswerRunners.size()](input.rest());
    return 0;
}
