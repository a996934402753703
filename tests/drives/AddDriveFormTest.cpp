// The add-drive dialog's object without a window: its kinds and fields, and confirm for each
// kind against checks the test answers.
#include "DriveListFixture.h"

#include "drives/AddDriveForm.h"
#include "drives/AddDriveViewModel.h"
#include "drives/ORVXAlistDrive.h"
#include "drives/ORVXAlistDriveApi.h"
#include "drives/ORVXOneDriveApi.h"
#include "drives/WebDAV.h"
#include "server/qml/HeldGate.h"
#include "support/StartTask.h"

using namespace orvane;
using namespace orvane::test;

namespace {

struct Check
{
    QString server;
    QString username;
    QString password;
};

} // namespace

class AddDriveFormStage : public DriveListFixture
{
protected:
    AddDriveFormStage() { gate->held = false; }

    std::unique_ptr<AddDriveForm> makeForm()
    {
        AddDriveForm::Services services;
        services.webdavCheck = [this](QString server, QString username,
                                      QString password) -> QCoro::Task<std::optional<DriveFailure>> {
            checks.append({server, username, password});
            auto pass = gate->pass();
            co_await std::move(pass);
            co_return webdavAnswer;
        };
        services.alistSignIn = [this](QString server, QString username,
                                      QString password) -> QCoro::Task<AlistSignIn> {
            checks.append({server, username, password});
            auto pass = gate->pass();
            co_await std::move(pass);
            co_return alistAnswer;
        };
        services.oneDriveAuth = [this](std::shared_ptr<ORVXOneDriveAction> listener) {
            signInListener = listener;
            return signInAddress;
        };
        services.openUrl = [this](const QString& url) { opened.append(url); };
        auto form = std::make_unique<AddDriveForm>(services);
        QObject::connect(form.get(), &AddDriveForm::dismissRequested, [this] { ++dismissed; });
        return form;
    }

    std::shared_ptr<HeldGate> gate = std::make_shared<HeldGate>();
    // Nothing: the server took the credentials.
    std::optional<DriveFailure> webdavAnswer;
    AlistSignIn alistAnswer{.token = QStringLiteral("al-token")};
    QString signInAddress = QStringLiteral("https://login.example/authorize?state=s");
    QList<Check> checks;
    std::shared_ptr<ORVXOneDriveAction> signInListener;
    QStringList opened;
    int dismissed = 0;
};

TEST_F(AddDriveFormStage, KindsShowTheirFieldsAndKeepWhatWasTyped)
{
    const std::unique_ptr<AddDriveForm> form = makeForm();
    EXPECT_EQ(form->types(), (QStringList{"OneDrive", "WebDAV", "Alist"}));
    EXPECT_EQ(form->selectedType(), "OneDrive");
    EXPECT_FALSE(form->showsServerFields());
    EXPECT_EQ(form->symbolFor("Alist"), "server.rack");

    form->setSelectedType("WebDAV");
    EXPECT_TRUE(form->showsServerFields());
    EXPECT_TRUE(form->serverPlaceholder().endsWith("/webdav"));
    form->setFields("", "http://nas", "me", "pw");
    form->setSelectedType("Alist");
    EXPECT_EQ(QUrl(form->serverPlaceholder()).path(), "");
    form->setSelectedType("OneDrive");
    form->setSelectedType("webdav"); // not a raw value: nothing changes
    EXPECT_EQ(form->selectedType(), "OneDrive");
    form->setSelectedType("WebDAV");
    EXPECT_EQ(form->property("serverUrl").toString(), "http://nas");
    EXPECT_EQ(form->property("password").toString(), "pw");
}

TEST_F(AddDriveFormStage, ServerDrivesAreAddedOnceTheServerTakesTheCredentials)
{
    using Kind = DriveFailure::Kind;
    struct Case
    {
        const char* type;
        QString remark;
        std::optional<DriveFailure> webdavAnswer;
        AlistSignIn alistAnswer;
        bool added;
        QString storedRemark;
        // The line under the button of a refused check, and the status it names.
        QString line;
        int lineStatus = 0;
    };
    const Case cases[] = {
        {"WebDAV", "", std::nullopt, {}, true, "WebDAV"},
        {"WebDAV", " Nas ", std::nullopt, {}, true, " Nas "},
        {"WebDAV", "Nas", DriveFailure{Kind::credentials, 401}, {}, false, "", "drive_check_credentials"},
        {"WebDAV", "Nas", DriveFailure{Kind::notFound, 404}, {}, false, "", "drive_check_not_found"},
        {"WebDAV", "Nas", DriveFailure{Kind::noAnswer}, {}, false, "", "drive_check_no_answer"},
        {"WebDAV", "Nas", DriveFailure{Kind::tooLarge}, {}, false, "", "drive_check_too_large"},
        {"WebDAV",
         "Nas",
         DriveFailure{Kind::serverFailed, 503},
         {},
         false,
         "",
         "drive_check_server_failed_status",
         503},
        {"WebDAV", "Nas", DriveFailure{Kind::serverFailed}, {}, false, "", "drive_check_server_failed"},
        {"Alist", "", {}, {.token = "al-token"}, true, "Alist"},
        // An empty token is a sign-in all the same.
        {"Alist", "Box", {}, {.token = ""}, true, "Box"},
        {"Alist", "Box", {}, {.failure = {Kind::credentials, 400}}, false, "", "drive_check_credentials"},
        {"Alist", "Box", {}, {.failure = {Kind::noAccess, 403}}, false, "", "drive_check_no_access"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.remark.toStdString());
        const qsizetype before = DriveManager::shared().drives().size();
        webdavAnswer = c.webdavAnswer;
        alistAnswer = c.alistAnswer;
        checks.clear();
        dismissed = 0;
        const std::unique_ptr<AddDriveForm> form = makeForm();
        form->setSelectedType(c.type);
        // Typed values go as they are, blanks and all.
        form->setFields(c.remark, " http://127.0.0.1:9/dav ", "me ", "pw");
        ASSERT_TRUE(finish(form->confirm()));

        ASSERT_EQ(checks.size(), 1);
        EXPECT_EQ(checks[0].server, " http://127.0.0.1:9/dav ");
        EXPECT_EQ(checks[0].username, "me ");
        EXPECT_EQ(checks[0].password, "pw");
        EXPECT_FALSE(form->ongoing());
        EXPECT_EQ(dismissed, c.added ? 1 : 0);
        EXPECT_EQ(DriveManager::shared().drives().size(), before + (c.added ? 1 : 0));
        if (c.added) {
            const std::shared_ptr<Drive> drive = DriveManager::shared().drive();
            ASSERT_TRUE(drive);
            EXPECT_EQ(drive->remark, c.storedRemark);
            if (auto alist = std::dynamic_pointer_cast<ORVXAlistDrive>(drive)) {
                EXPECT_EQ(alist->auth.token, *c.alistAnswer.token);
                EXPECT_EQ(alist->auth.server, " http://127.0.0.1:9/dav ");
            } else {
                auto webdav = std::dynamic_pointer_cast<WebDAV>(drive);
                ASSERT_TRUE(webdav);
                EXPECT_EQ(webdav->password, "pw");
            }
            EXPECT_EQ(form->failure(), "");
        } else {
            // One line under the button that says why; the dialog keeps what was typed.
            EXPECT_EQ(form->failure(), c.line);
            EXPECT_EQ(form->failureStatus(), c.lineStatus);
            EXPECT_EQ(form->property("serverUrl").toString(), " http://127.0.0.1:9/dav ");
        }
    }
}

TEST_F(AddDriveFormStage, ASecondPressWhileCheckingAddsNothingMore)
{
    const std::unique_ptr<AddDriveForm> form = makeForm();
    form->setSelectedType("WebDAV");
    form->setFields("Nas", "http://127.0.0.1:9/dav", "me", "pw");
    gate->held = true;
    const std::shared_ptr<bool> first = start(form->confirm());
    EXPECT_TRUE(form->ongoing());
    const std::shared_ptr<bool> second = start(form->confirm());
    EXPECT_TRUE(*second);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return *first; }));
    EXPECT_EQ(checks.size(), 1);
    EXPECT_EQ(DriveManager::shared().drives().size(), 1);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(AddDriveFormStage, ADrivePassedWhileTheDialogClosedIsStillAdded)
{
    auto form = makeForm();
    form->setSelectedType("Alist");
    form->setFields("", "http://127.0.0.1:9", "me", "pw");
    gate->held = true;
    const std::shared_ptr<bool> done = start(form->confirm());
    form.reset();
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return *done; }));
    ASSERT_EQ(DriveManager::shared().drives().size(), 1);
    EXPECT_EQ(DriveManager::shared().drive()->remark, "Alist");
}

TEST_F(AddDriveFormStage, OneDriveOpensTheSignInAndCloses)
{
    const std::unique_ptr<AddDriveForm> form = makeForm();
    form->setFields("", "http://typed-for-webdav", "", "");
    ASSERT_TRUE(finish(form->confirm()));
    EXPECT_EQ(form->viewModel()->remark, "OneDrive");
    EXPECT_EQ(opened, QStringList{signInAddress});
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(checks.isEmpty());
    // The sign-in reports to the dialog's view model, which the registry knows as well.
    EXPECT_EQ(signInListener, std::static_pointer_cast<ORVXOneDriveAction>(form->viewModel()));
    EXPECT_TRUE(BeanContainer::shared().getBean<ORVXOneDriveAction>());
    EXPECT_TRUE(DriveManager::shared().drives().isEmpty());

    const std::unique_ptr<AddDriveForm> named = makeForm();
    named->setFields("Home", "", "", "");
    ASSERT_TRUE(finish(named->confirm()));
    EXPECT_EQ(named->viewModel()->remark, "Home");
}

TEST_F(AddDriveFormStage, OneDriveWithoutAnApplicationIdSaysSoAndStays)
{
    signInAddress.clear();
    const std::unique_ptr<AddDriveForm> form = makeForm();
    ASSERT_TRUE(finish(form->confirm()));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dismissed, 0);
    EXPECT_FALSE(form->ongoing());
    EXPECT_EQ(form->failure(), AddDriveForm::oneDriveMissingKey);
    // Another kind chosen: the line goes.
    form->setSelectedType("WebDAV");
    EXPECT_EQ(form->failure(), "");
}

TEST_F(AddDriveFormStage, AnEmptyServerAddressIsRefusedByTheRealClients)
{
    for (const char* type : {"WebDAV", "Alist"}) {
        SCOPED_TRACE(type);
        AddDriveForm form;
        form.setSelectedType(type);
        form.setFields("Nas", "", "me", "pw");
        ASSERT_TRUE(finish(form.confirm()));
        EXPECT_EQ(form.failure(), "drive_check_no_answer");
        EXPECT_TRUE(DriveManager::shared().drives().isEmpty());
    }
}

// Without an application id nobody can sign in to OneDrive: the build offers none, and the
// dialog opens on the first kind it does offer.
TEST_F(AddDriveFormStage, ABuildWithoutAnApplicationIdOffersNoOneDrive)
{
    EXPECT_EQ(AddDriveForm::standardServices().offersOneDrive,
              !OneDriveEndpoints::standard().clientId.isEmpty());

    AddDriveForm::Services services = AddDriveForm::standardServices();
    services.offersOneDrive = false;
    services.oneDriveAuth = [this](std::shared_ptr<ORVXOneDriveAction>) {
        ++dismissed;
        return signInAddress;
    };
    AddDriveForm form(services);
    EXPECT_EQ(form.types(), (QStringList{"WebDAV", "Alist"}));
    EXPECT_EQ(form.selectedType(), "WebDAV");
    EXPECT_TRUE(form.showsServerFields());
    form.setSelectedType("OneDrive");
    EXPECT_EQ(form.selectedType(), "WebDAV");
    form.setSelectedType("Alist");
    form.setSelectedType("OneDrive");
    EXPECT_EQ(form.selectedType(), "Alist");
    EXPECT_EQ(dismissed, 0) << "no sign-in was asked for";

    // The dialog of this very build.
    AddDriveForm built;
    EXPECT_EQ(built.types().contains("OneDrive"), !OneDriveEndpoints::standard().clientId.isEmpty());
    EXPECT_EQ(built.selectedType(), built.types().constFirst());
}
