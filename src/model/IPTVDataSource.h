#pragma once

#include "core/database/PersistentModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

class IPTVChannel;

// A new random identifier: a UUID in its standard upper-case text form (36 characters).
QString defaultIdentifier();

// One IPTV playlist the viewer added, kept as a row of the shared store together with the
// channels read from it. Deleting a source deletes its channels.
class IPTVDataSource final : public PersistentRecord<IPTVDataSource>
{
public:
    // A new source: a new identifier, both dates now, enabled, no channels.
    IPTVDataSource();
    IPTVDataSource(QString name, QString url);

    static const StoreTable& table();
    QVariantList columnValues() const override;

    // Stamps `updatedAt` with the current time; saving is the caller's business.
    void markUpdated();
    // The channel list, empty when there is none.
    QList<std::shared_ptr<IPTVChannel>> allChannels() const;
    qsizetype channelCount() const;

    QString id;
    QString name;
    // The playlist address exactly as entered.
    QString url;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool isEnabled = true;
    // In the order they were stored. Kept in step with each channel's `dataSource` by
    // IPTVChannel::setDataSource().
    std::optional<QList<std::shared_ptr<IPTVChannel>>> channels = QList<std::shared_ptr<IPTVChannel>>();

protected:
    void setColumnValues(const QVariantList& values, ModelContext& context) override;
    void didLoad(ModelContext& context) override;
    QList<std::shared_ptr<PersistentModel>> cascadedModels() const override;
    bool hasSameState(const PersistentModel& snapshot) const override;
};

} // namespace orvane
