#pragma once

#include "core/database/PersistentModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace orvane {

class SqliteDatabase;

// What to fetch: rows whose columns equal the given values, in the given order.
struct FetchDescriptor
{
    struct Match
    {
        QString column;
        // An invalid QVariant matches NULL.
        QVariant value;
    };
    struct Order
    {
        QString column;
        bool ascending = true;
    };

    // All must hold. Columns are those of the table, or "pk".
    QList<Match> where;
    // Rows that tie on every column listed come in the order they were stored (in the
    // direction of the last column listed).
    QList<Order> sortBy;
    std::optional<qint64> limit;
};

// The unit of work on the store: records are inserted, changed and deleted in memory and
// written together by save(), in one transaction. Nothing is written without save().
//
// A save that fails is rolled back in the store and in memory: pending insertions and
// deletions are dropped and every tracked record gets back the values it had after the last
// successful save. So a later save never writes a change that was reported as failed.
//
// One object per record: fetching a row that is already tracked answers the tracked object.
// It takes the row's stored values when the other program changed them, unless it has
// unsaved changes of its own, which are kept. Fetches see saved rows only: a pending
// insertion shows up once saved, a pending deletion is left out at once.
//
// Used on one thread (the GUI thread).
class ModelContext
{
public:
    explicit ModelContext(SqliteDatabase& database);
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;
    ~ModelContext();

    // Tracks a new record; the next save stores it. A tracked record is left as it is.
    void insert(const std::shared_ptr<PersistentModel>& model);
    // The next save deletes the record and those that go with it. A pending insertion is
    // simply dropped.
    void remove(const std::shared_ptr<PersistentModel>& model);

    bool hasChanges() const;
    // False, with the store's message in `error`, when nothing was written.
    bool save(QString* error = nullptr);
    // Drops every pending change (see above).
    void rollback();

    // Nothing, with the store's message in `error`, when the fetch failed.
    template <class T>
    std::optional<QList<std::shared_ptr<T>>> fetch(const FetchDescriptor& descriptor = {},
                                                   QString* error = nullptr)
    {
        const auto models = fetchModels(T::table(), &makeModel<T>, descriptor, error);
        if (!models)
            return std::nullopt;
        QList<std::shared_ptr<T>> list;
        list.reserve(models->size());
        for (const auto& model : *models)
            list.append(std::static_pointer_cast<T>(model));
        return list;
    }

    // The record stored under the key, tracked or loaded; nothing when there is no such row.
    template <class T>
    std::shared_ptr<T> model(qint64 persistentId)
    {
        // A tracked record is answered as it is, without asking the store: loading a list
        // that refers to one record row by row would otherwise query it once per row.
        if (const auto known = trackedModel(T::table(), persistentId))
            return std::static_pointer_cast<T>(known);
        FetchDescriptor descriptor;
        descriptor.where = {{QStringLiteral("pk"), persistentId}};
        const auto found = fetch<T>(descriptor);
        return found && !found->isEmpty() ? found->first() : nullptr;
    }

    // Forgets every record, pending or tracked: they keep their values but no longer belong
    // to a row. Used once the store has been emptied.
    void detachAll();

private:
    using Factory = std::shared_ptr<PersistentModel> (*)();

    struct Tracked
    {
        std::shared_ptr<PersistentModel> model;
        // The values of the last save, or of the load.
        std::unique_ptr<PersistentModel> saved;
    };
    using Table = std::map<qint64, Tracked>;

    template <class T>
    static std::shared_ptr<PersistentModel> makeModel()
    {
        return std::make_shared<T>();
    }

    std::optional<QList<std::shared_ptr<PersistentModel>>>
    fetchModels(const StoreTable& table, Factory factory, const FetchDescriptor& descriptor, QString* error);
    bool isTracked(const PersistentModel& model) const;
    // The tracked record of the row, unless its deletion is pending; null otherwise.
    std::shared_ptr<PersistentModel> trackedModel(const StoreTable& table, qint64 persistentId) const;
    bool isPendingDeletion(const PersistentModel& model) const;
    std::vector<PersistentModel*> changedModels() const;
    bool write(const std::vector<PersistentModel*>& changed, std::vector<PersistentModel*>& inserted,
               QString* error);
    void restoreSavedState();
    void takeSnapshots();

    SqliteDatabase& database_;
    std::map<const StoreTable*, Table> tracked_;
    std::vector<std::shared_ptr<PersistentModel>> pendingInsertions_;
    std::vector<std::shared_ptr<PersistentModel>> pendingDeletions_;
    // The same records, to tell membership at once when tens of thousands are pending.
    std::unordered_set<const PersistentModel*> pendingInsertionSet_;
    std::unordered_set<const PersistentModel*> pendingDeletionSet_;
};

} // namespace orvane
