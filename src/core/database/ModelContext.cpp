/*
 * Keeps records in memory in step with rows of the store. A fetch turns rows into tracked records,
 * or finds those already tracked, and keeps a snapshot of the values beside each one. Changes are
 * found later by comparing records with their snapshots, so nobody has to announce them. A save
 * runs inserts, updates and deletes in one transaction and brings the tracked map and snapshots up
 * to date after the commit; a failed save copies the snapshots back. Tables are told apart by the
 * address of their StoreTable, so a record type must hand out the same object each time.
 */
#include "core/database/ModelContext.h"

#include "core/database/SqliteDatabase.h"

#include <algorithm>
#include <map>

namespace orvane {

namespace {

const QString primaryKey = QStringLiteral("pk");

// Identifiers come from StoreTable and FetchDescriptor, which the code fills in; they are
// checked against the table before they are used.
QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The key is tested apart because StoreTable::columns does not list it.
bool isColumnOf(const StoreTable& table, const QString& column)
{
    return column == primaryKey || table.columns.contains(column);
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

QString insertSql(const StoreTable& table)
{
    QStringList columns;
    for (const QString& column : table.columns)
        columns.append(quoted(column));
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(table.name), columns.join(QLatin1Char(',')), placeholders(columns.size()));
    // With columns url and body and a conflict on url, this adds ON CONFLICT("url") DO UPDATE SET
    // "body"=excluded."body", where excluded is the row that was to be inserted. SQLite accepts it
    // only if the conflict column has a unique constraint or index, and the table needs a second
    // column for SET to have something to assign.
    if (!table.replaceOnConflict.isEmpty()) {
        QStringList updates;
        for (const QString& column : table.columns) {
            if (column != table.replaceOnConflict)
                updates.append(QStringLiteral("%1=excluded.%1").arg(quoted(column)));
        }
        sql += QStringLiteral(" ON CONFLICT(%1) DO UPDATE SET %2")
                   .arg(quoted(table.replaceOnConflict), updates.join(QLatin1Char(',')));
        // An update in place of the insert leaves the last inserted key as it was: the
        // replaced row tells its key itself.
        sql += QStringLiteral(" RETURNING pk");
    }
    return sql;
}

QString updateSql(const StoreTable& table)
{
    QStringList assignments;
    // The key is the parameter after the last column: with two columns the text is SET "a"=?,"b"=?
    // WHERE pk=?, and pk is number 3. write() binds by that count.
    for (const QString& column : table.columns)
        assignments.append(quoted(column) + QStringLiteral("=?"));
    return QStringLiteral("UPDATE %1 SET %2 WHERE pk=?")
        .arg(quoted(table.name), assignments.join(QLatin1Char(',')));
}

QString deleteSql(const StoreTable& table)
{
    return QStringLiteral("DELETE FROM %1 WHERE pk=?").arg(quoted(table.name));
}

// The prepared statements of one save, one per table and kind of write. Every use binds all
// of a statement's parameters.
class StatementCache
{
public:
    explicit StatementCache(SqliteDatabase& database)
        : database_(database)
    {}

    SqliteStatement* get(const StoreTable& table, QString (*makeSql)(const StoreTable&))
    {
        // The function that makes the SQL is half of the map key, so the insert, update and delete
        // of one table get a slot each. A statement that could not be prepared leaves its slot
        // empty and comes back as null, which the caller must check.
        auto& slot = statements_[{&table, makeSql}];
        if (!slot)
            slot = database_.prepare(makeSql(table));
        else
            slot->rewind();
        return slot.get();
    }

private:
    SqliteDatabase& database_;
    std::map<std::pair<const StoreTable*, QString (*)(const StoreTable&)>, std::unique_ptr<SqliteStatement>>
        statements_;
};

} // namespace

ModelContext::ModelContext(SqliteDatabase& database)
    : database_(database)
{}

ModelContext::~ModelContext() = default;

void ModelContext::insert(const std::shared_ptr<PersistentModel>& model)
{
    if (!model || isTracked(*model))
        return;
    // The set decides whether the record is new, so inserting it twice before a save still stores
    // one row.
    if (pendingInsertionSet_.insert(model.get()).second)
        pendingInsertions_.push_back(model);
}

void ModelContext::remove(const std::shared_ptr<PersistentModel>& model)
{
    if (!model)
        return;
    // A record that was never stored has no row to delete, so it just leaves the pending list. Its
    // cascaded records are still visited below, since they may be pending or stored themselves.
    if (pendingInsertionSet_.erase(model.get()) != 0) {
        pendingInsertions_.erase(std::find(pendingInsertions_.begin(), pendingInsertions_.end(), model));
    } else if (isTracked(*model) && !isPendingDeletion(*model)) {
        pendingDeletions_.push_back(model);
        pendingDeletionSet_.insert(model.get());
    } else {
        // This also ends the recursion: a record is marked or dropped before its cascaded records
        // are visited, so two records that name each other stop here on the second visit.
        return;
    }
    for (const auto& cascaded : model->cascadedModels())
        remove(cascaded);
}

bool ModelContext::hasChanges() const
{
    // The two cheap tests come first, because changedModels() walks every tracked record and
    // builds its column values.
    return !pendingInsertions_.empty() || !pendingDeletions_.empty() || !changedModels().empty();
}

bool ModelContext::save(QString* error)
{
    // Taken before anything is written, so the list holds just the records that were already
    // tracked; new ones are covered by the pending insertions.
    const std::vector<PersistentModel*> changed = changedModels();
    if (pendingInsertions_.empty() && pendingDeletions_.empty() && changed.empty()) {
        // Changes that touch no column (lists of related records) are taken as they are.
        takeSnapshots();
        return true;
    }

    // Collects the records that write() has given a key, so that a failure can take the keys away
    // again.
    std::vector<PersistentModel*> inserted;
    QString message;
    bool written = false;
    {
        // The braces matter: on failure the transaction's destructor rolls the store back before
        // the records are restored below. The message is read inside them, because the ROLLBACK
        // would replace the connection's last error.
        SqliteDatabase::Transaction transaction(database_);
        if (!transaction.isActive())
            message = database_.lastError().message;
        else if (!write(changed, inserted, &message))
            ; // message set by write()
        else if (!transaction.commit())
            message = database_.lastError().message;
        else
            written = true;
    }
    if (!written) {
        // The rows behind these keys went with the transaction. At 0 the records count as unsaved
        // again and can be inserted anew.
        for (PersistentModel* model : inserted)
            model->persistentId_ = 0;
        rollback();
        if (error)
            *error = message;
        return false;
    }

    const StoreTable* table = nullptr;
    Table* rows = nullptr;
    // Runs in the order of insertion, not in the sorted order of write(). The table's map is
    // looked up again just when the table differs from the previous record's, which spares a
    // lookup per record in long runs of one type.
    for (const auto& model : pendingInsertions_) {
        if (&model->storeTable() != table) {
            table = &model->storeTable();
            rows = &tracked_[table];
        }
        // A new row's key is mostly the largest of its table: placed at the end at once.
        Tracked& entry = rows->try_emplace(rows->end(), model->persistentId_)->second;
        // A replaced row (same value in the table's conflict column) now belongs to the new object.
        if (entry.model && entry.model != model)
            entry.model->persistentId_ = 0;
        entry.model = model;
        // An entry taken over from a replaced object still holds that object's snapshot; dropping
        // it makes takeSnapshots() copy the new one.
        entry.saved.reset();
    }
    // Moved out so that the pending lists are already empty when didDelete() runs further down.
    const std::vector<std::shared_ptr<PersistentModel>> deleted = std::move(pendingDeletions_);
    pendingInsertions_.clear();
    pendingDeletions_.clear();
    pendingInsertionSet_.clear();
    pendingDeletionSet_.clear();
    for (const auto& model : deleted) {
        tracked_[&model->storeTable()].erase(model->persistentId_);
        model->persistentId_ = 0;
    }
    // A loop of its own, so that every deleted record has lost its row and key before the first
    // didDelete() runs.
    for (const auto& model : deleted)
        model->didDelete();
    takeSnapshots();
    return true;
}

void ModelContext::rollback()
{
    pendingInsertions_.clear();
    pendingDeletions_.clear();
    pendingInsertionSet_.clear();
    pendingDeletionSet_.clear();
    restoreSavedState();
}

void ModelContext::detachAll()
{
    // The keys are reset while the map still leads to the records; pending insertions need no such
    // step, as they have no key yet.
    for (auto& [table, rows] : tracked_) {
        for (auto& [key, entry] : rows)
            entry.model->persistentId_ = 0;
    }
    tracked_.clear();
    pendingInsertions_.clear();
    pendingDeletions_.clear();
    pendingInsertionSet_.clear();
    pendingDeletionSet_.clear();
}

std::optional<QList<std::shared_ptr<PersistentModel>>>
ModelContext::fetchModels(const StoreTable& table, Factory factory, const FetchDescriptor& descriptor,
                          QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::nullopt;
    };

    QStringList columns{primaryKey};
    for (const QString& column : table.columns)
        columns.append(quoted(column));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), quoted(table.name));

    QVariantList values;
    QStringList conditions;
    // Conditions and values grow together, but NULL takes no parameter: a=5 and b=NULL give "a"=?
    // AND "b" IS NULL with the single value 5.
    for (const auto& match : descriptor.where) {
        if (!isColumnOf(table, match.column))
            return fail(QStringLiteral("no column %1 in %2").arg(match.column, table.name));
        if (!match.value.isValid()) {
            conditions.append(quoted(match.column) + QStringLiteral(" IS NULL"));
        } else {
            conditions.append(quoted(match.column) + QStringLiteral("=?"));
            values.append(match.value);
        }
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    QStringList order;
    bool ascending = true;
    for (const auto& sort : descriptor.sortBy) {
        if (!isColumnOf(table, sort.column))
            return fail(QStringLiteral("no column %1 in %2").arg(sort.column, table.name));
        order.append(quoted(sort.column) +
                     (sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
        ascending = sort.ascending;
    }
    // The key settles ties and follows the last direction: sorting by name descending gives "name"
    // DESC,pk DESC, and no sorting at all gives pk ASC.
    order.append(ascending ? QStringLiteral("pk ASC") : QStringLiteral("pk DESC"));
    sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    if (descriptor.limit) {
        sql += QStringLiteral(" LIMIT ?");
        // Added last, because LIMIT is the last parameter in the text and bindAll() takes the
        // values in order.
        values.append(*descriptor.limit);
    }

    const auto statement = database_.prepare(sql);
    if (!statement || !statement->bindAll(values))
        return fail(database_.lastError().message);

    QList<std::shared_ptr<PersistentModel>> models;
    // Loading a record below may fetch others and add to these maps. A std::map leaves references
    // to its other entries valid, so this one can be held across the loop.
    Table& rows = tracked_[&table];
    for (;;) {
        const SqliteStatement::Step step = statement->step();
        if (step == SqliteStatement::Step::Done)
            break;
        // Records loaded before the error stay tracked, although the caller gets no list.
        if (step == SqliteStatement::Step::Error)
            return fail(statement->errorMessage());

        QVariantList row = statement->row();
        // Taking the key off the front lines the remaining values up with StoreTable::columns, as
        // setColumnValues() and the comparison with the snapshot expect.
        const qint64 key = row.takeFirst().toLongLong();
        if (const auto found = rows.find(key); found != rows.end()) {
            Tracked& entry = found->second;
            // The row still counts towards the limit in SQL, so a limit of 10 with one such row
            // gives 9 records.
            if (isPendingDeletion(*entry.model))
                continue;
            // A row the other program changed: taken over unless this side changed it too.
            if (entry.saved && entry.model->hasSameState(*entry.saved) &&
                entry.saved->columnValues() != row) {
                entry.model->setColumnValues(row, *this);
                // Without a new snapshot the values just taken over would look like a change made
                // here, and the next save would write them back.
                entry.saved = entry.model->makeSnapshot();
            }
            models.append(entry.model);
            continue;
        }
        const std::shared_ptr<PersistentModel> model = factory();
        model->persistentId_ = key;
        // Tracked before its references are resolved, so that rows referring back find it.
        rows[key].model = model;
        model->setColumnValues(row, *this);
        model->didLoad(*this);
        // Copied after didLoad(), so what that sets in the record counts as loaded and not as a
        // change. Until then the entry has no snapshot and changedModels() passes over it.
        rows[key].saved = model->makeSnapshot();
        models.append(model);
    }
    return models;
}

bool ModelContext::isTracked(const PersistentModel& model) const
{
    if (model.persistentId_ == 0)
        return false;
    const auto table = tracked_.find(&model.storeTable());
    if (table == tracked_.end())
        return false;
    const auto row = table->second.find(model.persistentId_);
    // The key alone is not enough: another context can hold its own object for the same row, so
    // the object itself is compared.
    return row != table->second.end() && row->second.model.get() == &model;
}

std::shared_ptr<PersistentModel> ModelContext::trackedModel(const StoreTable& table,
                                                            qint64 persistentId) const
{
    const auto rows = tracked_.find(&table);
    if (rows == tracked_.end())
        return nullptr;
    const auto row = rows->second.find(persistentId);
    if (row == rows->second.end() || !row->second.model || isPendingDeletion(*row->second.model))
        return nullptr;
    return row->second.model;
}

bool ModelContext::isPendingDeletion(const PersistentModel& model) const
{
    return pendingDeletionSet_.count(&model) != 0;
}

std::vector<PersistentModel*> ModelContext::changedModels() const
{
    std::vector<PersistentModel*> changed;
    for (const auto& [table, rows] : tracked_) {
        for (const auto& [key, entry] : rows) {
            // Compares column values only. A change seen by hasSameState() but by no column leads
            // to no UPDATE, and a record about to be deleted is not written first.
            if (entry.saved && entry.model->columnValues() != entry.saved->columnValues() &&
                !isPendingDeletion(*entry.model))
                changed.push_back(entry.model.get());
        }
    }
    return changed;
}

bool ModelContext::write(const std::vector<PersistentModel*>& changed,
                         std::vector<PersistentModel*>& inserted, QString* error)
{
    StatementCache statements(database_);
    const auto fail = [this, error](SqliteStatement* statement) {
        *error = statement ? statement->errorMessage() : database_.lastError().message;
        return false;
    };

    std::vector<PersistentModel*> insertions;
    for (const auto& model : pendingInsertions_)
        insertions.push_back(model.get());
    // Parents go before the rows that refer to them, while records of one table keep their order:
    // orders 2, 0, 2 become 0, 2, 2 with the first 2 still ahead of the other.
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const PersistentModel* a, const PersistentModel* b) {
                         return a->storeTable().order < b->storeTable().order;
                     });
    for (PersistentModel* model : insertions) {
        const StoreTable& table = model->storeTable();
        SqliteStatement* statement = statements.get(table, &insertSql);
        // The values are read only now, when the records of earlier tables already have their
        // keys.
        if (!statement || !statement->bindAll(model->columnValues()))
            return fail(statement);
        // RETURNING makes SQLite collect the row in a table of its own on every insert; a
        // plain insert is much cheaper where the last inserted key is the row's.
        if (table.replaceOnConflict.isEmpty()) {
            if (statement->step() != SqliteStatement::Step::Done)
                return fail(statement);
            model->persistentId_ = database_.lastInsertRowId();
            inserted.push_back(model);
            continue;
        }
        if (statement->step() != SqliteStatement::Step::Row)
            return fail(statement);
        model->persistentId_ = statement->column(0).toLongLong();
        inserted.push_back(model);
        // The first step gave the row with the key; the statement has to be run to its end as well
        // before the insert counts as done.
        if (statement->step() != SqliteStatement::Step::Done)
            return fail(statement);
    }

    for (PersistentModel* model : changed) {
        SqliteStatement* statement = statements.get(model->storeTable(), &updateSql);
        const QVariantList values = model->columnValues();
        if (!statement || !statement->bindAll(values) ||
            !statement->bind(int(values.size()) + 1, model->persistentId_) ||
            statement->step() != SqliteStatement::Step::Done)
            return fail(statement);
    }

    // Deletes come last, after the updates have had the chance to change rows that refer to the
    // deleted ones.
    for (const auto& model : pendingDeletions_) {
        SqliteStatement* statement = statements.get(model->storeTable(), &deleteSql);
        if (!statement || !statement->bind(1, model->persistentId_) ||
            statement->step() != SqliteStatement::Step::Done)
            return fail(statement);
    }
    return true;
}

void ModelContext::restoreSavedState()
{
    for (auto& [table, rows] : tracked_) {
        for (auto& [key, entry] : rows) {
            // Only values are copied back; the assignment in PersistentModel leaves the key alone,
            // so the record stays tied to its row.
            if (entry.saved && !entry.model->hasSameState(*entry.saved))
                entry.model->restoreSnapshot(*entry.saved);
        }
    }
}

void ModelContext::takeSnapshots()
{
    for (auto& [table, rows] : tracked_) {
        for (auto& [key, entry] : rows) {
            // Unchanged records keep the snapshot they have, which saves a copy for each. One
            // without a snapshot has just been inserted.
            if (!entry.saved || !entry.model->hasSameState(*entry.saved))
                entry.saved = entry.model->makeSnapshot();
        }
    }
}

} // namespace orvane
