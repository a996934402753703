// Stored records: the JSON the stores keep on disk (cache files, site sessions, backups,
// snapshots), read back through the disk cache's codec, and the stored drive list.
//
// Input: one selector byte (the record type), then the stored bytes.
// Properties: no crash; what decodes re-encodes, and the encoded form decodes and encodes to
// the same bytes; no character of a stored token or password reaches an error text or a log.

#include "FuzzTarget.h"
#include "SecretCheck.h"

#include "core/storage/TypedDiskCache.h"
#include "drives/StoredDriveList.h"
#include "model/AppBackupData.h"
#include "model/CacheDataModel.h"
#include "model/ORVXAlbumMediaModel.h"
#include "model/ORVXAlbumModel.h"
#include "model/ORVXDataSourceModelV2.h"
#include "model/ORVXEndpointModel.h"
#include "model/ORVXMediaModel.h"
#include "model/ORVXMediaUserData.h"
#include "model/ORVXSiteModel.h"
#include "model/SiteBackupData.h"

namespace orvane {
namespace {

template <typename T>
void checkStoredForm(const QByteArray& bytes)
{
    const auto show = [](const QByteArray& stored) {
        QString error;
        QStringList shown = fuzz::capturedLog([&] { DiskCodec<T>::decode(stored, &error); });
        shown.append(error);
        return shown;
    };
    fuzz::checkSecretsHidden(bytes, fuzz::jsonSecretPositions(bytes), show,
                             "no stored credential reaches a log line or an error text");

    QString error;
    const std::optional<T> decoded = DiskCodec<T>::decode(bytes, &error);
    if (!decoded)
        return;
    const std::optional<QByteArray> first = DiskCodec<T>::encode(*decoded);
    fuzz::check(first.has_value(), "a decoded record encodes");
    const std::optional<T> again = DiskCodec<T>::decode(*first, &error);
    fuzz::check(again.has_value(), "an encoded record decodes again",
                QString::fromUtf8(*first) + QStringLiteral(" — ") + error);
    const std::optional<QByteArray> second = DiskCodec<T>::encode(*again);
    fuzz::check(second == first, "decode, encode, decode gives the same record", QString::fromUtf8(*first));
}

// The drive list is read by its own reader, which keeps elements it cannot read as they are.
void checkStoredDriveList(const QByteArray& bytes)
{
    const auto show = [](const QByteArray& stored) {
        QString problem;
        QStringList skipped;
        QStringList shown = fuzz::capturedLog([&] { StoredDriveList::read(stored, &problem, &skipped); });
        shown.append(problem);
        shown.append(skipped);
        return shown;
    };
    fuzz::checkSecretsHidden(bytes, fuzz::jsonSecretPositions(bytes), show,
                             "no stored drive secret reaches a log line or a reading problem");

    const std::optional<StoredDriveList> decoded = StoredDriveList::read(bytes);
    if (!decoded)
        return;
    QString problem;
    const std::optional<QByteArray> first = decoded->write(&problem);
    fuzz::check(first.has_value(), "a read drive list writes", problem);
    const std::optional<StoredDriveList> again = StoredDriveList::read(*first);
    fuzz::check(again.has_value(), "a written drive list reads again", QString::fromUtf8(*first));
    const std::optional<QByteArray> second = again->write();
    fuzz::check(second == first, "read, write, read gives the same drive list", QString::fromUtf8(*first));
}

using MediaList = QList<ORVXMediaModel>;

// One entry per stored form; the selector byte picks one modulo their number.
const std::array runners{
    &checkStoredForm<ORVXMediaModel>,
    &checkStoredForm<MediaList>,
    &checkStoredForm<QList<ORVXAlbumModel>>,
    &checkStoredForm<ORVXMediaUserData>,
    &checkStoredForm<ORVXEndpointModel>,
    &checkStoredForm<ORVXSiteModel>,
    &checkStoredForm<ORVXAlbumMediaModel>,
    &checkStoredForm<ORVXDataSourceModelV2>,
    &checkStoredForm<AppBackupData>,
    &checkStoredForm<CacheDataModel<MediaList>>,
    &checkStoredForm<QString>,
    &checkStoredForm<QByteArray>,
    &checkStoredForm<SiteBackupData>,
    &checkStoredDriveList,
};

} // namespace
} // namespace orvane

ORVANE_FUZZ_TARGET(stored_records)
{
    orvane::fuzz::FuzzInput input(data, size);
    const std::size_t selector = input.takeByte();
    orvane::runners[selector % orvane::runners.size()](input.rest());
    return 0;
}
