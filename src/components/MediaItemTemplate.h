#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The media card family: `MediaItemTemplate.style` installs the look of every
// MediaItemTemplateView inside an item (MediaItemCardStyle for poster cards).
class MediaItemTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
