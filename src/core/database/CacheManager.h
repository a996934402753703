#pragma once

#include "core/database/CacheModel.h"
#include "core/registry/JsonBridge.h"
#include "core/registry/JsonText.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class DataManager;

// Keys of the rows the home page keeps in the cache (arrays of albums, of media, and of one
// media array per album); the top-shelf program reads the recommendations.
namespace homecache {
inline const QString albums = QStringLiteral("@home/albums");
inline const QString recommendation = QStringLiteral("@home/recommendation");
inline const QString resume = QStringLiteral("@home/resume");
inline const QString albumMedias = QStringLiteral("@home/albumMedias");
} // namespace homecache

// Reads and writes values as rows of CacheModel, one row per key, each a compact JSON text.
// Works synchronously on the cache context of its DataManager, so that a cache write that
// fails never rolls back a site edit waiting on the main context; failures are only logged.
class CacheManager
{
public:
    // Over DataManager::shared().
    static CacheManager& shared();
    explicit CacheManager(DataManager& dataManager);

    // The row's text; nothing when there is no row or it holds no text.
    std::optional<QString> getSync(const QString& key);

    // The row decoded as T; nothing when there is no text or it does not decode as T (logged).
    template <JsonDecodable T>
    std::optional<T> getSync(const QString& key)
    {
        return decode<T>(getSync(key));
    }

    // A row's text decoded as T, as getSync does; touches no row, so any thread may call it.
    template <JsonDecodable T>
    static std::optional<T> decode(const std::optional<QString>& text)
    {
        if (!text)
            return std::nullopt;
        try {
            const QByteArray bytes = text->toUtf8();
            return parseJson<nlohmann::ordered_json>(bytes).template get<T>();
        } catch (const std::exception& error) {
            logDecodeError(error);
            return std::nullopt;
        }
    }

    // Stores the text under the key. No text keeps (or makes) the row, holding no text.
    void setSync(const QString& key, const std::optional<QString>& json);

    // Stores the value as compact JSON; no value stores no text. A value that cannot be
    // written (a non-finite number) is logged and nothing is stored.
    template <JsonEncodable T>
    requires(!std::same_as<T, QString>) void setSync(const QString& key, const std::optional<T>& value)
    {
        if (!value) {
            setSync(key, std::optional<QString>());
            return;
        }
        std::string json;
        try {
            json = dumpJson(nlohmann::ordered_json(*value));
        } catch (const std::exception& error) {
            logEncodeError(error);
            return;
        }
        setSync(key, std::optional<QString>(QString::fromStdString(json)));
    }

    // Runs the writes made in `writes` as one save: the other program sees all of them or,
    // when the save fails (logged), none. Nested batches join the outer one.
    bool batch(const std::function<void()>& writes);

private:
    std::shared_ptr<CacheModel> findRow(const QString& key, QString* error);
    bool commit();
    static void logDecodeError(const std::exception& error);
    static void logEncodeError(const std::exception& error);

    DataManager& dataManager_;
    int batchDepth_ = 0;
    // Rows inserted by the running batch, which fetches do not see before the save.
    QHash<QString, std::shared_ptr<CacheModel>> batchRows_;
};

} // namespace orvane
