#pragma once

#include "core/database/PersistentModel.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class IPTVDataSource;

// One live channel of a playlist, kept as a row of the shared store.
class IPTVChannel final : public PersistentRecord<IPTVChannel>
{
public:
    // A new identifier, empty name and address, no optional texts, no source.
    IPTVChannel();
    IPTVChannel(QString name, QString streamUrl);

    static const StoreTable& table();
    QVariantList columnValues() const override;

    // The name to show: `name` unless it is empty, else `tvgName` when present (even empty),
    // else "未知频道".
    QString displayName() const;
    // The grouping key of the category lists: `category` when present (even empty), else
    // `groupTitle` when present, else "未分类".
    QString effectiveCategory() const;
    // Whether the address may be played: it begins with "http://" or "https://", exactly.
    bool isValid() const;
    // Whether the lower-cased query is part of the lower-cased display name, effective
    // category or guide name. Callers treat a blank query as no search and do not ask.
    bool matches(const QString& query) const;

    // The source that owns the channel; the source holds its channels, so this side is weak.
    std::shared_ptr<IPTVDataSource> dataSource() const { return dataSource_.lock(); }
    // Moves the channel to the source's channel list (out of its previous source's list);
    // nothing removes it from every list.
    void setDataSource(const std::shared_ptr<IPTVDataSource>& source);

    QString id;
    QString name;
    QString streamUrl;
    std::optional<QString> logoUrl;
    std::optional<QString> category;
    std::optional<QString> tvgId;
    std::optional<QString> tvgName;
    std::optional<QString> groupTitle;

protected:
    void setColumnValues(const QVariantList& values, ModelContext& context) override;
    void didDelete() override;
    bool hasSameState(const PersistentModel& snapshot) const override;

private:
    std::weak_ptr<IPTVDataSource> dataSource_;
};

} // namespace orvane
