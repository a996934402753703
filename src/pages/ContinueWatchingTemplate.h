#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The continue-watching card family: `ContinueWatchingTemplate.style` installs the look of
// every ContinueWatchingTemplateView inside an item (ContinueWatchingCardStyle on the home
// page). Without a style a card draws nothing.
class ContinueWatchingTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
