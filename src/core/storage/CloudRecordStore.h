#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <exception>

namespace orvane {

enum class CloudAccountStatus
{
    couldNotDetermine,
    available,
    restricted,
    noAccount,
    temporarilyUnavailable,
};

// One record of the user's private cloud database, in its default zone. Field values are
// texts, dates, bytes, numbers, arrays or dictionaries.
struct CloudRecord
{
    QString recordType;
    QString recordName;
    QVariantMap fields;

    friend bool operator==(const CloudRecord&, const CloudRecord&) = default;
};

// A failed call to the cloud database.
class CloudRecordError : public std::exception
{
public:
    explicit CloudRecordError(QString message)
        : message_(std::move(message))
        , what_(message_.toUtf8())
    {}

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QByteArray what_;
};

// The user's cloud account and private database, as the sync manager needs them.
class CloudRecordStore
{
public:
    // Posted on the default notification centre when the account status changes.
    inline static const QString accountChangedNotification = QStringLiteral("CloudAccountChanged");

    virtual ~CloudRecordStore() = default;

    // Throws CloudRecordError when the status cannot be asked for.
    virtual QCoro::Task<CloudAccountStatus> accountStatus() = 0;
    // Saves the record under its type and name, replacing one saved before under both, and
    // answers the saved record. Throws CloudRecordError.
    virtual QCoro::Task<CloudRecord> save(CloudRecord record) = 0;

protected:
    CloudRecordStore() = default;
    CloudRecordStore(const CloudRecordStore&) = delete;
    CloudRecordStore& operator=(const CloudRecordStore&) = delete;
};

} // namespace orvane
