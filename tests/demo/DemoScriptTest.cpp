// tools/demo as a person runs it, on a virtual display: it starts the server and the app on a
// temporary profile that is already signed in, and leaves nothing behind when the app quits.

#include "support/Wait.h"

#include "core/database/DataManager.h"
#include "core/storage/UserDefaults.h"
#include "model/SiteManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

struct Case
{
    const char* kind;
    SiteModel::SiteType type;
};

void PrintTo(const Case& value, std::ostream* out)
{
    *out << value.kind;
}

class DemoScriptTest : public testing::TestWithParam<Case>
{};

INSTANTIATE_TEST_SUITE_P(BothKinds, DemoScriptTest,
                         testing::Values(Case{"emby", SiteModel::SiteType::emby},
                                         Case{"jellyfin", SiteModel::SiteType::jellyfin}),
                         [](const auto& info) { return std::string(info.param.kind); });

// The profile's store, read through the app's own store code.
std::shared_ptr<SiteModel> currentSite(const QString& profile)
{
    QString error;
    const auto store = DataManager::open(profile + "/data/orvane/shared/orvane.sqlite", &error);
    EXPECT_TRUE(store) << error.toStdString();
    if (!store)
        return nullptr;
    UserDefaults preferences(profile + "/config/orvane/preferences.json");
    SiteManager sites(*store, preferences,
                      [](SiteModel::SiteType, const QMap<QString, QString>&) -> std::shared_ptr<IApiCompat> {
                          return nullptr;
                      });
    sites.fetchSitesSync();
    return sites.currentSite();
}

TEST_P(DemoScriptTest, StartsASignedInAppAndCleansUpWhenItQuits)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The app draws on the virtual display, not offscreen; the profile goes where we can see it.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("QT_QUICK_BACKEND");
    environment.insert("TMPDIR", temporary.path());
    environment.insert("ORVANE_BUILD_DIR", ORVANE_BINARY_DIR);
    environment.insert("ORVANE_DEMO_SKIP_BUILD", "1");

    QProcess demo;
    demo.setProcessEnvironment(environment);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(ORVANE_SOURCE_DIR "/tests/support/with-xvfb",
               {"1280x720x24", ORVANE_SOURCE_DIR "/tools/demo", "--kind", GetParam().kind, "--items", "40"});
    ASSERT_TRUE(demo.waitForStarted());

    // Making the clips may take a while on a first run.
    QByteArray output;
    const bool shown = test::waitUntil(
        [&] {
            output += demo.readAll();
            return output.contains("root page shown") || demo.state() == QProcess::NotRunning;
        },
        600s);
    ASSERT_TRUE(shown && output.contains("root page shown")) << output.toStdString();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            output += demo.readAll();
            return output.contains("Orvane is running");
        },
        60s));
    const QRegularExpressionMatch pids =
        QRegularExpression(R"(pid (\d+), server pid (\d+))").match(QString::fromUtf8(output));
    ASSERT_TRUE(pids.hasMatch()) << output.toStdString();
    const pid_t app = pids.captured(1).toInt();
    const pid_t server = pids.captured(2).toInt();

    const QStringList profiles = QDir(temporary.path()).entryList({"orvane-demo.*"}, QDir::Dirs);
    ASSERT_EQ(profiles.size(), 1);
    const QString profile = temporary.path() + "/" + profiles.first();
    // The app listens for later starts in the profile's own runtime folder: a second demo, or
    // any other Orvane of this user, never takes this run's start.
    EXPECT_TRUE(QFileInfo::exists(profile + "/runtime/orvane/instance"));
    const std::shared_ptr<SiteModel> site = currentSite(profile);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->siteKind(), GetParam().type);
    EXPECT_EQ(site->username, "demo");
    EXPECT_TRUE(site->serverUrl.startsWith("http://127.0.0.1:")) << site->serverUrl.toStdString();
    const std::optional<ORVXSiteModel> session = site->session();
    ASSERT_TRUE(session && session->accessToken);
    EXPECT_FALSE(session->accessToken->isEmpty());

    // Quitting the app ends the demo: server stopped, profile gone, a clean exit.
    ASSERT_EQ(::kill(app, SIGTERM), 0);
    ASSERT_TRUE(demo.waitForFinished(120'000)) << output.toStdString();
    output += demo.readAll();
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Stopped.")) << output.toStdString();
    errno = 0;
    EXPECT_EQ(::kill(server, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(QDir(profile).exists());
}

} // namespace
