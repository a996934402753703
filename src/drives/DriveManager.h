#pragma once

#include "drives/Drive.h"
#include "drives/StoredDriveList.h"

#include <QList>
#include <QObject>

#include <memory>

namespace orvane {

class ORVXFileProvider;

// The viewer's drives, one of them current, kept under "@store/drives" in the key-value
// store registered under KVStorage. Every operation that changes the list saves all of it.
//
// The stored list holds no secret: each drive's passwords and tokens are one item of the
// credential store ("drive/" + id). A list stored in the earlier form, with the secrets inside,
// moves them at once: the items are written first, then the list without them; a drive whose
// item the store refuses keeps the earlier form until the next save tries again.
//
// GUI thread only.
class DriveManager : public QObject
{
    Q_OBJECT

public:
    static const QString storeKey;          // "@store/drives"
    static const QString unreadableCopyKey; // where stored bytes that are no list are kept

    // The list of this process: load() on first use, or an empty one. Its first use comes
    // after start-up has registered the key-value store.
    static DriveManager& shared();

    // The stored list, or nothing when no store is registered or it holds no readable list
    // (stored bytes that are no list at all are first copied to unreadableCopyKey).
    static std::unique_ptr<DriveManager> load();

    explicit DriveManager(QObject* parent = nullptr);
    ~DriveManager() override;

    // The readable drives in the order they were added.
    QList<std::shared_ptr<Drive>> drives() const;
    // The current drive, or nothing.
    std::shared_ptr<Drive> drive() const { return list_.current; }

    // Writes the list, then hands the credential store the secrets it does not hold yet.
    void save();
    // Appends the drive and makes it current.
    void add(std::shared_ptr<Drive> drive);
    // Makes the drive current, whether or not it is in the list.
    void select(std::shared_ptr<Drive> drive);
    // Takes this very record out of the list and out of the current slot, and its
    // credential item out of the store.
    void remove(const std::shared_ptr<Drive>& drive);
    void setRemark(const std::shared_ptr<Drive>& drive, const QString& remark);

    // A new provider for the current drive, or nothing (no current drive, or a kind that
    // has no provider).
    std::shared_ptr<ORVXFileProvider> provider() const;

Q_SIGNALS:
    void drivesChanged();
    void driveChanged();

private:
    explicit DriveManager(StoredDriveList list);

    // Asks the credential store for every record's secrets that the list does not hold.
    void loadSecrets();
    void storeSecrets();
    void forgetSecretsOf(const std::shared_ptr<Drive>& drive);
    bool holds(const std::shared_ptr<Drive>& drive) const;
    QList<std::shared_ptr<Drive>> records() const;

    StoredDriveList list_;
};

} // namespace orvane
