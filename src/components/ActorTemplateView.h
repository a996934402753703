#pragma once

#include "components/ActorItem.h"
#include "components/ActorTemplate.h"
#include "components/CardTemplateView.h"

namespace orvane {

// One person's card, drawn by the installed actor style. The row around it decides what
// `activated` does.
class ActorTemplateView : public CardTemplateView
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::ActorItem actor READ actor WRITE setActor NOTIFY actorChanged)

public:
    explicit ActorTemplateView(QQuickItem* parent = nullptr)
        : CardTemplateView(ActorTemplate::staticMetaObject, parent)
    {}

    ActorItem actor() const { return actor_; }
    void setActor(const ActorItem& actor)
    {
        if (actor == actor_)
            return;
        actor_ = actor;
        Q_EMIT actorChanged();
    }

Q_SIGNALS:
    void actorChanged();

private:
    ActorItem actor_;
};

} // namespace orvane
