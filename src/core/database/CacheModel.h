#pragma once

#include "core/database/PersistentModel.h"

#include <QString>

#include <optional>

namespace orvane {

// One row of the string-keyed cache in the store: a key and a JSON text. Keys are unique in
// the store; CacheManager reads and writes the rows.
class CacheModel final : public PersistentRecord<CacheModel>
{
public:
    CacheModel();
    CacheModel(QString key, std::optional<QString> data);

    static const StoreTable& table();
    QVariantList columnValues() const override;

    QString key;
    // Never logged: rows may carry what the servers answered.
    std::optional<QString> data;

protected:
    void setColumnValues(const QVariantList& values, ModelContext& context) override;
};

} // namespace orvane
