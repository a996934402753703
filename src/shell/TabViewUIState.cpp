/*
 * Offers two ways to write the flag: setVisible() goes through the proxy and stops at an equal
 * value, while setVisibleValue() stores and emits every time.
 */
#include "shell/TabViewUIState.h"

namespace orvane {

TabViewUIState::TabViewUIState(QObject* parent)
    : QObject(parent)
{
    installShared(this);
}

void TabViewUIState::setVisibleValue(bool visible)
{
    visible_ = visible;
    Q_EMIT visibleChanged();
}

void TabViewUIState::setVisible(bool visible)
{
    smart().setVisible(visible);
}

void TabViewUIState::SmartProxy::setVisible(bool visible)
{
    if (target_.visible() != visible)
        target_.setVisibleValue(visible);
}

} // namespace orvane

#include "moc_TabViewUIState.cpp"
