#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The recommendation card family: `RecommendationItemTemplate.style` installs the look of
// every RecommendationItemTemplateView inside an item (RecommendationItemCardStyle).
class RecommendationItemTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
