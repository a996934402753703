#include "DriveListFixture.h"

#include "drives/AddDriveViewModel.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/OneDrive.h"
#include "drives/WebDAV.h"

using namespace orvane;
using namespace orvane::test;

namespace {

QVariantMap tokenAnswer()
{
    return QVariantMap{
        {"token_type", "Bearer"},
        {"scope", "Files.Read offline_access"},
        {"expires_in", 3599},
        {"ext_expires_in", 3599},
        {"access_token", "od-access"},
        {"refresh_token", "od-refresh"},
        {"expires_at", qint64(1700003599)},
    };
}

const QStringList actionSecrets = {"od-access", "od-refresh", "dav-pass", "al-pass", "al-token"};

} // namespace

class AddDriveActions : public DriveListFixture
{
protected:
    AddDriveActions() { viewModel->remark = "From dialog"; }

    void expectNoSecretLogged() const
    {
        const QString logged = log.entries().join('\n');
        for (const QString& secret : actionSecrets)
            EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
    }

    log::CaptureSink log;
    std::shared_ptr<AddDriveViewModel> viewModel = std::make_shared<AddDriveViewModel>();
};

TEST_F(AddDriveActions, WebDavWithOnlyAnAddress)
{
    viewModel->webdavCreated({{"url", "http://nas/dav"}, {"remark", 42}});
    DriveManager& list = DriveManager::shared();
    ASSERT_EQ(list.drives().size(), 1);
    auto drive = std::dynamic_pointer_cast<WebDAV>(list.drive());
    ASSERT_TRUE(drive);
    EXPECT_EQ(list.drives().last(), drive);
    EXPECT_EQ(drive->serverUrl, "http://nas/dav");
    EXPECT_EQ(drive->username, "");
    EXPECT_EQ(drive->password, "");
    EXPECT_EQ(drive->remark, "From dialog") << "a remark that is not text gives way to the view model's";

    viewModel->webdavCreated(
        {{"url", "http://b"}, {"username", "u"}, {"password", "dav-pass"}, {"remark", "Mine"}});
    EXPECT_EQ(list.drive()->remark, "Mine");
    EXPECT_EQ(list.drives().size(), 2);
    expectNoSecretLogged();
}

TEST_F(AddDriveActions, OneDriveSignInThroughTheRegistry)
{
    // Two dialogs confirmed: the registry forwards the one answer to both.
    auto second = std::make_shared<AddDriveViewModel>();
    BeanContainer::shared().setBean<ORVXOneDriveAction>(viewModel);
    BeanContainer::shared().setBean<ORVXOneDriveAction>(second);
    BeanContainer::shared().getBean<ORVXOneDriveAction>()->onedriveReadyUpdate(tokenAnswer());

    DriveManager& list = DriveManager::shared();
    ASSERT_EQ(list.drives().size(), 2);
    auto drive = std::dynamic_pointer_cast<OneDrive>(list.drives()[0]);
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->remark, "From dialog");
    EXPECT_EQ(drive->auth.access_token, "od-access");
    EXPECT_EQ(drive->auth.expires_at, 1700003599);
    EXPECT_EQ(list.drive(), list.drives()[1]);
    expectNoSecretLogged();
    BeanContainer::shared().removeAllBeans<ORVXOneDriveAction>();
}

TEST_F(AddDriveActions, OneDriveAnswerMissingAMemberAddsNothing)
{
    QVariantMap answer = tokenAnswer();
    answer.remove("expires_at");
    viewModel->onedriveCreated(answer);
    EXPECT_TRUE(log.contains("decode failed"));
    EXPECT_TRUE(DriveManager::shared().drives().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    expectNoSecretLogged();
}

TEST_F(AddDriveActions, AlistNeedsAllFourTexts)
{
    const QVariantMap complete{{"server", "http://user:al-pass@alist:5244"},
                               {"username", "bob"},
                               {"password", "al-pass"},
                               {"token", "al-token"}};
    for (const char* missing : {"token", "server"}) {
        QVariantMap partial = complete;
        partial.remove(missing);
        viewModel->alistCreated(partial);
        EXPECT_TRUE(DriveManager::shared().drives().isEmpty()) << missing;
        EXPECT_TRUE(log.contains(QStringLiteral("missing or not text: ") + missing)) << missing;
    }

    viewModel->alistCreated(complete);
    auto drive = std::dynamic_pointer_cast<ORVXAlistDrive>(DriveManager::shared().drive());
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->auth,
              (ORVXAlistDriveAuth{"http://user:al-pass@alist:5244", "bob", "al-pass", "al-token"}));
    EXPECT_EQ(drive->remark, "From dialog");
    EXPECT_TRUE(log.contains("alistCreated: "));
    EXPECT_TRUE(log.contains("bob"));
    expectNoSecretLogged();
}
