/*
 * Creates the shared tab model on first use with the application as its parent, so the application
 * object has to exist before that first call.
 */
#include "shell/TabViewModel.h"

#include "shell/QmlShared.h"

namespace orvane {

TabViewModel& TabViewModel::shared()
{
    static TabViewModel* model = new TabViewModel(qApp);
    return *model;
}

TabViewModel* TabViewModel::create(QQmlEngine*, QJSEngine*)
{
    return qmlShared(shared());
}

TabViewModel::TabViewModel(QObject* parent)
    : QObject(parent)
    , tab_(new TabViewDataState(this))
    , ui_(new TabViewUIState(this))
{}

} // namespace orvane

#include "moc_TabViewModel.cpp"
