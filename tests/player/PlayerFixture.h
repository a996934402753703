#pragma once

#include "FakeEngine.h"

#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"
#include "player/PlayerViewModel.h"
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

} // namespace orvane::test
