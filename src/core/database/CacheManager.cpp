/*
 * Each read or write first looks up its row with findRow(), then works on the row object. Outside
 * a batch setSync() saves at once; inside one the changes gather in the cache context until the
 * outermost batch() commits them together.
 */
#include "core/database/CacheManager.h"

#include "core/database/DataManager.h"
#include "core/platform/Log.h"
#include "core/registry/JsonErrorText.h"

namespace orvane {

CacheManager& CacheManager::shared()
{
    static CacheManager instance(DataManager::shared());
    return instance;
}

CacheManager::CacheManager(DataManager& dataManager)
    : dataManager_(dataManager)
{}

std::shared_ptr<CacheModel> CacheManager::findRow(const QString& key, QString* error)
{
    // Without this lookup, a second write to a new key in the same batch would insert a second row
    // for it.
    if (const auto pending = batchRows_.find(key); pending != batchRows_.end())
        return pending.value();
    FetchDescriptor descriptor;
    descriptor.where = {{QStringLiteral("key"), key}};
    descriptor.limit = 1;
    const auto rows = dataManager_.cacheContext().fetch<CacheModel>(descriptor, error);
    // Null stands for both a missing row and a failed fetch; callers tell them apart by the error
    // text.
    if (!rows || rows->isEmpty())
        return nullptr;
    return rows->first();
}

std::optional<QString> CacheManager::getSync(const QString& key)
{
    QString error;
    const std::shared_ptr<CacheModel> row = findRow(key, &error);
    if (!error.isEmpty())
        ORV_LOG("getSync(_:)", QStringLiteral("CacheManager.getSync error: ") + error);
    return row ? row->data : std::nullopt;
}

void CacheManager::setSync(const QString& key, const std::optional<QString>& json)
{
    QString error;
    std::shared_ptr<CacheModel> row = findRow(key, &error);
    // A failed fetch must not pass for a missing row, or the code below would insert a duplicate
    // key.
    if (!error.isEmpty()) {
        ORV_LOG("setSync(_:value:)", QStringLiteral("CacheManager.setSync error: ") + error);
        return;
    }
    if (row) {
        row->data = json;
    } else {
        row = std::make_shared<CacheModel>(key, json);
        dataManager_.cacheContext().insert(row);
        if (batchDepth_ > 0)
            batchRows_.insert(key, row);
    }
    if (batchDepth_ == 0)
        commit();
}

bool CacheManager::batch(const std::function<void()>& writes)
{
    ++batchDepth_;
    writes();
    // A nested batch only brings the depth from 2 to 1 and leaves saving to the outer one, so its
    // true does not mean saved.
    if (--batchDepth_ > 0)
        return true;
    batchRows_.clear();
    return commit();
}

bool CacheManager::commit()
{
    QString error;
    if (dataManager_.cacheContext().save(&error))
        return true;
    ORV_LOG("setSync(_:value:)", QStringLiteral("CacheManager.setSync error: ") + error);
    return false;
}

void CacheManager::logDecodeError(const std::exception& error)
{
    ORV_LOG("getSync(_:)", QStringLiteral("CacheManager.getSync<T> decode error: ") + jsonErrorText(error));
}

void CacheManager::logEncodeError(const std::exception& error)
{
    ORV_LOG("setSync(_:value:)",
            QStringLiteral("CacheManager.setSync<T> encode error: ") + jsonErrorText(error));
}

} // namespace orvane
