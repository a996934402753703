#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The actor card family: `ActorTemplate.style` installs the look of every ActorTemplateView
// inside an item (ActorCardStyle, or the compact HorizontalActorCardStyle).
class ActorTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
