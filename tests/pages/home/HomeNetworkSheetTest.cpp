// The home page's "network" button and the sheet of other installations it opens.
#include "HomeStage.h"

#include "peer/BonjourServiceViewModel.h"
#include "peer/NetworkClientService.h"

namespace orvane::test {
namespace {

// DNS-SD that finds nothing and never fails: the sheet stays in its scanning state.
struct SilentDiscovery : ServiceDiscovery
{
    std::unique_ptr<DiscoveryOperation> browse(const QString&, const QString&) override
    {
        return std::make_unique<DiscoveryOperation>();
    }
    std::unique_ptr<DiscoveryOperation> resolve(const ServiceEndpoint&) override
    {
        return std::make_unique<DiscoveryOperation>();
    }
    std::unique_ptr<DiscoveryOperation> queryAddress(const QString&, quint32) override
    {
        return std::make_unique<DiscoveryOperation>();
    }
    std::unique_ptr<DiscoveryOperation> registerService(const QString&, const QString&, quint16,
                                                        const TxtRecord&) override
    {
        return std::make_unique<DiscoveryOperation>();
    }
};

TEST(HomePageView, TheNetworkButtonOpensTheSheetAndEscapeBringsTheFocusBack)
{
    BonjourServiceViewModel peers(
        std::make_shared<NetworkClientService>(std::make_shared<SilentDiscovery>()));
    BonjourServiceViewModel::installShared(&peers);
    {
        HomeStage stage;
        stage.enterPage();
        ASSERT_TRUE(stage.focusedIn("refreshButton"));
        stage.key(Qt::Key_Right);
        ASSERT_TRUE(stage.focusedIn("networkButton"));
        stage.key(Qt::Key_Return);

        QQuickItem* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            sheet = findItem(stage.window.contentItem(), QStringLiteral("serviceManagementSheet"));
            return sheet && sheet->hasActiveFocus();
        }));
        EXPECT_TRUE(peers.isScanning());
        stage.grab("network-sheet");

        stage.key(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil(
            [&] { return !findItem(stage.window.contentItem(), QStringLiteral("serviceManagementSheet")); }));
        EXPECT_TRUE(stage.focusedIn("networkButton"));
        // Closing changed nothing: the scan runs on.
        EXPECT_TRUE(peers.isScanning());

        // A page covered while its sheet is open (a player opened over it, a video a peer sent)
        // takes the sheet along and leaves the remote where it went.
        stage.key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            sheet = findItem(stage.window.contentItem(), QStringLiteral("serviceManagementSheet"));
            return sheet && sheet->hasActiveFocus();
        }));
        QQuickItem elsewhere(stage.window.contentItem());
        elsewhere.setFocus(true);
        elsewhere.forceActiveFocus();
        stage.page->setVisible(false);
        EXPECT_TRUE(waitUntil(
            [&] { return !findItem(stage.window.contentItem(), QStringLiteral("serviceManagementSheet")); }));
        EXPECT_TRUE(elsewhere.hasActiveFocus());
        stage.page->setVisible(true);
    }
    BonjourServiceViewModel::installShared(nullptr);
}

} // namespace
} // namespace orvane::test
