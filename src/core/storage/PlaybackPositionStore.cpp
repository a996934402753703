/*
 * Public calls and the writer thread meet at one mutex: values_ answers reads, pending_ collects
 * what the file still lacks, and applyAll() changes both in one step. run() takes all of pending_
 * as a batch, writes it with the mutex released, and puts it back through keepPending() when
 * write() fails. synchronize() follows the writer by counting finished attempts. The constructor
 * loads the file before it starts the thread, and the destructor joins the thread before it drops
 * the statements.
 */
#include "core/storage/PlaybackPositionStore.h"

#include "core/database/SqliteDatabase.h"
#include "core/platform/Log.h"
#include "core/storage/AppPaths.h"

#include <utility>

namespace orvane {

namespace {

// Run at every open, hence the IF NOT EXISTS. In WAL mode with synchronous NORMAL a power cut may
// lose the latest commits but does not damage the file. "value" has no declared type, so SQLite
// keeps each value in the type it was bound with: the text "42" does not turn into a number.
const char* const positionSchemaStatements[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    R"(CREATE TABLE IF NOT EXISTS "Position" (
        "side" INTEGER NOT NULL,
        "key" TEXT NOT NULL,
        "value" NOT NULL,
        PRIMARY KEY ("side", "key")) WITHOUT ROWID)",
    R"(CREATE TABLE IF NOT EXISTS "PositionMetadata" ("key" TEXT PRIMARY KEY NOT NULL, "value" TEXT NOT NULL))",
};

const QString importedKey = QStringLiteral("importedLegacyValues");

// The accepted types match what SQLite can hold as integer, real, text or blob.
bool isKept(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

} // namespace

PlaybackPositionStore::PlaybackPositionStore(const QString& path)
{
    QString error;
    // The file is created with owner-only access first, so that SQLite opens an existing file
    // instead of creating one with default permissions.
    if (paths::createOwnerOnlyFile(path, &error)) {
        SqliteDatabase::Error openError;
        database_ = SqliteDatabase::open(path, &openError);
        error = openError.message;
    }
    if (database_) {
        database_->setBusyTimeout(std::chrono::seconds(5));
        for (const char* statement : positionSchemaStatements) {
            if (!database_->execute(QString::fromUtf8(statement))) {
                error = database_->lastError().message;
                database_.reset();
                break;
            }
        }
    }
    if (database_) {
        upsert_ = database_->prepare(QStringLiteral(
            R"(INSERT INTO "Position" ("side", "key", "value") VALUES (?, ?, ?)
               ON CONFLICT ("side", "key") DO UPDATE SET "value"=excluded."value")"));
        erase_ = database_->prepare(QStringLiteral(R"(DELETE FROM "Position" WHERE "side"=? AND "key"=?)"));
        markImported_ = database_->prepare(
            QStringLiteral(R"(INSERT OR REPLACE INTO "PositionMetadata" ("key", "value") VALUES (?, '1'))"));
        // All three statements are needed by write(), so one failure gives up the database. They
        // are dropped before the connection they were prepared on.
        if (!upsert_ || !erase_ || !markImported_) {
            error = database_->lastError().message;
            upsert_.reset();
            erase_.reset();
            markImported_.reset();
            database_.reset();
        }
    }
    if (database_)
        load();
    else
        ORV_LOG("init(path:)", QStringLiteral("cannot open the position store %1: %2").arg(path, error));

    // The connection belongs to the writer from here on.
    writer_ = std::thread([this] { run(); });
}

PlaybackPositionStore::~PlaybackPositionStore()
{
    {
        // The flags are set under the mutex so that the writer cannot miss them between its check
        // and its wait. It then makes a last attempt at what is pending; if that fails, those
        // changes are lost with the object.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        flushRequested_ = true;
        holdAfterFailure_ = false;
    }
    wake_.notify_all();
    writer_.join();
    upsert_.reset();
    erase_.reset();
    markImported_.reset();
}

PlaybackPositionStore& PlaybackPositionStore::shared()
{
    static PlaybackPositionStore instance(paths::dataDir() + QStringLiteral("/positions.sqlite"));
    return instance;
}

// Takes no lock, because the constructor calls it before the writer thread exists.
void PlaybackPositionStore::load()
{
    const auto rows = database_->prepare(QStringLiteral(R"(SELECT "side", "key", "value" FROM "Position")"));
    while (rows && rows->step() == SqliteStatement::Step::Row) {
        const qint64 side = rows->column(0).toLongLong();
        // Another number would index past the two maps, so such a row is skipped.
        if (side == 0 || side == 1)
            values_[std::size_t(side)].insert(rows->column(1).toString(), rows->column(2));
    }
    const auto imported =
        database_->prepare(QStringLiteral(R"(SELECT 1 FROM "PositionMetadata" WHERE "key"=?)"));
    // Only the presence of the row counts; its value is not read.
    imported_ = imported && imported->bind(1, importedKey) && imported->step() == SqliteStatement::Step::Row;
}

QVariant PlaybackPositionStore::value(Side side, const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_[std::size_t(side)].value(key);
}

bool PlaybackPositionStore::contains(Side side, const QString& key) const
{
    std::lock_guard lock(mutex_);
    return values_[std::size_t(side)].contains(key);
}

std::optional<double> PlaybackPositionStore::doubleValue(Side side, const QString& key) const
{
    const QVariant found = value(side, key);
    // Checks the stored type instead of converting, so the text "12" gives nothing rather than 12.
    if (found.typeId() == QMetaType::Double || found.typeId() == QMetaType::LongLong ||
        found.typeId() == QMetaType::Int)
        return found.toDouble();
    return std::nullopt;
}

std::optional<QByteArray> PlaybackPositionStore::data(Side side, const QString& key) const
{
    const QVariant found = value(side, key);
    if (found.typeId() == QMetaType::QByteArray)
        return found.toByteArray();
    return std::nullopt;
}

QStringList PlaybackPositionStore::keys(Side side) const
{
    std::lock_guard lock(mutex_);
    return values_[std::size_t(side)].keys();
}

bool PlaybackPositionStore::setValue(Side side, const QString& key, const QVariant& value)
{
    return apply({{side, key, value}});
}

void PlaybackPositionStore::remove(Side side, const QString& key)
{
    apply({{side, key, QVariant()}});
}

bool PlaybackPositionStore::apply(const QList<Change>& changes)
{
    return applyAll(changes, false);
}

bool PlaybackPositionStore::applyAll(const QList<Change>& changes, bool markImported)
{
    // The whole list is checked before the first change is applied, so one unsupported value
    // refuses all of it.
    for (const Change& change : changes) {
        if (change.value.isValid() && !isKept(change.value))
            return false;
    }
    {
        std::lock_guard lock(mutex_);
        for (const Change& change : changes)
            applyLocked(change);
        if (markImported) {
            imported_ = true;
            pending_.imported = true;
        }
    }
    wakeWriter();
    return true;
}

// The caller holds mutex_. A removal stays in pending_ as an invalid value, since the writer must
// still learn which key to delete. Later changes replace earlier ones: 10, 20 and 30 set for one
// key during a write leave a single row to write, 30.
void PlaybackPositionStore::applyLocked(const Change& change)
{
    auto& values = values_[std::size_t(change.side)];
    if (change.value.isValid())
        values.insert(change.key, change.value);
    else
        values.remove(change.key);
    pending_.changes[std::size_t(change.side)].insert(change.key, change.value);
}

bool PlaybackPositionStore::hasImportedLegacyValues() const
{
    std::lock_guard lock(mutex_);
    return imported_;
}

bool PlaybackPositionStore::importLegacyValues(const QList<Change>& values)
{
    // When the write fails this answers false, yet the values and the mark are already set in
    // memory and stay pending for the next attempt.
    return applyAll(values, true) && synchronize();
}

void PlaybackPositionStore::wakeWriter()
{
    {
        std::lock_guard lock(mutex_);
        // A new change lifts the hold, so the changes of an earlier failed write are tried again
        // along with it.
        holdAfterFailure_ = false;
    }
    wake_.notify_one();
}

bool PlaybackPositionStore::hasPendingChanges() const
{
    std::lock_guard lock(mutex_);
    return writing_ || !pending_.isEmpty();
}

bool PlaybackPositionStore::synchronize()
{
    std::unique_lock lock(mutex_);
    if (!writing_ && pending_.isEmpty())
        return lastWriteOk_;
    // A write already running may have started before the latest change: the one after it
    // is the one that counts.
    const std::uint64_t target = attempts_ + (writing_ ? 2 : 1);
    flushRequested_ = true;
    holdAfterFailure_ = false;
    wake_.notify_one();
    // The second condition ends the wait early when the running write succeeded and left nothing
    // for another attempt.
    written_.wait(lock, [&] { return attempts_ >= target || (!writing_ && pending_.isEmpty()); });
    return lastWriteOk_ && pending_.isEmpty();
}

void PlaybackPositionStore::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stopping_ || flushRequested_ || (!pending_.isEmpty() && !holdAfterFailure_);
        });
        // Cleared before the batch is taken, so a flush asked for during the write causes another
        // round.
        flushRequested_ = false;
        if (pending_.isEmpty()) {
            written_.notify_all();
            if (stopping_)
                return;
            continue;
        }
        // Changes made while the mutex is released collect in the fresh pending_ and form the next
        // batch.
        const Pending batch = std::exchange(pending_, Pending{});
        writing_ = true;
        lock.unlock();
        const bool ok = write(batch);
        lock.lock();
        writing_ = false;
        ++attempts_;
        if (!ok) {
            // lastWriteOk_ still holds the previous result here, so a row of failures is logged
            // once.
            if (lastWriteOk_)
                ORV_LOG("synchronize()", QStringLiteral("cannot write playback positions; kept in memory"));
            keepPending(batch);
            holdAfterFailure_ = true;
        }
        lastWriteOk_ = ok;
        written_.notify_all();
        // A failed write while stopping is not repeated, or the destructor could wait forever.
        // After a good one the loop goes round until pending_ is empty.
        if (stopping_ && !ok)
            return;
    }
}

bool PlaybackPositionStore::write(const Pending& pending)
{
    if (!database_)
        return false;
    SqliteDatabase::Transaction transaction(*database_);
    if (!transaction.isActive())
        return false;
    writeStep();
    // The index is the number stored in "side", so the values of Side are part of the file format.
    for (std::size_t side = 0; side < pending.changes.size(); ++side) {
        for (auto it = pending.changes[side].begin(); it != pending.changes[side].end(); ++it) {
            SqliteStatement& statement = it.value().isValid() ? *upsert_ : *erase_;
            // SQLite refuses new bindings on a statement that was stepped and not reset.
            statement.reset();
            if (!statement.bind(1, qint64(side)) || !statement.bind(2, it.key()))
                return false;
            if (it.value().isValid() && !statement.bind(3, it.value()))
                return false;
            if (statement.step() != SqliteStatement::Step::Done)
                return false;
            writeStep();
        }
    }
    if (pending.imported) {
        markImported_->reset();
        if (!markImported_->bind(1, importedKey) || markImported_->step() != SqliteStatement::Step::Done)
            return false;
        writeStep();
    }
    // With this call and the one after the commit, a batch of three rows without the import mark
    // reaches the hook six times: once at the start, three times for rows and twice here.
    writeStep();
    if (!transaction.commit())
        return false;
    writeStep();
    return true;
}

void PlaybackPositionStore::setWriteStepHook(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    writeStepHook_ = std::move(hook);
}

void PlaybackPositionStore::writeStep() const
{
    // Set only while the writer is idle, in tests; read on the writer thread.
    if (writeStepHook_)
        writeStepHook_();
}

// Called with mutex_ held. If 10 failed to be written and 20 was set meanwhile, 20 stays; a
// removal made meanwhile also counts as an entry and is not undone by the older value.
void PlaybackPositionStore::keepPending(const Pending& failed)
{
    // A change made while the write ran is newer than the one that failed.
    for (std::size_t side = 0; side < failed.changes.size(); ++side) {
        for (auto it = failed.changes[side].begin(); it != failed.changes[side].end(); ++it) {
            if (!pending_.changes[side].contains(it.key()))
                pending_.changes[side].insert(it.key(), it.value());
        }
    }
    pending_.imported = pending_.imported || failed.imported;
}

} // namespace orvane
