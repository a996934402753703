#pragma once

#include "model/ORVXMediaModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// What one page of the home carousel shows, converted from a media record. The record
// itself rides along in `ref`, so selecting the page opens the full item.
class CarouselItem
{
    Q_GADGET
    QML_VALUE_TYPE(carouselItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QList<QColor> gradientColors MEMBER gradientColors)
    Q_PROPERTY(QString primary MEMBER primary)
    Q_PROPERTY(QString backdrop MEMBER backdrop)
    Q_PROPERTY(QString logo MEMBER logo)

public:
    CarouselItem() = default;
    // Texts the record lacks are read from the string table; image addresses it lacks are
    // empty.
    explicit CarouselItem(const ORVXMediaModel& media);

    // The record in `ref`, or nothing when `ref` holds something else.
    std::optional<ORVXMediaModel> media() const;

    QString title;
    QString subtitle;
    QString description;
    QList<QColor> gradientColors;
    QString primary;
    QString backdrop;
    QString logo;
    QVariant ref;
};

} // namespace orvane
