/*
 * Holds the selected tab as an enum and converts to and from text for QML; a text that parses goes
 * through setSelectedTabIndex(), which emits even for the same tab.
 */
#include "shell/TabViewDataState.h"

namespace orvane {

TabViewDataState::TabViewDataState(QObject* parent)
    : QObject(parent)
{}

void TabViewDataState::setSelectedTabIndex(RootTab tab)
{
    selectedTabIndex_ = tab;
    Q_EMIT selectedTabIndexChanged();
}

QString TabViewDataState::selectedTabText() const
{
    return roottab::rawValue(selectedTabIndex_);
}

void TabViewDataState::setSelectedTabText(const QString& rawValue)
{
    if (const std::optional<RootTab> tab = roottab::fromRawValue(rawValue))
        setSelectedTabIndex(*tab);
}

} // namespace orvane

#include "moc_TabViewDataState.cpp"
