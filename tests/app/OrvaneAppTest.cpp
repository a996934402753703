// The application's start-up order and its current-site subscription, through recording
// stand-ins for each step and a real site manager over a temporary store.

#include "OrvaneApp.h"
#include "support/RestoredPreferences.h"
#include "support/Wait.h"

#include "core/database/DataManager.h"
#include "core/registry/BeanContainer.h"
#include "core/storage/KVStorage.h"
#include "core/storage/UserDefaults.h"
#include "model/IApiCompat.h"
#include "model/SiteManager.h"
#include "settings/AppearancesSettings.h"
#include "settings/OtherSettings.h"
#include "shell/ImageNetworkFactory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

// Each test gets its own database file in a temporary folder. The app under test runs on the
// services from recording(), so its start-up can be read back from `steps` and `loads`.
class OrvaneAppTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests dereference `data`
    // without checking it again.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        data = DataManager::open(folder.filePath("shared.sqlite"));
        ASSERT_TRUE(data);
    }

    // Each manager is a new object over the same database and preferences, so a second call stands
    // for the next start of the app.
    std::unique_ptr<SiteManager> makeSites()
    {
        return std::make_unique<SiteManager>(*data, UserDefaults::standard(), nullptr);
    }

    // Every step records its name; loads are counted.
    OrvaneApp::Services recording(SiteManager& sites)
    {
        // The steps hold the fixture and `sites` by reference, so the manager must outlive the
        // OrvaneApp built from them; the tests declare it first for that reason.
        return OrvaneApp::Services{
            .theme = [this]() -> AppearancesSettings& {
                steps.append("theme");
                return AppearancesSettings::shared();
            },
            .dataManager = [this]() -> DataManager& {
                steps.append("dataManager");
                return *data;
            },
            .applyColorScheme = [this](AppearancesSettings&) { steps.append("applyColorScheme"); },
            .prepareServices = [this] { steps.append("prepareServices"); },
            .siteManager = [this, &sites]() -> SiteManager& {
                steps.append("siteManager");
                return sites;
            },
            .refreshAllPageData =
                [this] {
                    steps.append("refreshAllPageData");
                    ++loads;
                },
        };
    }

    // The site manager keeps the current site in the standard preferences.
    RestoredPreferences preferences;
    QTemporaryDir folder;
    // Declared after `folder` and so destroyed before it: the database object is gone by the time
    // its directory is removed.
    std::unique_ptr<DataManager> data;
    QStringList steps;
    int loads = 0;
};

TEST_F(OrvaneAppTest, StartsInOrderAndLoadsOnlyForASavedSite)
{
    auto sites = makeSites();
    OrvaneApp withoutSite(recording(*sites));
    EXPECT_EQ(steps,
              (QStringList{"theme", "dataManager", "applyColorScheme", "prepareServices", "siteManager"}));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(&withoutSite.dataManager(), data.get());

    bool stored = false;
    // The result comes through the callback, hence the wait. `withoutSite` is still alive here,
    // and its subscription turns the newly added site into the one load counted below.
    sites->addSite("Site", "http://127.0.0.1:9001", "viewer", SiteModel::SiteType::emby, ORVXSiteModel{},
                   [&](bool saved) { stored = saved; });
    ASSERT_TRUE(waitUntil([&] { return stored; }));
    EXPECT_EQ(loads, 1);

    // The next start finds the saved site and loads at once.
    steps.clear();
    loads = 0;
    auto restarted = makeSites();
    OrvaneApp withSite(recording(*restarted));
    // Loading comes after the siteManager step, since the manager is what knows whether a site was
    // saved.
    EXPECT_EQ(steps.last(), "refreshAllPageData");
    EXPECT_EQ(loads, 1);
}

TEST_F(OrvaneAppTest, EveryAssignedSiteIdLoadsAndNoIdLoadsNothing)
{
    auto sites = makeSites();
    OrvaneApp app(recording(*sites));
    struct Step
    {
        const char* name;
        std::optional<QString> id;
        int loads;
    };
    // `loads` is the running total after each step: s1 gives 1, s1 again 2, no id leaves it at 2,
    // and s2 gives 3. An unchanged id is therefore not filtered out.
    const QList<Step> table{
        {"a site", QString("s1"), 1},
        {"the same id again", QString("s1"), 2},
        {"no site", std::nullopt, 2},
        {"another site", QString("s2"), 3},
    };
    for (const Step& step : table) {
        sites->setCurrentSiteId(step.id);
        EXPECT_EQ(loads, step.loads) << step.name;
    }
}

TEST_F(OrvaneAppTest, TheRealServicesAreReadyBeforeAnyWindow)
{
    OtherSettings::shared().setHttpUserAgent("Orvane-Test/2");
    auto sites = makeSites();
    // Only the two stores are replaced; the remaining steps are the app's real ones.
    OrvaneApp::Services services = OrvaneApp::defaultServices();
    services.dataManager = [this]() -> DataManager& { return *data; };
    services.siteManager = [&sites]() -> SiteManager& { return *sites; };
    OrvaneApp app(services);

    EXPECT_EQ(ImageNetworkFactory::shared().userAgent(), "Orvane-Test/2");
    EXPECT_NE(BeanContainer::shared().getBean<KVStorage>(), nullptr);
}

} // namespace
