// The OneDrive provider and the sign-in redirect, from the listing to the drive list.
#include "DriveListFixture.h"
#include "OneDriveFixture.h"

#include "core/storage/CredentialStore.h"
#include "drives/AddDriveViewModel.h"
#include "drives/DriveProviders.h"
#include "drives/ORVXDriveHelper.h"
#include "drives/ORVXOneDriveFileProvider.h"
#include "shell/DeepLinkResolver.h"
#include "shell/DriveLinkHandler.h"

using namespace orvane;
using namespace orvane::test;
using Response = FixtureHttpServer::Response;

namespace {

// One file with a download address, one folder and one file without an address, so a single page
// covers the three kinds of row the listing and link tests need.
const QByteArray moviesPage = R"({"value":[
    {"id":"1","name":"a.mkv","size":700,"webUrl":"w","eTag":"e","cTag":"c",
     "@microsoft.graph.downloadUrl":"https://download.example/a.mkv?tempauth=t"},
    {"id":"2","name":"Action","size":9,"webUrl":"w","eTag":"e","folder":{"childCount":3}},
    {"id":"3","name":"b.mkv","size":0,"webUrl":"w","eTag":"e","cTag":"c"}]})";

// The part of a listed file that the tables below compare; the extra data a file carries is left
// out, and the link test covers it through its effect.
struct ListedRow
{
    QString name;
    QString path;
    qint64 size;
    ORVXFileType type;

    bool operator==(const ListedRow&) const = default;
};

QList<ListedRow> listedRows(const QList<ORVXFile>& files)
{
    QList<ListedRow> rows;
    for (const ORVXFile& file : files)
        rows.append({file.name, file.path, file.size, file.type});
    return rows;
}

} // namespace

class OneDriveProvider : public OneDriveFixture
{
protected:
    std::shared_ptr<ORVXOneDriveFileProvider> provider()
    {
        return std::make_shared<ORVXOneDriveFileProvider>(drive(), endpoints());
    }
};

TEST_F(OneDriveProvider, ListingsLeadWithTheParentOfTheFolder)
{
    // The requested path goes between the colons as given, so "/Movies" and "/Movies/" need a
    // route each. The route for the empty path would answer with three items, which means the
    // empty result expected for it cannot be blamed on a failed listing.
    server.on("GET", "/v1.0/me/drive/root/children", Response::json(moviesPage));
    server.on("GET", "/v1.0/me/drive/root:/Movies:/children", Response::json(moviesPage));
    server.on("GET", "/v1.0/me/drive/root:/Movies/:/children", Response::json(moviesPage));
    server.on("GET", "/v1.0/me/drive/root:/Movies/Action:/children", Response::json(R"({"value":[]})"));
    server.on("GET", "/v1.0/me/drive/root:/Broken:/children", Response::make(502, "<html>", "text/html"));
    server.on("GET", "/v1.0/me/drive/root::/children", Response::json(moviesPage));

    // The way back is a link named ".." with size -1, which sets it apart from the empty file
    // b.mkv with size 0.
    const ListedRow parentRoot{"..", "/", -1, ORVXFileType::Link};
    const QList<ListedRow> underMovies = {
        {"a.mkv", "/Movies/a.mkv", 700, ORVXFileType::File},
        {"Action", "/Movies/Action", 9, ORVXFileType::Directory},
        {"b.mkv", "/Movies/b.mkv", 0, ORVXFileType::File},
    };
    struct Case
    {
        QString path;
        QList<ListedRow> rows;
    };
    // The root has no parent row. A trailing slash changes neither the parent nor the children:
    // "/Movies/" still leads to "/" and gives "/Movies/a.mkv" without a doubled slash. For
    // "/Movies/Action" the parent is "/Movies", and an empty folder still shows that row.
    const QList<Case> cases = {
        {"/",
         {{"a.mkv", "/a.mkv", 700, ORVXFileType::File},
          {"Action", "/Action", 9, ORVXFileType::Directory},
          {"b.mkv", "/b.mkv", 0, ORVXFileType::File}}},
        {"/Movies", QList<ListedRow>{parentRoot} + underMovies},
        {"/Movies/", QList<ListedRow>{parentRoot} + underMovies},
        {"/Movies/Action", {{"..", "/Movies", -1, ORVXFileType::Link}}},
        // A failed listing keeps only the way back.
        {"/Broken", {parentRoot}},
        {"", {}},
    };
    const auto files = provider();
    for (const Case& c : cases)
        EXPECT_EQ(listedRows(await(files->listFiles(c.path))), c.rows) << c.path.toStdString();
    EXPECT_EQ(files->api->drive, files->drive)
        << "one client, made at the first listing, on the drive's record";
}

TEST_F(OneDriveProvider, PlayLinksAreTheListedDownloadAddresses)
{
    server.on("GET", "/v1.0/me/drive/root:/Movies:/children", Response::json(moviesPage));
    const auto files = provider();
    const QList<ORVXFile> listed = await(files->listFiles("/Movies"));
    // The parent row comes first, so the page's items sit at 1 to 3: a.mkv, Action, b.mkv. The
    // indexes below rely on this.
    ASSERT_EQ(listed.size(), 4);
    // Taken after the listing, so the comparison further down counts only requests caused by
    // link().
    const qsizetype before = server.requestCount();
    EXPECT_EQ(await(files->link(listed[1])), "https://download.example/a.mkv?tempauth=t");
    EXPECT_EQ(await(files->link(listed[3])), std::nullopt) << "no download address listed";
    EXPECT_EQ(await(files->link(listed[0])), std::nullopt) << "the parent entry";
    // A file that did not come from a listing, with a plain string as its extra data, gives no
    // link either.
    EXPECT_EQ(await(files->link(ORVXFile{.name = "x", .extra = QString("sign")})), std::nullopt);
    EXPECT_EQ(server.requestCount(), before) << "no request for a link";
    EXPECT_TRUE(files->playHeaders(listed[1], "https://download.example/a.mkv").isEmpty());
}

class OneDriveSignIn : public DriveListFixture
{
protected:
    OneDriveSignIn()
    {
        // The helper asks for endpoints through a callable that refers to api, which is declared
        // before it and therefore destroyed after it.
        helper = std::make_shared<ORVXDriveHelper>([this] { return api.endpoints(); });
        // As in a process of its own: a sign-in an earlier test left pending keeps its view
        // model registered, and the sign-in started here would hand its answer to that one.
        BeanContainer::shared().removeAllBeans<ORVXOneDriveAction>();
        // startSignIn() copies this remark into the model it registers, and the finished drive is
        // expected to carry it.
        viewModel->remark = "My OneDrive";
        server().on("POST", OneDriveFixture::tokenPath, Response::json(oneDriveFixture("token.json")));
    }
    ~OneDriveSignIn() override
    {
        BeanContainer::shared().removeAllBeans<ORVXOneDriveAction>();
        // Takes out a sign-in the test started but did not redeem, found by the last state handed
        // out, so that it does not reach into the next test.
        ORVXOneDriveApi::takePendingSignIn(lastState);
    }

    FixtureHttpServer& server() { return api.server; }

    // Registers the dialog's view model, takes the sign-in address and lets go of the model
    // as a closed dialog does.
    QString startSignIn()
    {
        // The model has to be registered before the address is requested, because the pending
        // sign-in picks it up at that point. Once it is unregistered and this function returns,
        // the pending sign-in is its only owner.
        auto model = std::make_shared<AddDriveViewModel>();
        model->remark = viewModel->remark;
        BeanContainer::shared().setBean<ORVXOneDriveAction>(model);
        const QString address = ORVXOneDriveApi::auth(api.endpoints());
        BeanContainer::shared().removeBean<ORVXOneDriveAction>(model.get());
        // Held weakly, so a test can see when the sign-in lets go of the model without keeping it
        // alive itself.
        released = model;
        // Everything after the first question mark is the query; its state is what a redirect must
        // bring back.
        lastState = QUrlQuery(address.section('?', 1)).queryItemValue("state");
        return lastState;
    }

    void resolve(const QString& link)
    {
        bool done = false;
        // Returning from the call does not mean the link was handled; the callback does, so wait
        // for it before checking any effect.
        helper->resolveWithUrl(QUrl(link), [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }

    OneDriveHosts api;
    QString lastState;
    std::shared_ptr<ORVXDriveHelper> helper;
    std::shared_ptr<AddDriveViewModel> viewModel = std::make_shared<AddDriveViewModel>();
    std::weak_ptr<AddDriveViewModel> released;
};

TEST_F(OneDriveSignIn, TheRedirectWithThePendingStateMakesOneDrive)
{
    // The drive manager is shared by the whole process, so the test compares against its starting
    // count instead of expecting a fixed number.
    const qsizetype drivesBefore = DriveManager::shared().drives().size();
    const QString state = startSignIn();
    ASSERT_FALSE(state.isEmpty());
    EXPECT_FALSE(released.expired()) << "the pending sign-in keeps the dialog's view model";

    struct Case
    {
        const char* name;
        QString link;
    };
    // None of these may use up the pending sign-in, not even the link with the right state but no
    // code: the complete redirect that follows still has to redeem.
    const QList<Case> ignored = {
        {"another state", "orvane://drive/onedrive?code=abc&state=other"},
        {"no state", "orvane://drive/onedrive?code=abc"},
        {"no code", "orvane://drive/onedrive?state=" + state},
        {"no query", "orvane://drive/onedrive"},
    };
    for (const Case& c : ignored) {
        resolve(c.link);
        EXPECT_EQ(server().requestsTo(OneDriveFixture::tokenPath).size(), 0) << c.name;
    }

    // The first call consumes the pending state; the second finds nothing waiting and sends no
    // request.
    resolve("orvane://drive/onedrive?code=abc-secret-code&state=" + state);
    resolve("orvane://drive/onedrive?code=abc-secret-code&state=" + state);
    const auto redemptions = server().requestsTo(OneDriveFixture::tokenPath);
    ASSERT_EQ(redemptions.size(), 1) << "the same redirect again redeems nothing";
    const QMap<QString, QString> form = formOf(redemptions.first().body);
    EXPECT_EQ(form["code"], "abc-secret-code");
    // The verifier is made when the sign-in starts and sent only with the redemption. Its 64
    // characters lie within the 43 to 128 that PKCE allows.
    EXPECT_EQ(form["code_verifier"].size(), 64);
    EXPECT_TRUE(released.expired()) << "let go once the redemption ended";

    DriveManager& list = DriveManager::shared();
    ASSERT_EQ(list.drives().size(), drivesBefore + 1);
    // The new drive is also the current one. The cast yields null for another kind of drive, which
    // the next line catches.
    const auto onedrive = std::dynamic_pointer_cast<OneDrive>(list.drive());
    ASSERT_TRUE(onedrive);
    EXPECT_EQ(onedrive->remark, "My OneDrive");
    EXPECT_EQ(onedrive->auth.refresh_token, "M.C107_BAY.fixture-refresh-token");
    EXPECT_TRUE(std::dynamic_pointer_cast<ORVXOneDriveFileProvider>(list.provider()));
    // Tokens go to the credential store, never into the stored list.
    ASSERT_TRUE(
        waitUntil([&] { return CredentialStore::shared().get(onedrive->credentialKey()).has_value(); }));
    const auto item = nlohmann::ordered_json::parse(
        CredentialStore::shared().get(onedrive->credentialKey())->toStdString());
    EXPECT_EQ(item["access_token"], "EwBwA8l6BAAUfixture-access-token");
    EXPECT_EQ(item["refresh_token"], "M.C107_BAY.fixture-refresh-token");
    // Searching for the tail of each token is enough: the full access token ends in
    // "fixture-access-token", so storing it whole would match too.
    EXPECT_FALSE(stored().contains("fixture-access-token"));
    EXPECT_FALSE(stored().contains("fixture-refresh-token"));

    const QString logged = api.log.entries().join('\n');
    // The state and the verifier count as secrets here as well, along with the code and both
    // tokens.
    for (const QString& secret : {QString("abc-secret-code"), state, form["code_verifier"],
                                  QString("fixture-access-token"), QString("fixture-refresh-token")})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

TEST_F(OneDriveSignIn, OnlyTheNewestSignInRedeems)
{
    const qsizetype drivesBefore = DriveManager::shared().drives().size();
    const QString first = startSignIn();
    // Copied before the second sign-in, which overwrites released with its own model.
    const std::weak_ptr<AddDriveViewModel> firstModel = released;
    const QString second = startSignIn();
    EXPECT_TRUE(firstModel.expired()) << "a newer sign-in lets go of the earlier one";

    // The superseded state sends no request and leaves the newer sign-in usable, as the next link
    // shows.
    resolve("orvane://drive/onedrive?code=one&state=" + first);
    EXPECT_EQ(server().requestsTo(OneDriveFixture::tokenPath).size(), 0);
    resolve("orvane://drive/onedrive?code=two&state=" + second);
    ASSERT_EQ(server().requestsTo(OneDriveFixture::tokenPath).size(), 1);
    EXPECT_EQ(formOf(server().requestsTo(OneDriveFixture::tokenPath).first().body)["code"], "two");
    EXPECT_EQ(DriveManager::shared().drives().size(), drivesBefore + 1);
}

TEST_F(OneDriveSignIn, DriveLinksReachTheHelperAndAreNeverPlayed)
{
    const qsizetype drivesBefore = DriveManager::shared().drives().size();
    // Collects whatever the resolver would play; it must stay empty, since a drive link carries a
    // sign-in code and is not a video address.
    QStringList played;
    const DeepLinkResolver resolver({.play = [&](const QString& url) { played.append(url); },
                                     .recommendations = [] { return QList<ORVXMediaModel>(); },
                                     .defaultPlayer = [] { return VideoPlayerType(); }});

    // None installed: dropped, logged by its last component only.
    EXPECT_TRUE(resolver.resolve("orvane://drive/onedrive?code=lost-code&state=s"));
    // The link counts as resolved even with no handler, so it does not fall through to playback.
    // The code in its query must stay out of the log, which is checked at the end.
    EXPECT_TRUE(api.log.contains("drive link ignored: onedrive"));

    const QString state = startSignIn();
    // From here drive links reach this fixture's helper.
    DriveLinkHandler::installShared(helper);
    EXPECT_TRUE(resolver.resolve("orvane://drive/onedrive?code=routed-code&state=" + state));
    EXPECT_TRUE(resolver.resolve("orvane://drive/dropbox?code=x"));
    // The resolver offers no completion callback, so the test polls for the effects: a new drive
    // for the first link and a log entry for the second, whose drive name is not known. Waiting
    // for the drive also ensures that the token request read below has arrived.
    ASSERT_TRUE(waitUntil([&] { return DriveManager::shared().drives().size() == drivesBefore + 1; }));
    ASSERT_TRUE(waitUntil([&] { return api.log.contains("unknown drive"); }));
    EXPECT_EQ(formOf(server().requestsTo(OneDriveFixture::tokenPath).first().body)["code"], "routed-code");
    EXPECT_TRUE(played.isEmpty());
    // Clears the process-wide handler, so it no longer refers to a helper whose endpoints live in
    // this fixture.
    DriveLinkHandler::installShared({});

    const QString logged = api.log.entries().join('\n');
    EXPECT_FALSE(logged.contains("lost-code"));
    EXPECT_FALSE(logged.contains("routed-code"));
    EXPECT_FALSE(logged.contains(state));
}
