/*
 * Subscribes a view model to two notification names and turns each into the call that opens the
 * matching sheet, ignoring whatever the notification carries.
 */
#include "iptv/LiveTVNavigationHelper.h"

#include "core/platform/NotificationCenter.h"
#include "iptv/LiveTVViewModel.h"

namespace orvane {

void LiveTVNavigationHelper::setupNotificationObservers(LiveTVViewModel& viewModel)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The view model is the observers' context: they end with it.
    LiveTVViewModel* model = &viewModel;
    // Delivery on the GUI thread is required because the handler changes view-model state and
    // emits its signals.
    center.addObserver(
        QString::fromLatin1(showAddDataSourceNotification), model,
        [model](const QString&, const QVariantMap&) { model->showAddDataSource(); },
        NotificationCenter::Delivery::GuiThread);
    center.addObserver(
        QString::fromLatin1(showManageDataSourcesNotification), model,
        [model](const QString&, const QVariantMap&) { model->showManageDataSources(); },
        NotificationCenter::Delivery::GuiThread);
}

} // namespace orvane
