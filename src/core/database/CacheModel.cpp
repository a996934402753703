/*
 * Converts a cache row to column values and back. The column order in table() must match
 * columnValues() and setColumnValues(): key first, data second. Absent text travels as an invalid
 * QVariant, which keeps it distinct from empty text.
 */
#include "core/database/CacheModel.h"

#include "core/registry/Uuid.h"

namespace orvane {

// Starts with a fresh key, which setColumnValues() overwrites.
CacheModel::CacheModel()
    : key(newUuidString())
{}

CacheModel::CacheModel(QString key, std::optional<QString> data)
    : key(std::move(key))
    , data(std::move(data))
{}

const StoreTable& CacheModel::table()
{
    static const StoreTable table{
        .name = QStringLiteral("CacheModel"),
        .columns = {QStringLiteral("key"), QStringLiteral("data")},
        .order = 1,
        .replaceOnConflict = QStringLiteral("key"),
    };
    return table;
}

QVariantList CacheModel::columnValues() const
{
    return {key, data ? QVariant(*data) : QVariant()};
}

void CacheModel::setColumnValues(const QVariantList& values, ModelContext& /*context*/)
{
    key = values.value(0).toString();
    const QVariant text = values.value(1);
    data = text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt;
}

} // namespace orvane
