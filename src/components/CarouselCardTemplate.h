#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The carousel card family: `CarouselCardTemplate.style` installs the look of every
// CarouselCardTemplateView inside an item (CarouselCardStyle on the home carousel).
class CarouselCardTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
