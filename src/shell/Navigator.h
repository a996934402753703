#pragma once

#include "core/registry/WeakRef.h"
#include "player/INavigator.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class RouterHolder;

// What a page holds to move through its own tab's stack. It forwards to the router of that
// stack and does nothing once the router is gone.
class Navigator : public QObject, public INavigator
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by RouterHolder")

public:
    explicit Navigator(RouterHolder* target = nullptr);

    RouterHolder* target() const { return target_.data(); }
    void setTarget(RouterHolder* target) { target_ = target; }

    Q_INVOKABLE void navigate(const QVariant& route) override;
    Q_INVOKABLE void back() override;

private:
    QPointer<RouterHolder> target_;
};

// The page's side: nothing happens once the navigator itself is released.
void navigate(const WeakRef<Navigator>& navigator, const QVariant& route);
void back(const WeakRef<Navigator>& navigator);

} // namespace orvane
