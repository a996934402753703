#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace orvane {

class ModelContext;

// One table of the store. Every name in it is fixed by the code, never taken from data.
struct StoreTable
{
    QString name;
    // In the order of PersistentModel::columnValues(); the row's own key "pk" comes first in
    // every table and is not listed.
    QStringList columns;
    // Position in the store's schema: a save inserts rows table by table in this order, so
    // a row is stored before the rows that refer to it.
    int order = 0;
    // When set, a row inserted with a value already present in this column replaces that
    // row's other values instead of failing.
    QString replaceOnConflict;
};

// A record kept as one row of the store. Its identity is the store's (persistentId), not
// any of its fields; two objects are the same record only when they are the same object.
//
// Records are held in std::shared_ptr. Inserting one into a ModelContext, or fetching it
// from one, lets the context track it: changes to its fields are written by the next save.
class PersistentModel : public std::enable_shared_from_this<PersistentModel>
{
public:
    virtual ~PersistentModel() = default;

    // The row's key: 0 until the record is saved, and again once it is deleted.
    qint64 persistentId() const { return persistentId_; }

    virtual const StoreTable& storeTable() const = 0;
    // The values of the table's columns in order: invalid (NULL), qint64, double or QString.
    virtual QVariantList columnValues() const = 0;

protected:
    PersistentModel() = default;
    // A copy carries the values only: it is a new record that no store knows.
    PersistentModel(const PersistentModel&)
        : std::enable_shared_from_this<PersistentModel>()
    {}
    PersistentModel& operator=(const PersistentModel&) { return *this; }

    // Takes the values of a stored row. References to other rows are resolved through the
    // context.
    virtual void setColumnValues(const QVariantList& values, ModelContext& context) = 0;
    // Runs once a loaded record is tracked, for example to load the rows that belong to it.
    virtual void didLoad(ModelContext& context) { (void)context; }
    // The records deleted together with this one.
    virtual QList<std::shared_ptr<PersistentModel>> cascadedModels() const { return {}; }
    // Runs once this record's deletion has been saved.
    virtual void didDelete() {}
    // Whether the record still holds what the snapshot holds, references compared by identity.
    virtual bool hasSameState(const PersistentModel& snapshot) const
    {
        return columnValues() == snapshot.columnValues();
    }
    virtual std::unique_ptr<PersistentModel> makeSnapshot() const = 0;
    virtual void restoreSnapshot(const PersistentModel& snapshot) = 0;

private:
    friend class ModelContext;

    qint64 persistentId_ = 0;
};

// Base of a concrete record type: supplies the copies the context keeps of its state.
// `Derived` gives itself `static const StoreTable& table()`.
template <class Derived>
class PersistentRecord : public PersistentModel
{
public:
    const StoreTable& storeTable() const override { return Derived::table(); }

protected:
    std::unique_ptr<PersistentModel> makeSnapshot() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void restoreSnapshot(const PersistentModel& snapshot) override
    {
        static_cast<Derived&>(*this) = static_cast<const Derived&>(snapshot);
    }
};

} // namespace orvane
