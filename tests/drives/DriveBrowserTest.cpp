// The drive browser's object without a window: listings through fake providers, the entries
// opened, the drive switched, and the launcher it plays through.
#include "DriveListFixture.h"
#include "DrivePageFakes.h"

#include "core/storage/UserDefaults.h"
#include "drives/DriveBrowser.h"
#include "drives/WebDAV.h"
#include "settings/OtherSettings.h"
#include "support/Wait.h"

#include <QTemporaryDir>

#include <utility>

using namespace orvane;
using namespace orvane::test;

namespace {

// Exercises a DriveBrowser through its public calls and checks the rows, path, loading state and
// failure that result. The usual path is addDrive, then makeBrowser, then a call that starts a
// listing, then settled before looking at the rows. The browser's services lead back into the
// fixture: a launch is appended to a list, and a provider is looked up by its drive. Drives live
// in the shared DriveManager, while the folder last shown is kept in a preferences file in a
// temporary directory. Gates hold a listing back where a test needs it to finish late.
struct Launch
{
    QString url;
    PlayLaunchOptions options;
};

// Gives the names in row order, with the parent entry ".." included. The const_cast is there
// because files() cannot be called on a const browser; the rows are only read.
QStringList names(const DriveBrowser& browser)
{
    QStringList shown;
    for (const ORVXFile& file : const_cast<DriveBrowser&>(browser).files()->files())
        shown.append(file.name);
    return shown;
}

} // namespace

class DriveBrowserStage : public DriveListFixture
{
protected:
    // A stored drive, made current, with a provider of its own whose root holds `rootNames`.
    std::shared_ptr<FakeProvider> addDrive(const QString& remark, const QStringList& rootNames = {})
    {
        auto drive = std::make_shared<WebDAV>(QStringLiteral("http://127.0.0.1:9/"), "u", "p");
        drive->remark = remark;
        DriveManager::shared().add(drive);
        auto provider = std::make_shared<FakeProvider>();
        // Each name becomes a folder directly under the root, so "Films" gets the path "/Films".
        // Root listings have no parent entry.
        for (const QString& name : rootNames)
            provider->folders["/"].append(entry(name, "/" + name, ORVXFileType::Directory));
        // The key is the drive's plain address, which does not keep the drive alive. The entry
        // also stays after the drive is removed, so tests can still ask its provider what was
        // listed.
        providers.insert(drive.get(), provider);
        return provider;
    }

    // The browser holds the address of prefs and callbacks that capture the fixture, so it must
    // not outlive the test that made it.
    std::unique_ptr<DriveBrowser> makeBrowser()
    {
        DriveBrowser::Services services;
        services.preferences = &prefs;
        services.launch = [this](const QString& url, const PlayLaunchOptions& options) {
            launches.append({url, options});
        };
        // Gives null for a null drive and also for a drive missing from the hash, since value()
        // then returns an empty pointer.
        services.providerFor = [this](const std::shared_ptr<Drive>& drive) {
            return drive ? std::shared_ptr<ORVXFileProvider>(providers.value(drive.get())) : nullptr;
        };
        return std::make_unique<DriveBrowser>(services);
    }

    // Waits until the browser no longer reports loading; false means the wait ran out. It is true
    // at once if no listing was started, so it does not prove that one ran: check the rows or the
    // provider's `listed` as well.
    static bool settled(const DriveBrowser& browser)
    {
        return waitUntil([&] { return !browser.isLoading(); });
    }

    // Must be declared before prefs, whose file path is built from it. On teardown prefs then goes
    // first and the directory after it.
    QTemporaryDir folder;
    UserDefaults prefs{folder.filePath(QStringLiteral("preferences.json"))};
    QHash<const Drive*, std::shared_ptr<FakeProvider>> providers;
    QList<Launch> launches;
};

TEST_F(DriveBrowserStage, OpensEachKindOfEntry)
{
    struct Case
    {
        const char* name;
        ORVXFile file;
        // What the provider answers when asked for the file's link; empty means it has none.
        std::optional<QString> link;
        QString path;       // the folder shown afterwards
        QStringList listed; // listings asked for by the open
        bool played;
    };
    const Case cases[] = {
        {"a folder",
         entry("Films", "/Shows/Films", ORVXFileType::Directory),
         {},
         "/Shows/Films",
         {"/Shows/Films"},
         false},
        {"the parent entry", entry("..", "/", ORVXFileType::Link, -1), {}, "/", {"/"}, false},
        {"a file with a link",
         entry("a.mkv", "/Shows/a.mkv", ORVXFileType::File, 5 << 20),
         "http://127.0.0.1:9/Shows/a.mkv",
         "/Shows",
         {},
         true},
        {"a file without a link",
         entry("b.mkv", "/Shows/b.mkv", ORVXFileType::File),
         {},
         "/Shows",
         {},
         false},
        {"an unknown entry", entry("c", "/Shows/c", ORVXFileType::Unknown), {}, "/Shows", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the hash with this case's provider alone, so a request to a drive from an earlier
        // case would find none.
        providers.clear();
        launches.clear();
        const std::shared_ptr<FakeProvider> provider = addDrive("Home");
        provider->linkAnswer = c.link;
        provider->headers = {{"Authorization", "Basic dTpw"}};
        // Must come before makeBrowser, because the browser takes its starting path from the
        // preferences when it is built. The files and the unknown entry are then expected to leave
        // "/Shows" in place.
        prefs.setValue(DriveBrowser::pathKey, "/Shows");
        // appeared() is not called, so `listed` holds nothing but what opening the entry asked
        // for.
        const std::unique_ptr<DriveBrowser> browser = makeBrowser();

        ASSERT_TRUE(finish(browser->openFile(c.file)));
        // The open task may end while the folder's listing still runs, hence the second wait.
        EXPECT_TRUE(settled(*browser));
        EXPECT_EQ(browser->path(), c.path);
        EXPECT_EQ(provider->listed, c.listed);
        EXPECT_EQ(prefs.string(DriveBrowser::pathKey), c.path);
        // An ASSERT, because launches[0] is read below and must exist.
        ASSERT_EQ(launches.size(), c.played ? 1 : 0);
        if (c.played) {
            EXPECT_EQ(launches[0].url, *c.link);
            // The credentials travel beside the URL, never in it.
            EXPECT_EQ(launches[0].options.headers, (QMap<QString, QString>{{"Authorization", "Basic dTpw"}}));
            EXPECT_FALSE(launches[0].options.fromPeer);
        }
    }
}

TEST_F(DriveBrowserStage, WithoutAProviderNothingIsAskedOrPlayed)
{
    // No drive at all, then drives stored but none current.
    const std::unique_ptr<DriveBrowser> empty = makeBrowser();
    EXPECT_FALSE(empty->hasValidDrive());
    empty->appeared();
    ASSERT_TRUE(finish(empty->openFile(entry("a.mkv", "/a.mkv", ORVXFileType::File))));
    EXPECT_FALSE(empty->isLoading());
    EXPECT_EQ(empty->files()->rowCount(), 0);
    EXPECT_TRUE(launches.isEmpty());

    // Adding a drive makes it current, so the next line has to deselect it to get a stored drive
    // with none current.
    const std::shared_ptr<FakeProvider> provider = addDrive("Home", {"Films"});
    DriveManager::shared().select(nullptr);
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();
    // A valid drive means that one is stored, not that one is selected: the remark is still empty
    // here.
    EXPECT_TRUE(browser->hasValidDrive());
    EXPECT_EQ(browser->currentRemark(), "");
    browser->appeared();
    EXPECT_TRUE(provider->listed.isEmpty());
    EXPECT_EQ(browser->driveRemarks(), QStringList{"Home"});

    // Chosen in the menu, the drive lists its root.
    browser->switchDriveAt(0);
    EXPECT_TRUE(settled(*browser));
    EXPECT_EQ(names(*browser), QStringList{"Films"});
    EXPECT_EQ(browser->currentRemark(), "Home");
}

TEST_F(DriveBrowserStage, SwitchingListsTheRootEvenOfTheCurrentDrive)
{
    const std::shared_ptr<FakeProvider> first = addDrive("First", {"One"});
    first->folders["/One"] = {entry("..", "/", ORVXFileType::Link, -1),
                              entry("x.mkv", "/One/x.mkv", ORVXFileType::File)};
    const std::shared_ptr<FakeProvider> second = addDrive("Second", {"Two"});
    // The drive added last is current, so the first one is selected again before the browser is
    // built.
    DriveManager::shared().select(DriveManager::shared().drives().first());
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();
    browser->appeared();
    EXPECT_TRUE(settled(*browser));
    // Setting the path starts a listing by itself, without a refresh.
    browser->setPath("/One");
    EXPECT_TRUE(settled(*browser));
    EXPECT_EQ(names(*browser), (QStringList{"..", "x.mkv"}));

    // The drive already current: its root once more, and the path back at "/".
    first->listed.clear();
    // Index 0 is already current. A switch that acted only on a change of drive would leave the
    // browser at "/One" with x.mkv in its rows.
    browser->switchDriveAt(0);
    EXPECT_TRUE(settled(*browser));
    EXPECT_EQ(browser->path(), "/");
    EXPECT_EQ(first->listed, QStringList{"/"});
    EXPECT_EQ(names(*browser), QStringList{"One"});

    // The path is already "/" from the step before, so this listing cannot depend on the path
    // changing. The root must be asked for exactly once.
    browser->switchDriveAt(1);
    EXPECT_TRUE(settled(*browser));
    EXPECT_EQ(DriveManager::shared().drive(), DriveManager::shared().drives().at(1));
    EXPECT_EQ(browser->currentDriveIndex(), 1);
    EXPECT_EQ(names(*browser), QStringList{"Two"});
    EXPECT_EQ(second->listed, QStringList{"/"});

    // A menu entry that is no longer there changes nothing.
    browser->switchDriveAt(5);
    EXPECT_EQ(browser->currentDriveIndex(), 1);
}

TEST_F(DriveBrowserStage, OnlyTheLatestListingIsShown)
{
    const std::shared_ptr<FakeProvider> provider = addDrive("Home");
    provider->folders["/slow"] = {entry("..", "/", ORVXFileType::Link, -1),
                                  entry("old.mkv", "/slow/old.mkv", ORVXFileType::File)};
    provider->folders["/fast"] = {entry("..", "/", ORVXFileType::Link, -1),
                                  entry("new.mkv", "/fast/new.mkv", ORVXFileType::File)};
    // The held gate keeps the answer for "/slow" back until open(), so the newer listing is sure
    // to finish first.
    auto gate = std::make_shared<HeldGate>();
    gate->held = true;
    provider->gates["/slow"] = gate;
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();

    browser->setPath("/slow");
    EXPECT_TRUE(browser->isLoading());
    browser->setPath("/fast");
    // Waits for the rows and not for the loading state, since the loading state is what the next
    // check examines.
    ASSERT_TRUE(waitUntil([&] { return names(*browser).contains("new.mkv"); }));
    // The slow folder is still on its way: the indicator belongs to nobody now.
    EXPECT_FALSE(browser->isLoading());

    gate->open();
    QCoreApplication::processEvents();
    // The condition is never true, so this is a fixed pause of 50 ms that gives the late answer
    // time to arrive. Its result is ignored because it is bound to be false.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    // The late answer for "/slow" must be dropped: old.mkv may not replace the rows, and neither
    // the loading state nor the path may change.
    EXPECT_EQ(names(*browser), (QStringList{"..", "new.mkv"}));
    EXPECT_FALSE(browser->isLoading());
    EXPECT_EQ(browser->path(), "/fast");
}

TEST_F(DriveBrowserStage, TheCurrentDriveDeletedEmptiesTheRows)
{
    const std::shared_ptr<FakeProvider> provider = addDrive("Home", {"Films"});
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();
    browser->appeared();
    EXPECT_TRUE(settled(*browser));
    ASSERT_EQ(names(*browser), QStringList{"Films"});

    // The management sheet opens, the drive goes, the sheet closes.
    browser->setShowingDriveManagement(true);
    EXPECT_TRUE(settled(*browser));
    // Cleared after the sheet has opened and any listing has ended, so that what follows counts
    // just the requests made once the drive is gone.
    provider->listed.clear();
    DriveManager::shared().remove(DriveManager::shared().drive());
    browser->setShowingDriveManagement(false);
    EXPECT_FALSE(browser->hasValidDrive());
    EXPECT_EQ(browser->files()->rowCount(), 0);
    // The fake is still in the hash and could answer, so an empty list shows that the browser did
    // not ask for the removed drive.
    EXPECT_TRUE(provider->listed.isEmpty());
    EXPECT_FALSE(browser->isLoading());
}

TEST_F(DriveBrowserStage, AListingOnItsWayWhenTheDriveGoesShowsNothing)
{
    const std::shared_ptr<FakeProvider> provider = addDrive("Home", {"Films"});
    auto gate = std::make_shared<HeldGate>();
    gate->held = true;
    provider->gates["/"] = gate;
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();
    browser->appeared();
    EXPECT_TRUE(browser->isLoading());

    // The drive goes while its listing is still held at the gate; the answer let through below
    // then belongs to no current drive.
    DriveManager::shared().remove(DriveManager::shared().drive());
    browser->setShowingDriveManagement(true);
    gate->open();
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    // "Films" did arrive, but it must not turn into a row, and the loading state must not stay on.
    EXPECT_EQ(browser->files()->rowCount(), 0);
    EXPECT_FALSE(browser->isLoading());
}

TEST_F(DriveBrowserStage, TheFirstDriveAddedThroughTheSheetIsListed)
{
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();
    browser->setShowingAddSiteSheet(true);
    EXPECT_FALSE(browser->hasValidDrive());
    const std::shared_ptr<FakeProvider> provider = addDrive("New", {"Films"});
    // appeared() is never called in this test, so the rows must come from adding the drive and
    // closing the sheet.
    browser->setShowingAddSiteSheet(false);
    EXPECT_TRUE(browser->hasValidDrive());
    EXPECT_TRUE(settled(*browser));
    EXPECT_EQ(names(*browser), QStringList{"Films"});
    EXPECT_EQ(browser->currentRemark(), "New");
}

TEST_F(DriveBrowserStage, ANewPageShowsTheFolderLastShown)
{
    const std::shared_ptr<FakeProvider> provider = addDrive("Home", {"Films"});
    provider->folders["/Films"] = {entry("..", "/", ORVXFileType::Link, -1),
                                   entry("a.mkv", "/Films/a.mkv", ORVXFileType::File, 1536)};
    {
        // The inner scope destroys this browser, so the next one can learn the folder from the
        // preferences alone.
        const std::unique_ptr<DriveBrowser> browser = makeBrowser();
        browser->setPath("/Films");
        EXPECT_TRUE(settled(*browser));
    }
    // As after a relaunch: the preferences read again from their file.
    UserDefaults reread(folder.filePath(QStringLiteral("preferences.json")));
    // A second UserDefaults on the same file shows that the path was written to disk and not just
    // kept in memory by prefs.
    EXPECT_EQ(reread.string(DriveBrowser::pathKey), "/Films");

    provider->listed.clear();
    const std::unique_ptr<DriveBrowser> browser = makeBrowser();
    EXPECT_EQ(browser->path(), "/Films");
    browser->appeared();
    EXPECT_TRUE(settled(*browser));
    // The saved folder is asked for directly and once, with no listing of the root first.
    EXPECT_EQ(provider->listed, QStringList{"/Films"});
    // Row 0 is the parent entry, so the file is at row 1. Its 1536 bytes divided by 1024 give the
    // "1.5 KB" below.
    const QModelIndex row = browser->files()->index(1);
    EXPECT_EQ(row.data(DriveFileListModel::NameRole), "a.mkv");
    EXPECT_EQ(row.data(DriveFileListModel::SizeTextRole), "1.5 KB");
    // The parent entry shows no size.
    EXPECT_EQ(browser->files()->index(0).data(DriveFileListModel::SizeTextRole), "");
}

// A folder that cannot be listed says why and shows only its way back; the rows of the folder
// shown before are not passed off as its content. The retry lists it again.
TEST_F(DriveBrowserStage, AFailedListingSaysWhyAndRetries)
{
    const auto provider = addDrive("Home", {"Films", "Music"});
    provider->folders["/Films"] = {ORVXFile::parentEntry("/"),
                                   entry("a.mkv", "/Films/a.mkv", ORVXFileType::File, 9)};
    auto browser = makeBrowser();
    browser->appeared();
    ASSERT_TRUE(settled(*browser));
    ASSERT_EQ(names(*browser), (QStringList{"Films", "Music"}));
    int failureSignals = 0;
    QObject::connect(browser.get(), &DriveBrowser::failureChanged, [&] { ++failureSignals; });

    struct Case
    {
        const char* name;
        QString path;
        DriveFailure failure;
        QString kind;
        QStringList rows;
    };
    // The root has no parent, so its failure leaves no rows at all, while "/Films" keeps "..".
    // Rows without a status number are compared with the default status of DriveFailure.
    const QList<Case> cases = {
        {"wrong credentials at the root", "/", {DriveFailure::Kind::credentials, 401}, "credentials", {}},
        {"no access", "/Films", {DriveFailure::Kind::noAccess, 403}, "noAccess", {".."}},
        {"the server failed", "/Films", {DriveFailure::Kind::serverFailed, 503}, "serverFailed", {".."}},
        {"no answer", "/Films", {DriveFailure::Kind::noAnswer}, "noAnswer", {".."}},
        {"a folder that is gone", "/Films", {DriveFailure::Kind::notFound, 404}, "notFound", {".."}},
        {"an answer too large", "/Films", {DriveFailure::Kind::tooLarge}, "tooLarge", {".."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole map, so no failure from an earlier case remains.
        provider->failures = {{c.path, c.failure}};
        browser->setPath(c.path);
        // In five of the six cases the path is already the one shown: "/" in the first, "/Films"
        // from the third on. The refresh makes sure that the new failure is met even when setPath
        // changes nothing.
        browser->refresh();
        ASSERT_TRUE(settled(*browser));
        EXPECT_EQ(browser->failure(), c.kind);
        EXPECT_EQ(browser->failureStatus(), c.failure.status);
        EXPECT_EQ(names(*browser), c.rows);
    }
    // Asks for at least one signal and not for one per case, since the number of listings per step
    // is not fixed here.
    EXPECT_GT(failureSignals, 0);

    // The server is back: the retry shows the folder and the failure is gone.
    provider->failures.clear();
    // The path is still "/Films" from the last case, so the retry needs nothing but the refresh.
    browser->refresh();
    ASSERT_TRUE(settled(*browser));
    EXPECT_EQ(browser->failure(), "");
    EXPECT_EQ(browser->failureStatus(), 0);
    EXPECT_EQ(names(*browser), (QStringList{"..", "a.mkv"}));
}

TEST_F(DriveBrowserStage, TheLocationAndTheRowsSizesAndSymbols)
{
    const auto provider = addDrive("Home NAS", {"Films"});
    provider->folders["/Films"] = {
        ORVXFile::parentEntry("/"),
        entry("Extras", "/Films/Extras", ORVXFileType::Directory),
        entry("a.mkv", "/Films/a.mkv", ORVXFileType::File, 1536),
        entry("unsized.mkv", "/Films/unsized.mkv", ORVXFileType::File, 0),
        entry("odd", "/Films/odd", ORVXFileType::Unknown, 12),
    };
    auto browser = makeBrowser();
    int locationSignals = 0;
    QObject::connect(browser.get(), &DriveBrowser::locationChanged, [&] { ++locationSignals; });
    browser->appeared();
    ASSERT_TRUE(settled(*browser));
    // The place is the drive's remark at the root and the path everywhere else, as the next step
    // shows.
    EXPECT_EQ(browser->location(), "Home NAS");
    browser->setPath("/Films");
    ASSERT_TRUE(settled(*browser));
    EXPECT_EQ(browser->location(), "/Films");
    EXPECT_GT(locationSignals, 0);

    DriveFileListModel* rows = browser->files();
    const auto role = [&](int row, int role) { return rows->data(rows->index(row), role).toString(); };
    const QStringList sizes = {
        role(0, DriveFileListModel::SizeTextRole), role(1, DriveFileListModel::SizeTextRole),
        role(2, DriveFileListModel::SizeTextRole), role(3, DriveFileListModel::SizeTextRole),
        role(4, DriveFileListModel::SizeTextRole)};
    // Just the file with a known size shows one. The parent, the folder and the file of size 0
    // stay blank, and so does the unknown entry although it carries a size of 12.
    EXPECT_EQ(sizes, (QStringList{"", "", formatFileSize(1536), "", ""}));
    const QStringList symbols = {role(0, DriveFileListModel::SymbolRole),
                                 role(1, DriveFileListModel::SymbolRole),
                                 role(2, DriveFileListModel::SymbolRole)};
    EXPECT_EQ(symbols, (QStringList{"arrow.up", "folder.fill", "film.fill"}));

    // Back at the root the drive's name is the place, renamed as the drive is.
    browser->setPath("/");
    ASSERT_TRUE(settled(*browser));
    // The new name must show at once: there is no refresh or wait between the rename and the
    // check.
    DriveManager::shared().setRemark(DriveManager::shared().drive(), "Attic");
    EXPECT_EQ(browser->location(), "Attic");
}
