#pragma once

#include "core/storage/CloudRecordStore.h"

#include <QMutex>
#include <QStringList>

#include <optional>

namespace orvane {

// The cloud database stand-in: Linux has no such service, so records stay in owner-only
// files of a folder in the data folder, one file per record type and name, and nothing
// leaves the machine. The account reads as "no account" unless set otherwise.
class LocalCloudRecordStore : public CloudRecordStore
{
public:
    explicit LocalCloudRecordStore(QString folder = defaultFolder());

    // $XDG_DATA_HOME/orvane/cloud-records
    static QString defaultFolder();

    const QString& folder() const { return folder_; }

    QCoro::Task<CloudAccountStatus> accountStatus() override;
    // Writes on a worker thread; the caller's thread resumes when the file is in place.
    QCoro::Task<CloudRecord> save(CloudRecord record) override;

    std::optional<CloudRecord> fetch(const QString& recordType, const QString& recordName) const;
    // The names of the saved records of a type, sorted.
    QStringList recordNames(const QString& recordType) const;

    // Changes the status and, when it differs, posts accountChangedNotification.
    void setAccountStatus(CloudAccountStatus status);

private:
    QString filePathFor(const QString& recordType, const QString& recordName) const;

    QString folder_;
    mutable QMutex mutex_;
    CloudAccountStatus status_ = CloudAccountStatus::noAccount;
};

} // namespace orvane
