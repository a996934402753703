#pragma once

#include "drives/Drive.h"
#include "drives/StoredDriveList.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvane {

class ORVXFileProvider;

// The viewer's drives, one of them current, kept under "@store/drives" in the key-value
// store registered under KVStorage. Every operation that changes the list saves all of it.
//
// The stored list holds no secret: each drive's passwords and tokens are one item of the
// credential store ("drive/" + id). A save writes the items first and the list only once the
// store took them, so a list never names a drive whose item was not written. An item written
// for a list that never landed (the process ended between the two) is removed at the next
// load: the item "drives" of the store names every drive an item was written for, and an
// item of a drive no stored list names is an orphan. That sweep runs only after a list was
// read or the store was seen to hold none: never beside a list that could not be read (its
// drives' items stay as long as the copy kept aside names them) nor before the store is
// registered. Removing a drive leaves its item to the sweep of a later start, so no kill
// between the two writes brings a drive back without its password. A list stored in the earlier form, with
// the secrets inside, moves them at once the same way; a drive whose item the store refuses
// keeps the earlier form until a later save succeeds.
//
// GUI thread only.
class DriveManager : public QObject
{
    Q_OBJECT

public:
    static const QString storeKey;          // "@store/drives"
    static const QString unreadableCopyKey; // where stored bytes that are no list are kept
    // The credential item that lists the drive ids items were written for.
    static const QString credentialIndexKey; // "drives"

    // The list of this process: load() on first use, or an empty one. Its first use comes
    // after start-up has registered the key-value store.
    static DriveManager& shared();
    // What the list of this process is at its first use, made anew: the stored list, or an
    // empty one (which removes the orphaned items when the store was seen to hold no list).
    // shared() makes it once; a test makes one for each start it stands for.
    static std::unique_ptr<DriveManager> firstUse();

    // The stored list, or nothing when no store is registered or it holds no readable list
    // (stored bytes that are no list at all are first copied to unreadableCopyKey).
    static std::unique_ptr<DriveManager> load();

    explicit DriveManager(QObject* parent = nullptr);
    ~DriveManager() override;

    // The readable drives in the order they were added.
    QList<std::shared_ptr<Drive>> drives() const;
    // The current drive, or nothing.
    std::shared_ptr<Drive> drive() const { return list_.current; }

    // Hands the credential store the secrets it does not hold yet, then writes the list once
    // it took them. A store that refuses an item leaves the stored list as it was until a
    // later save succeeds. Saves asked for while one waits are done together after it.
    void save();
    // Whether a save (or the removal of orphaned items) still waits for the credential store.
    bool isSaving() const { return working_; }
    // Appends the drive and makes it current.
    void add(std::shared_ptr<Drive> drive);
    // Makes the drive current, whether or not it is in the list.
    void select(std::shared_ptr<Drive> drive);
    // Takes this very record out of the list and out of the current slot. Its credential item
    // goes at the first start whose stored list no longer names it.
    void remove(const std::shared_ptr<Drive>& drive);
    void setRemark(const std::shared_ptr<Drive>& drive, const QString& remark);

    // A new provider for the current drive, or nothing (no current drive, or a kind that
    // has no provider).
    std::shared_ptr<ORVXFileProvider> provider() const;

Q_SIGNALS:
    void drivesChanged();
    void driveChanged();

private:
    // What load() found in the store.
    enum class Found
    {
        noStore,
        nothing,
        unreadable,
        list,
    };

    explicit DriveManager(StoredDriveList list);
    static std::unique_ptr<DriveManager> load(Found& outcome);
    // The stored bytes kept aside because they were no list; empty when there are none.
    static QByteArray unreadableCopy();

    // Asks the credential store for every record's secrets that the list does not hold.
    void loadSecrets();
    // Removes the credential items of drives no list names, before any later save.
    void forgetOrphanedSecrets();
    void startWork();
    // The saves and removals asked for, one after the other.
    QCoro::Task<> work();
    // True when every record's item the list needs is in the credential store.
    QCoro::Task<bool> storeSecrets();
    QCoro::Task<bool> storeSecretsOf(std::shared_ptr<Drive> drive);
    QCoro::Task<> readCredentialIndex();
    // Adds the ids to the index item; true once the store holds them.
    QCoro::Task<bool> index(QSet<QString> ids);
    QCoro::Task<> removeOrphans();
    void writeList();
    // The ids of every drive the list names, unreadable elements included.
    QSet<QString> namedIds() const;
    void forgetSecretsOf(const std::shared_ptr<Drive>& drive);
    bool holds(const std::shared_ptr<Drive>& drive) const;
    QList<std::shared_ptr<Drive>> records() const;

    StoredDriveList list_;
    bool working_ = false;
    bool saveOwed_ = false;
    bool orphansOwed_ = false;
    // Removed drives whose ids the credential index must name for a later start's sweep.
    QSet<QString> forgotten_;
    // The ids of the index item; nothing until it was read.
    std::optional<QSet<QString>> indexedIds_;
};

} // namespace orvane
