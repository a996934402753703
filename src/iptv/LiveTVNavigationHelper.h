#pragma once

namespace orvane {

class LiveTVViewModel;

// Two announcements that ask a live-TV page to open its sheet for adding a playlist source
// ("liveTVShowAddDataSource") or for managing the sources ("liveTVShowManageDataSources").
class LiveTVNavigationHelper
{
public:
    LiveTVNavigationHelper() = delete;

    static constexpr const char* showAddDataSourceNotification = "liveTVShowAddDataSource";
    static constexpr const char* showManageDataSourcesNotification = "liveTVShowManageDataSources";

    // Makes the view model answer both, on the GUI thread, for as long as it lives.
    static void setupNotificationObservers(LiveTVViewModel& viewModel);
};

} // namespace orvane
