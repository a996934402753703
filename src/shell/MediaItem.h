#pragma once

#include "model/ORVXMediaModel.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One media record as a QML value: what cards show and what route values carry. The record
// itself travels along unchanged, so a page handed this value gets the full item back.
class MediaItem
{
    Q_GADGET
    QML_VALUE_TYPE(mediaItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString overview READ overview CONSTANT)
    Q_PROPERTY(QString seriesName READ seriesName CONSTANT)
    Q_PROPERTY(QString productionYear READ productionYear CONSTANT)
    Q_PROPERTY(QString primaryImage READ primaryImage CONSTANT)
    Q_PROPERTY(QString backdropImage READ backdropImage CONSTANT)
    Q_PROPERTY(bool isValid READ isValid CONSTANT)

public:
    MediaItem() = default;
    explicit MediaItem(ORVXMediaModel record);

    const ORVXMediaModel& record() const { return record_; }
    bool isValid() const { return valid_; }

    // The empty text for what the record lacks.
    QString id() const;
    QString title() const;
    QString type() const;
    QString overview() const;
    QString seriesName() const;
    QString productionYear() const;
    QString primaryImage() const;
    QString backdropImage() const;

    bool operator==(const MediaItem& other) const;

private:
    ORVXMediaModel record_;
    bool valid_ = false;
};

// Whether two records agree in every field, the picture addresses and the user data
// included. Another id answers at once.
bool sameRecord(const ORVXMediaModel& a, const ORVXMediaModel& b);

} // namespace orvane
