/*
 * Keeps the drive records and the current one in memory, the list in the key-value store and the
 * drives' secrets in the credential store. A change takes effect in memory at once and leaves a
 * note of the work owed; one coroutine, work(), then does that work a job at a time. Ids are
 * indexed before their secrets are stored, and secrets are stored before the list is written, so a
 * later start can find and sweep items that no list names. After an await the coroutines check
 * that the object still lives before they touch its members.
 */
#include "drives/DriveManager.h"

#include "core/platform/LateOutcome.h"
#include "core/platform/Log.h"
#include "core/registry/BeanContainer.h"
#include "core/registry/JsonText.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/KVStorage.h"
#include "drives/DriveProviders.h"

#include <QCoro/QCoroFuture>

#include <QFuture>
#include <QPromise>

namespace orvane {

const QString DriveManager::storeKey = QStringLiteral("@store/drives");
const QString DriveManager::unreadableCopyKey = QStringLiteral("@store/drives.unreadable");
// This key belongs to the credential store; the two above belong to the key-value store.
const QString DriveManager::credentialIndexKey = QStringLiteral("drives");

namespace {

// The answer of a call that reports through a callback, awaited.
template <typename Result, typename Start>
QCoro::Task<Result> credentialAnswer(Start start)
{
    // Shared, because a std::function must be copyable and a QPromise can only be moved. The
    // callback's share also lets an answer arrive after the waiting coroutine is gone. It must be
    // called exactly once: without a call the wait never ends.
    const auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    start([promise](Result result) {
        promise->addResult(std::move(result));
        promise->finish();
    });
    // A callback that ran inside start() has finished the future already, and the coroutine goes
    // on without suspending.
    if (!future.isFinished())
        co_await future;
    co_return future.result();
}

QString credentialIndexText(const QSet<QString>& ids)
{
    // A set has no fixed order; sorting gives the same ids the same text, so {b, a} is written as
    // ["a","b"].
    QStringList sorted(ids.cbegin(), ids.cend());
    sorted.sort();
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString& id : std::as_const(sorted))
        array.push_back(id.toStdString());
    return QString::fromStdString(dumpJson(array));
}

QSet<QString> credentialIndexIds(const std::optional<QString>& item)
{
    // A missing item, text that does not parse and JSON that is no array all count as an empty
    // index; entries that are no strings are passed over.
    QSet<QString> ids;
    if (!item)
        return ids;
    const auto array = parseJsonOrDiscarded<nlohmann::ordered_json>(item->toUtf8());
    if (!array.is_array())
        return ids;
    for (const auto& id : array) {
        if (id.is_string())
            ids.insert(QString::fromStdString(id.get<std::string>()));
    }
    return ids;
}

} // namespace

DriveManager& DriveManager::shared()
{
    // The released pointer is never deleted, so no destructor runs at exit. The key-value store
    // must be registered before the first call: without it the shared list starts empty and is not
    // loaded again later.
    static DriveManager* const instance = firstUse().release();
    return *instance;
}

std::unique_ptr<DriveManager> DriveManager::firstUse()
{
    Found found = Found::noStore;
    std::unique_ptr<DriveManager> loaded = load(found);
    if (loaded)
        return loaded;
    auto empty = std::make_unique<DriveManager>();
    // Only a store seen to hold no list tells that the indexed items are orphans (of a first
    // drive whose list never landed). Beside a list that cannot be read, or before the store
    // is registered, they are the passwords of drives that list still names.
    if (found == Found::nothing)
        empty->forgetOrphanedSecrets();
    return empty;
}

std::unique_ptr<DriveManager> DriveManager::load()
{
    Found found = Found::noStore;
    return load(found);
}

std::unique_ptr<DriveManager> DriveManager::load(Found& outcome)
{
    const QString function = QStringLiteral("load()");
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    // The outcome is moved on before each return, so an early exit tells firstUse() how far
    // loading came: no store, nothing stored, or unreadable.
    outcome = Found::noStore;
    if (!storage)
        return nullptr;
    const std::optional<QByteArray> bytes = storage->getObject<QByteArray>(storeKey);
    outcome = Found::nothing;
    if (!bytes)
        return nullptr;
    QString problem;
    QStringList skipped;
    std::optional<StoredDriveList> list = StoredDriveList::read(*bytes, &problem, &skipped);
    if (!list) {
        // There is one place for such a copy, so a later unreadable list replaces it.
        // removeOrphans() searches the copy for ids whose items must stay.
        outcome = Found::unreadable;
        // The next save replaces them; a list that merely reads wrong today is kept aside.
        storage->setObject(*bytes, unreadableCopyKey);
        ORV_LOG(function, QStringLiteral("the stored drive list cannot be read (%1); it is kept under %2")
                              .arg(problem, unreadableCopyKey));
        return nullptr;
    }
    outcome = Found::list;
    for (const QString& line : std::as_const(skipped))
        ORV_LOG(function, QStringLiteral("a stored drive cannot be read and is kept as it is: ") + line);
    return std::unique_ptr<DriveManager>(new DriveManager(std::move(*list)));
}

DriveManager::DriveManager(QObject* parent)
    : QObject(parent)
{}

DriveManager::DriveManager(StoredDriveList list)
    : list_(std::move(list))
{
    // The credential store may answer after the constructor has returned; until then a drive
    // counts as loading its secrets.
    loadSecrets();
    forgetOrphanedSecrets();
    // Secrets still inside the stored list move to the credential store now.
    for (const std::shared_ptr<Drive>& drive : records()) {
        // One save covers all the records, so the first one found is enough.
        if (drive->secretsKeptInList) {
            save();
            break;
        }
    }
}

DriveManager::~DriveManager() = default;

QList<std::shared_ptr<Drive>> DriveManager::drives() const
{
    QList<std::shared_ptr<Drive>> drives;
    for (const StoredDriveList::Element& element : list_.elements) {
        // An element without a drive is a stored entry that could not be read: it stays in the
        // list for the next write but is not offered as a drive.
        if (element.drive)
            drives.append(element.drive);
    }
    return drives;
}

QList<std::shared_ptr<Drive>> DriveManager::records() const
{
    QList<std::shared_ptr<Drive>> all = drives();
    // select() takes any record, so the current drive may be missing from the list; its secrets
    // must be loaded, stored and kept all the same. The comparison is by pointer, not by fields.
    if (list_.current && !all.contains(list_.current))
        all.append(list_.current);
    return all;
}

bool DriveManager::holds(const std::shared_ptr<Drive>& drive) const
{
    return records().contains(drive);
}

void DriveManager::save()
{
    // A flag, not a count: three saves during one write lead to a single further round, which
    // writes the state they left together.
    saveOwed_ = true;
    startWork();
}

void DriveManager::forgetOrphanedSecrets()
{
    orphansOwed_ = true;
    startWork();
}

void DriveManager::startWork()
{
    // A running work() looks at the flags again before it ends, so it needs no second start. The
    // dropped task is not cancelled: a QCoro task runs on without its handle.
    if (!working_)
        (void)work();
}

QCoro::Task<> DriveManager::work()
{
    const auto self = LateOutcome<DriveManager>::drop(this);
    working_ = true;
    // Each flag or set is cleared before its job is awaited, so a request made during the wait is
    // noted anew and gets another pass. Orphans go first, then removed drives, then the save.
    while (orphansOwed_ || saveOwed_ || !forgotten_.isEmpty()) {
        if (orphansOwed_) {
            orphansOwed_ = false;
            auto removing = removeOrphans();
            co_await std::move(removing);
            if (!self)
                co_return;
            continue;
        }
        if (!forgotten_.isEmpty()) {
            // Indexed, a forgotten drive's item goes with the sweep of the first start whose
            // list no longer names it.
            auto indexing = index(std::exchange(forgotten_, {}));
            if (!co_await std::move(indexing) && self)
                ORV_LOG(QStringLiteral("remove(_:)"),
                        QStringLiteral("the credential store did not note a removed drive; its item stays"));
            if (!self)
                co_return;
            continue;
        }
        if (!saveOwed_)
            continue;
        saveOwed_ = false;
        auto storing = storeSecrets();
        const bool stored = co_await std::move(storing);
        if (!self)
            co_return;
        // The list waits for the secrets, because one written without them would name a drive
        // whose password is stored nowhere. After a refusal nothing is retried here; the next
        // save() tries again.
        if (stored)
            writeList();
        else
            ORV_LOG(QStringLiteral("save()"), QStringLiteral("the credential store did not take a drive's "
                                                             "secrets; the drive list is saved later"));
    }
    // No await lies between the last look at the flags and this line, so no request can slip in
    // unseen.
    working_ = false;
}

void DriveManager::writeList()
{
    const QString function = QStringLiteral("save()");
    QString problem;
    // Encodes the list as it stands now, with changes made during the awaits. Those went through
    // save() too, so another round follows for their secrets.
    const std::optional<QByteArray> bytes = list_.write(&problem);
    if (!bytes) {
        ORV_LOG(function, QStringLiteral("the drive list cannot be encoded: ") + problem);
        return;
    }
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    if (!storage)
        ORV_LOG(function, QStringLiteral("no key-value store is registered; the drive list is not saved"));
    else if (!storage->setObject(*bytes, storeKey))
        ORV_LOG(function, QStringLiteral("the key-value store did not take the drive list"));
}

QCoro::Task<bool> DriveManager::storeSecrets()
{
    const auto self = LateOutcome<DriveManager>::drop(this);
    // The records are collected with shared ownership first, since the list may change or drop a
    // drive during the awaits below.
    QList<std::shared_ptr<Drive>> changed;
    QSet<QString> ids;
    for (const std::shared_ptr<Drive>& drive : records()) {
        if (drive->secretsToStore()) {
            changed.append(drive);
            ids.insert(drive->id);
        }
    }
    if (changed.isEmpty())
        co_return true;
    // The index names the drive before its item exists, so no item is ever left unnamed.
    auto indexing = index(ids);
    const bool indexed = co_await std::move(indexing);
    if (!self)
        co_return false;
    if (!indexed) {
        for (const std::shared_ptr<Drive>& drive : std::as_const(changed))
            ORV_LOG(
                QStringLiteral("save()"),
                QStringLiteral("the credential store did not take the secrets of drive %1").arg(drive->id));
    }
    // The result tells whether the list may be written. If a drive that still has its secrets in
    // the list is refused, the result stays true, as writing the list loses nothing; if any other
    // drive is refused, the whole list waits. Without the index no item is written at all.
    bool stored = true;
    for (const std::shared_ptr<Drive>& drive : std::as_const(changed)) {
        bool taken = false;
        if (indexed) {
            auto storing = storeSecretsOf(drive);
            taken = co_await std::move(storing);
            if (!self)
                co_return false;
        }
        if (taken && drive->secretsKeptInList)
            drive->secretsKeptInList = false; // written again without them below
        // A drive of the earlier form keeps its secrets in the list meanwhile.
        if (!taken && !drive->secretsKeptInList)
            stored = false;
    }
    co_return stored;
}

QCoro::Task<bool> DriveManager::storeSecretsOf(std::shared_ptr<Drive> drive)
{
    // The drive is passed by value, so it outlives the wait. When storeSecrets() returns false,
    // done is called here, as otherwise the await would not end.
    auto answering = credentialAnswer<bool>([drive](std::function<void(bool)> done) {
        // Nothing to write any more (the same item is on its way already): nothing to wait for.
        if (!drive->storeSecrets(done))
            done(true);
    });
    co_return co_await std::move(answering);
}

QCoro::Task<> DriveManager::readCredentialIndex()
{
    const auto self = LateOutcome<DriveManager>::drop(this);
    // Read once and then kept: indexedIds_ mirrors the stored item, and after this it changes only
    // when a write has been confirmed.
    if (indexedIds_)
        co_return;
    auto reading = credentialAnswer<std::optional<QString>>([](CredentialStore::Found found) {
        CredentialStore::shared().getAsync(credentialIndexKey, std::move(found));
    });
    const std::optional<QString> item = co_await std::move(reading);
    // The store may answer after the list has gone (a page's own list, a test's).
    if (self && !indexedIds_)
        indexedIds_ = credentialIndexIds(item);
}

QCoro::Task<bool> DriveManager::index(QSet<QString> ids)
{
    const auto self = LateOutcome<DriveManager>::drop(this);
    auto reading = readCredentialIndex();
    co_await std::move(reading);
    if (!self)
        co_return false;
    // Readable without a test, since the index is set by now if the object lives. With {a, b}
    // indexed, asking for {b} writes nothing, while asking for {c} writes all three.
    const QSet<QString> wanted = *indexedIds_ | ids;
    if (wanted == *indexedIds_)
        co_return true;
    const QString text = credentialIndexText(wanted);
    auto writing = credentialAnswer<bool>([text](CredentialStore::Done done) {
        CredentialStore::shared().putAsync(credentialIndexKey, text, std::move(done));
    });
    const bool written = co_await std::move(writing);
    if (!self)
        co_return false;
    if (written)
        indexedIds_ = wanted;
    co_return written;
}

QCoro::Task<> DriveManager::removeOrphans()
{
    const auto self = LateOutcome<DriveManager>::drop(this);
    auto reading = readCredentialIndex();
    co_await std::move(reading);
    if (!self)
        co_return;
    // Items are removed one by one, and the index is rewritten once at the end. Stopping in
    // between leaves an id without an item; the other order could leave an item that no index
    // names.
    const QSet<QString> named = namedIds();
    // The copy did not parse as a list, so it is searched as bytes. The quotes keep id 12 from
    // being found inside "3123".
    const QByteArray keptAside = unreadableCopy();
    QSet<QString> kept = *indexedIds_;
    // work() runs one job at a time, so indexedIds_ does not change under this loop while it
    // waits.
    for (const QString& id : *indexedIds_) {
        // A list kept aside because it could not be read may be mended by hand: its drives
        // keep their passwords as long as the copy names them.
        if (named.contains(id) || keptAside.contains('"' + id.toUtf8() + '"'))
            continue;
        auto removing = credentialAnswer<bool>([id](CredentialStore::Done done) {
            CredentialStore::shared().removeAsync(QStringLiteral("drive/") + id, std::move(done));
        });
        const bool removed = co_await std::move(removing);
        if (!self)
            co_return;
        // An item the store would not remove stays in the index, and the next sweep tries it
        // again.
        if (removed) {
            kept.remove(id);
            ORV_LOG(QStringLiteral("load()"),
                    QStringLiteral("removed the credential item of drive %1, which no list names").arg(id));
        }
    }
    if (kept == *indexedIds_)
        co_return;
    const QString text = credentialIndexText(kept);
    auto writing = credentialAnswer<bool>([text](CredentialStore::Done done) {
        CredentialStore::shared().putAsync(credentialIndexKey, text, std::move(done));
    });
    const bool written = co_await std::move(writing);
    if (self && written)
        indexedIds_ = kept;
}

QByteArray DriveManager::unreadableCopy()
{
    const std::shared_ptr<KVStorage> storage = BeanContainer::shared().getBean<KVStorage>();
    return storage ? storage->getObject<QByteArray>(unreadableCopyKey).value_or(QByteArray()) : QByteArray();
}

QSet<QString> DriveManager::namedIds() const
{
    QSet<QString> ids;
    for (const std::shared_ptr<Drive>& drive : records())
        ids.insert(drive->id);
    // Entries that could not be read still name their drives through the raw "id", which keeps the
    // sweep away from their passwords.
    for (const StoredDriveList::Element& element : list_.elements) {
        if (element.drive || !element.raw.is_object())
            continue;
        const auto id = element.raw.find("id");
        if (id != element.raw.end() && id->is_string())
            ids.insert(QString::fromStdString(id->get<std::string>()));
    }
    return ids;
}

void DriveManager::add(std::shared_ptr<Drive> drive)
{
    if (!drive)
        return;
    // The new drive becomes the current one. List and current are both set before the save and the
    // signals, so a slot that reads them sees the finished change.
    list_.elements.push_back(StoredDriveList::Element{.drive = drive});
    list_.current = std::move(drive);
    save();
    Q_EMIT drivesChanged();
    Q_EMIT driveChanged();
}

void DriveManager::select(std::shared_ptr<Drive> drive)
{
    // The current drive is replaced first, because forgetSecretsOf() asks whether the previous one
    // is still held. A listed drive is; one that was only current is not. Null leaves no drive
    // current.
    const std::shared_ptr<Drive> previous = std::exchange(list_.current, std::move(drive));
    save();
    forgetSecretsOf(previous);
    Q_EMIT driveChanged();
}

void DriveManager::remove(const std::shared_ptr<Drive>& drive)
{
    const bool wasCurrent = drive && list_.current == drive;
    if (wasCurrent)
        list_.current.reset();
    // The test for a drive protects unreadable entries: they hold null, so a null argument would
    // otherwise erase them all.
    std::erase_if(list_.elements, [&](const StoredDriveList::Element& element) {
        return element.drive && element.drive == drive;
    });
    save();
    forgetSecretsOf(drive);
    Q_EMIT drivesChanged();
    if (wasCurrent)
        Q_EMIT driveChanged();
}

void DriveManager::setRemark(const std::shared_ptr<Drive>& drive, const QString& remark)
{
    if (!drive)
        return;
    drive->remark = remark;
    save();
    Q_EMIT drivesChanged();
    // The current drive's remark is shown as well, so its listeners are told even though the
    // record is the same.
    if (drive == list_.current)
        Q_EMIT driveChanged();
}

std::shared_ptr<ORVXFileProvider> DriveManager::provider() const
{
    return makeFileProvider(list_.current);
}

void DriveManager::loadSecrets()
{
    for (const std::shared_ptr<Drive>& drive : records()) {
        // These secrets came with the list itself; the constructor moves them to the credential
        // store.
        if (drive->secretsKeptInList)
            continue;
        drive->beginLoadingSecrets();
        // The callback holds neither the drive nor the manager, so an answer that comes after the
        // drive is gone does nothing.
        const std::weak_ptr<Drive> weak = drive;
        CredentialStore::shared().getAsync(drive->credentialKey(), [weak](std::optional<QString> item) {
            const std::shared_ptr<Drive> drive = weak.lock();
            if (!drive)
                return;
            // A missing item becomes a discarded value, which is no object, and so takes the same
            // branch as an unreadable one; only the latter is logged.
            const auto secrets = item ? parseJsonOrDiscarded<nlohmann::ordered_json>(item->toUtf8())
                                      : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
            if (secrets.is_object()) {
                drive->setSecrets(secrets);
                drive->storedSecrets = item;
            } else {
                if (item)
                    ORV_LOG(QStringLiteral("load()"),
                            QStringLiteral("the credential item of drive %1 cannot be read").arg(drive->id));
                // Nothing to write back until the record changes: a store that could not
                // answer today must not have its item replaced by empty values.
                drive->storedSecrets = QString::fromStdString(dumpJson(drive->secrets()));
            }
            // Reached with or without secrets, and only after storedSecrets is set, so loading
            // also ends for a drive that has no item.
            drive->finishLoadingSecrets();
        });
    }
}

void DriveManager::forgetSecretsOf(const std::shared_ptr<Drive>& drive)
{
    if (!drive || holds(drive))
        return;
    // An item is keyed by the drive's id, so another record with the same id still needs it even
    // though it is a different object.
    for (const std::shared_ptr<Drive>& other : records()) {
        if (other->id == drive->id)
            return;
    }
    // The item stays while a list that names the drive may still be what the disk holds: the
    // list without it waits for the store, and a kill before it lands would bring the drive
    // back without its password. The next start's sweep removes the item once the list it
    // read no longer names the drive.
    forgotten_.insert(drive->id);
    startWork();
}

} // namespace orvane

#include "moc_DriveManager.cpp"
