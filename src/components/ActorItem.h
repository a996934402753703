#pragma once

#include "model/ORVXActorModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One person of an item as an actor card shows it. The record travels along unchanged, so
// the album page opened from the card gets the whole person.
class ActorItem
{
    Q_GADGET
    QML_VALUE_TYPE(actorItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString role READ role CONSTANT)
    Q_PROPERTY(QString primaryImage READ primaryImage CONSTANT)

public:
    ActorItem() = default;
    explicit ActorItem(ORVXActorModel record)
        : record_(std::move(record))
    {}

    const ORVXActorModel& record() const { return record_; }

    // The empty text for what the record lacks.
    QString id() const { return record_.id.value_or(QString()); }
    QString name() const { return record_.name.value_or(QString()); }
    QString role() const { return record_.role.value_or(QString()); }
    QString primaryImage() const
    {
        return record_.image ? record_.image->primary.value_or(QString()) : QString();
    }

    bool operator==(const ActorItem& other) const { return record_ == other.record_; }

private:
    ORVXActorModel record_;
};

} // namespace orvane
