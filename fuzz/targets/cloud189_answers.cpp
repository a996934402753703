// The 189 cloud's answers: folder listings, the three sign-in answers, play-address and
// file-information answers, and the provider's entries made from a listing.
//
// Input: one selector byte (0 listing, 1 application configuration, 2 encryption
// configuration, 3 sign-in answer, 4 play address, 5 file information), then the body.
// Properties: no crash or hang; reading is repeatable; what reads writes back and reads
// equal; a failure names no address credential of the body; entries never name ".", ".."
// or nothing, stay inside the listed folder and never re-point the root; an answered
// address gains "https:" exactly when it starts with "//" and is otherwise kept.

#include "FuzzTarget.h"
#include "SecretCheck.h"

#include "drives/ORVX189DriveApi.h"
#include "drives/ORVX189DriveFileProvider.h"
#include "drives/ORVX189Records.h"

#include <array>

namespace orvane {
namespace {

const QString cloudListedFolder = QStringLiteral("/Movies");

template <typename Record>
std::optional<Record> readTwiceAndBack(const QByteArray& body)
{
    const ORVX189Reading<Record> first = decode189Answer<Record>(body);
    const ORVX189Reading<Record> second = decode189Answer<Record>(body);
    fuzz::check(first.record == second.record && first.failure == second.failure,
                "an answer reads the same twice");
    fuzz::check(first.record.has_value() == first.failure.isEmpty(),
                "an answer reads as a record or as a reason");
    fuzz::checkSecretsHidden(
        body, fuzz::urlSecretPositions(body) + fuzz::jsonSecretPositions(body),
        [](const QByteArray& input) { return QStringList{decode189Answer<Record>(input).failure}; },
        "no failure text quotes an answer's credentials");
    if (!first.record)
        return std::nullopt;
    nlohmann::ordered_json json;
    to_json(json, *first.record);
    const QByteArray written = QByteArray::fromStdString(json.dump());
    fuzz::check(decode189Answer<Record>(written).record == first.record,
                "an answer reads back equal after writing", QString::fromUtf8(written));
    return first.record;
}

void checkCloudAddress(const QString& answered)
{
    const QString address = ORVX189DriveApi::withScheme(answered);
    if (answered.startsWith(QLatin1String("//")))
        fuzz::check(address == QStringLiteral("https:") + answered,
                    "an address without a scheme gains https");
    else
        fuzz::check(address == answered, "an address with a scheme is kept", address);
}

void checkCloudListing(const QByteArray& body)
{
    const auto listing = readTwiceAndBack<ORVX189ListChildrenResponse>(body);
    if (!listing)
        return;
    QHash<QString, qint64> ids{{QStringLiteral("/"), ORVX189DriveFileProvider::rootFolderId}};
    const QList<ORVXFile> entries =
        ORVX189DriveFileProvider::entries(cloudListedFolder, listing->fileListAO, ids);
    fuzz::check(ids.value(QStringLiteral("/")) == ORVX189DriveFileProvider::rootFolderId,
                "the root stays the root");
    for (const ORVXFile& entry : entries) {
        const QString name = entry.path.mid(cloudListedFolder.size() + 1);
        fuzz::check(entry.path.startsWith(cloudListedFolder + QLatin1Char('/')) && name == entry.name &&
                        !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                        !name.contains(QLatin1Char('/')),
                    "an entry stays inside the listed folder", entry.path);
        fuzz::check(std::any_cast<ORVX189FileItem>(&entry.extra) != nullptr, "an entry carries its item");
    }
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it)
        fuzz::check(it.key() == QLatin1String("/") ||
                        it.key().startsWith(cloudListedFolder + QLatin1Char('/')),
                    "only the listed folder's sub-folders are entered", it.key());
}

void checkAppConfig(const QByteArray& body)
{
    readTwiceAndBack<ORVX189Response<ORVX180AppConfig>>(body);
}

void checkEncryptConfig(const QByteArray& body)
{
    readTwiceAndBack<ORVX189Response<ORVX180EncryptConfig>>(body);
}

void checkSignInAnswer(const QByteArray& body)
{
    readTwiceAndBack<ORVX189Response<QString>>(body);
}

void checkPlayAnswer(const QByteArray& body)
{
    if (const auto play = readTwiceAndBack<ORVX189VideoPlayInfo>(body))
        checkCloudAddress(play->normal.url);
}

void checkFileAnswer(const QByteArray& body)
{
    if (const auto file = readTwiceAndBack<ORVX189FileInfo>(body))
        checkCloudAddress(file->videoUrl.value_or(file->downloadUrl));
}

const std::array cloudAnswerRunners{&checkCloudListing, &checkAppConfig,  &checkEncryptConfig,
                                    &checkSignInAnswer, &checkPlayAnswer, &checkFileAnswer};

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(cloud189_answers)
{
    orvane::fuzz::FuzzInput input(data, size);
    const std::size_t selector = input.takeByte();
    orvane::cloudAnswerRunners[selector % orvane::cloudAnswerRunners.size()](input.rest());
    return 0;
}
