#pragma once

#include "components/CardTemplateStyle.h"

namespace orvane {

// The inline episode card family: `EpisodeInlineTemplate.style` installs the look of every
// EpisodeInlineTemplateView inside an item (EpisodeInlineCardStyle).
class EpisodeInlineTemplate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only its attached style is used")
    QML_ATTACHED(orvane::CardTemplateStyle)

public:
    static CardTemplateStyle* qmlAttachedProperties(QObject* object) { return new CardTemplateStyle(object); }
};

} // namespace orvane
