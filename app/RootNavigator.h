#pragma once

#include "player/INavigator.h"

#include <QPointer>

class QQmlEngine;

namespace orvane {

// The navigator of the root window while it shows only its root page: going back leaves
// the application, and there is nothing to push onto yet.
class RootNavigator final : public INavigator
{
public:
    explicit RootNavigator(QQmlEngine& engine);

    void navigate(const QVariant& route) override;
    void back() override;

private:
    QPointer<QQmlEngine> engine_;
};

} // namespace orvane
