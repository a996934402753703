#pragma once

#include "FakeEngine.h"

#include "core/storage/AppPaths.h"
#include "core/storage/CloudKeyValueStore.h"
#include "core/storage/PlaybackPositionStore.h"
#include "core/storage/TVPlaybackPositionManager.h"
#include "core/storage/UserDefaults.h"
#include "model/ORVXMediaPlaybackTrackingData.h"
#include "player/PlayerViewModel.h"
#include "server/ORVXEmbyPlaybackModel.h"
#include "server/PlayerTrackingService.h"
#include "settings/LanguageSettings.h"

#include <QUuid>

#include <memory>

namespace orvane::test {

// A file name in `folder` that no other fixture of this process uses.
inline QString freshPath(const QString& folder, const QString& stem)
{
    return folder + "/" + stem + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".json";
}

// A view model over a preference file of the test's own, with a recording engine attached.
struct PlayerFixture
{
    UserDefaults prefs{freshPath(paths::configDir(), "prefs")};
    LanguageSettings language{prefs};
    std::shared_ptr<PlayerViewModel> viewModel = std::make_shared<PlayerViewModel>(language);
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();

    PlayerFixture() { viewModel->setPlayer(engine); }
};

// A position store over files of its own.
struct PositionStore
{
    UserDefaults prefs{freshPath(paths::configDir(), "positions")};
    CloudKeyValueStore cloud{freshPath(paths::dataDir(), "cloud"), freshPath(paths::dataDir(), "container")};
    PlaybackPositionStore store{freshPath(paths::dataDir(), "positions.sqlite")};
    TVPlaybackPositionManager positions{prefs, cloud, store, [] { return 1'700'000'000.0; }};

    std::optional<double> saved(const QString& item) const
    {
        const auto position = positions.getPosition(item);
        return position ? std::optional(position->position) : std::nullopt;
    }
};

// Playback reporting for one media-server item, on a clock that stands still.
inline std::shared_ptr<PlayerTrackingService> trackingFor(const QString& itemId)
{
    ORVXMediaPlaybackTrackingData data;
    data.mediaId = itemId;
    data.ref = std::make_shared<ORVXEmbyPlaybackModel>();
    auto tracking = std::make_shared<PlayerTrackingService>([] { return 0.0; });
    tracking->prepare(data);
    return tracking;
}

} // namespace orvane::test
