// The source management model over the real IPTV service, a store file of its own and
// playlists served on 127.0.0.1.

#include "ManagedSourcesFixture.h"

#include "iptv/DataSourceManagementViewModel.h"
#include "support/LanguageScope.h"
#include "support/StartTask.h"

#include <QMap>

#include <QSignalSpy>
#include <algorithm>
#include <functional>

using namespace orvane;
using test::HeldAnswer;
using test::waitUntil;
// An alert's title and message.
using Shown = std::pair<QString, QString>;

namespace {

// Drives the source management model through switches, edits, refreshes and deletes, and compares
// what the user is told with what is kept: alerts and flags on the model, the live source objects,
// the rows in the store and the requests the server received. Overlapping work is arranged with a
// held answer: start one task, wait until its request arrives, do something else, release the
// answer and wait for the task's end. Alerts are taken or dismissed between steps, so that a later
// check sees a new one and not a leftover. The last test needs neither store nor server and checks
// the per-source statistics alone.
class DataSourceManagementViewModelTest : public test::ManagedSourcesFixture
{
protected:
    // A model made now, its first load finished.
    std::unique_ptr<DataSourceManagementViewModel> makeModel()
    {
        // Nothing here asks for the load: construction starts it, and the wait below sees it end.
        // Tests that add sources after the model is made call loadDataSources() themselves before
        // they look a source up.
        auto made = std::make_unique<DataSourceManagementViewModel>(service);
        EXPECT_TRUE(test::waitUntil([&] { return !made->isLoading(); }));
        return made;
    }

    // Gives the model's own object, not a copy, so a test can hold it and watch its fields change
    // or stay as later work runs. An unknown name records a failure without ending the test and
    // gives null.
    std::shared_ptr<IPTVDataSource> named(const DataSourceManagementViewModel& model, const QString& name)
    {
        for (const auto& source : model.dataSources())
            if (source->name == name)
                return source;
        ADD_FAILURE() << "no source " << name.toStdString();
        return nullptr;
    }

    // What the next start of the app reads: each source's name, address and flag, by name.
    struct Reopened
    {
        QString url;
        bool isEnabled = false;
    };
    // Opens the store file a second time, beside the connection the fixture's service is using, so
    // it sees what was really written and not what the live objects hold. The values are copied
    // out because the manager and store made here end with the call. Keys are names: two sources
    // of one name would leave a single entry.
    QMap<QString, Reopened> reopened()
    {
        const auto store = DataManager::open(path());
        EXPECT_TRUE(store);
        // EXPECT_TRUE records the failure but goes on, and an ASSERT cannot be used in a function
        // that returns a value, so the null store is left here by hand.
        if (!store)
            return {};
        IPTVManager again(store->context());
        QMap<QString, Reopened> sources;
        for (const auto& source : again.dataSources())
            sources.insert(source->name, {source->url, source->isEnabled});
        return sources;
    }

    // The alert's title and message, then dismissed.
    static Shown takeAlert(DataSourceManagementViewModel& model)
    {
        EXPECT_TRUE(model.showingAlert());
        // Both texts are copied before the dismissal, so the result does not depend on what
        // dismissing does to them.
        Shown shown{model.alertTitle(), model.alertMessage()};
        model.dismissAlert();
        return shown;
    }
};

TEST_F(DataSourceManagementViewModelTest, SummaryFollowsTheSourcesAndWhatRuns)
{
    auto model = makeModel();
    EXPECT_FALSE(model->hasDataSources());
    EXPECT_EQ(model->statusText(), "No sources");

    // The numbers of channels, 40, 50 and 30, add up to the 120 expected below. A failed ASSERT
    // inside addSource() ends just that helper; ASSERT_NO_FATAL_FAILURE is what ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(addSource("One", "/one.m3u", numbered("a", 40)));
    ASSERT_NO_FATAL_FAILURE(addSource("Two", "/two.m3u", numbered("b", 50)));
    ASSERT_NO_FATAL_FAILURE(addSource("Three", "/three.m3u", numbered("c", 30)));
    ASSERT_TRUE(test::finish(model->loadDataSources()));
    EXPECT_EQ(model->statusText(), "Sources: 3, channels: 120");
    {
        // Nothing is reloaded between the English and the Chinese check: the summary has to be
        // built in the language in force when it is asked for. The scope's end brings English back
        // for the checks that follow.
        test::LanguageScope chinese(UiLanguage::Language::Chinese);
        EXPECT_EQ(model->statusText(), "3 个数据源，共 120 个频道");
    }

    ASSERT_TRUE(test::finish(model->toggleSource(named(*model, "Two"), false)));
    // Two's 50 channels still count while it is switched off: the total stays 120 and just the
    // number of enabled sources drops from 3 to 2.
    EXPECT_EQ(model->statusText(), "Sources enabled: 2 of 3, channels: 120");
    {
        test::LanguageScope chinese(UiLanguage::Language::Chinese);
        EXPECT_EQ(model->statusText(), "2/3 个数据源已启用，共 120 个频道");
    }

    // While a refresh downloads, the line is its progress; the reload after it shows its own.
    HeldAnswer held(Response::make(200, playlistOf(numbered("a", 40))));
    server.on("GET", "/one.m3u", held.handler());
    // test::start() hands back a flag and leaves the task running, where test::finish() would wait
    // for its end. With the answer held, the model stays in the middle of the refresh for the
    // three checks below.
    const auto done = test::start(model->refreshSource(named(*model, "One")));
    EXPECT_TRUE(model->isLoading());
    EXPECT_EQ(model->statusText(), "Refreshing One...");
    EXPECT_EQ(model->statusMessage(), "Refreshing One...");
    held.release();
    // The flag turns true at the end of the whole task, the reload after the download included, so
    // the checks below cannot catch the model between the two.
    ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    EXPECT_FALSE(model->isLoading());
    // The last progress text stays behind, unseen.
    EXPECT_EQ(model->statusMessage(), "Loading sources...");
    EXPECT_EQ(takeAlert(*model), Shown("Refreshed", "Source One has been updated"));
}

TEST_F(DataSourceManagementViewModelTest, SwitchingReachesTheStoreEvenWithThePlaylistDown)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A|G", "B|G"}));
    auto model = makeModel();
    const auto news = named(*model, "News");
    goneAt("/news.m3u");
    // Forgets the requests made so far, so that the zero expected after the switch counts the
    // switch alone.
    server.clearRequests();

    // Disabling needs no playlist.
    ASSERT_TRUE(test::finish(model->toggleSource(news, false)));
    EXPECT_FALSE(news->isEnabled);
    // The object and the row are checked apart: the line above reads the flag in memory, this one
    // the value in the store. A change that reached one of them alone would fail here.
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 0);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(storedChannelsOf("News"), 2);
    EXPECT_EQ(takeAlert(*model), Shown("Disabled", "Source News: Disabled"));

    // Enabling downloads it: refused, the flag goes back, nothing is stored.
    ASSERT_TRUE(test::finish(model->toggleSource(news, true)));
    EXPECT_FALSE(news->isEnabled);
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 0);
    // More than zero, not a fixed number: the point is that enabling tried the download, however
    // many attempts it makes before giving up.
    EXPECT_GT(server.requestCount(), 0);
    const auto [title, message] = takeAlert(*model);
    EXPECT_FALSE(title.isEmpty());
    // The wording for an unreachable address is left open here; it must be some title, and not the
    // one that reports success.
    EXPECT_NE(title, "Enabled");
    EXPECT_TRUE(logs.contains("❌ IPTV Error - Toggle data source [News]"));

    // Back again: enabled and refreshed.
    serve("/news.m3u", playlistOf({"A|G", "B|G", "C|G"}));
    {
        // The scope covers both the switch and the reading of its alert, so the text is Chinese
        // whichever of the two builds it.
        test::LanguageScope chinese(UiLanguage::Language::Chinese);
        ASSERT_TRUE(test::finish(model->toggleSource(news, true)));
        EXPECT_EQ(takeAlert(*model), Shown("启用成功", "数据源 News 已启用"));
    }
    EXPECT_TRUE(news->isEnabled);
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 1);
    EXPECT_EQ(storedChannelsOf("News"), 3);

    // Asking for the value it has changes nothing.
    server.clearRequests();
    ASSERT_TRUE(test::finish(model->toggleSource(news, true)));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(model->showingAlert());
}

TEST_F(DataSourceManagementViewModelTest, TwoQuickSwitchChangesEndAtTheSecond)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A"}));
    auto model = makeModel();
    const auto news = named(*model, "News");
    // The source starts switched off, because switching on is the direction that downloads and can
    // therefore be held open for the second change to meet.
    ASSERT_TRUE(test::finish(model->toggleSource(news, false)));
    model->dismissAlert();

    HeldAnswer held(Response::make(200, playlistOf({"A", "B"})));
    server.on("GET", "/news.m3u", held.handler());
    QSignalSpy reported(model.get(), &DataSourceManagementViewModel::dataSourcesChanged);
    // setSourceEnabled() takes an id and gives no task to wait for. Its end is seen from outside
    // instead, by the dataSourcesChanged signal and by isToggling().
    model->setSourceEnabled(news->id, true);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(model->sourceModel()->isToggling(news->id));
    // Asked while the first change still waits for its playlist. It must be neither lost nor
    // overtaken: two reports are expected below, and the flag ends at false.
    model->setSourceEnabled(news->id, false);
    held.release();
    ASSERT_TRUE(test::waitUntil([&] { return reported.size() == 2; }));
    // A second wait, because the report of a change and the end of its busy mark need not come at
    // the same moment.
    ASSERT_TRUE(test::waitUntil([&] { return !model->sourceModel()->isToggling(news->id); }));
    EXPECT_FALSE(news->isEnabled);
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 0);
    // The first change did its whole work.
    EXPECT_EQ(storedChannelsOf("News"), 2);
}

TEST_F(DataSourceManagementViewModelTest, EditsRenameOrRepointAndSurviveAReopen)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A", "B"}));
    auto model = makeModel();
    const auto news = named(*model, "News");
    const QDateTime before = news->updatedAt;
    server.clearRequests();

    // A new name alone: nothing downloaded, stamped, saved, the sheet closed.
    model->startEditing(news);
    EXPECT_TRUE(model->showingEditSheet());
    // The ends of both fields are trimmed before they are compared and stored: "  World News \n"
    // becomes "World News", and the address with two spaces after it equals the present one. That
    // makes this a rename, which is why no request is expected.
    ASSERT_TRUE(test::finish(model->updateSource("  World News \n", news->url + "  ")));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(news->name, "World News");
    // Not earlier, and not strictly later: the rename can fall within the same clock tick as the
    // time read before it.
    EXPECT_GE(news->updatedAt, before);
    EXPECT_FALSE(model->showingEditSheet());
    EXPECT_FALSE(model->editingDataSource());
    EXPECT_EQ(takeAlert(*model), Shown("Saved", "Source World News has been updated"));

    // A new address: its playlist replaces the channels.
    const QString other = serve("/other.m3u", playlistOf({"X", "Y", "Z"}));
    model->startEditing(news);
    ASSERT_TRUE(test::finish(model->updateSource("World News", other)));
    EXPECT_EQ(news->url, other);
    EXPECT_EQ(news->channelCount(), 3);

    // A new address that does not answer: both fields back, the sheet still open.
    goneAt("/moved.m3u");
    model->startEditing(news);
    // The task finishes normally even though the download fails. The model turns the failure into
    // an alert and a log line, so the outcome has to be read from the model and not from the task.
    ASSERT_TRUE(test::finish(model->updateSource("Moved", address("/moved.m3u"))));
    EXPECT_EQ(news->name, "World News");
    EXPECT_EQ(news->url, other);
    EXPECT_TRUE(model->showingEditSheet());
    EXPECT_EQ(model->editingDataSource(), news);
    EXPECT_TRUE(model->showingAlert());
    // The log names the source by its present name, World News, and not by the refused "Moved".
    EXPECT_TRUE(logs.contains("❌ IPTV Error - Update data source [World News]"));
    model->cancelEditing();

    // What the next start of the app reads.
    const auto reopened = DataManager::open(path());
    ASSERT_TRUE(reopened);
    // Opened by hand instead of with reopened(), since the number of channels is checked too and
    // that helper's records do not carry it.
    IPTVManager again(reopened->context());
    ASSERT_EQ(again.dataSources().size(), 1);
    EXPECT_EQ(again.dataSources().first()->name, "World News");
    EXPECT_EQ(again.dataSources().first()->url, other);
    EXPECT_EQ(again.dataSources().first()->channelCount(), 3);
}

// Any save writes every record that differs from what was stored: a new address or flag that
// waits for its playlist must not be there for another source's save to take along.
TEST_F(DataSourceManagementViewModelTest, ARepointThatFailsLeavesNothingForAnotherSaveToStore)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"B"}));
    auto model = makeModel();
    const auto kids = named(*model, "Kids");
    const auto news = named(*model, "News");
    // News grows from one channel to two, so the stored count tells whether its refresh has saved.
    HeldAnswer refreshed(Response::make(200, playlistOf({"B", "C"}), "audio/x-mpegurl"));
    server.on("GET", "/news.m3u", refreshed.handler());
    HeldAnswer missing(Response::make(404, "gone"));
    server.on("GET", "/moved.m3u", missing.handler());
    server.clearRequests();

    const auto refreshing = test::start(model->refreshSource(news));
    // The two waits fix the order: the refresh is downloading before the edit starts, and the edit
    // is downloading before the refresh may save. Requests count up from the clear above, hence 1
    // and then 2.
    ASSERT_TRUE(server.waitForRequests(1));
    model->startEditing(kids);
    const auto editing = test::start(model->updateSource("Kids Moved", address("/moved.m3u")));
    ASSERT_TRUE(server.waitForRequests(2));
    // The other refresh saves while the new address is still downloading.
    refreshed.release();
    ASSERT_TRUE(test::waitUntil([&] { return *refreshing; }));
    EXPECT_EQ(storedChannelsOf("News"), 2);
    // The moment the test is made for: News has just been saved while Kids waits for its new
    // address. The row must still hold the old address, and the object below the old name, since a
    // value already set on the object would have gone along with that save.
    EXPECT_EQ(stored("url", "Kids").toString(), address("/kids.m3u"));
    EXPECT_EQ(kids->name, "Kids");
    // Removes the refresh's alert, so that the title read below can only be the edit's.
    model->dismissAlert();
    missing.release();
    ASSERT_TRUE(test::waitUntil([&] { return *editing; }));
    EXPECT_EQ(model->alertTitle(), "Network error");
    EXPECT_TRUE(model->showingEditSheet());

    const auto sources = reopened();
    ASSERT_EQ(sources.keys(), QStringList({"Kids", "News"}));
    EXPECT_EQ(sources["Kids"].url, address("/kids.m3u"));
    EXPECT_EQ(kids->url, address("/kids.m3u"));
}

// An address edit that ends while the old address's playlist still downloads (a refresh
// from a sheet opened again, the live page's refresh of every source, the switch): the
// old playlist is dropped, and the store keeps the new address with its own channels.
TEST_F(DataSourceManagementViewModelTest, APlaylistOfAFormerAddressIsDropped)
{
    auto model = makeModel();
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    // Each entry starts a download from the old address in a different way. The first two go to
    // the service directly; the third goes through the model and needs a source that is switched
    // off, because asking for the value a source already has downloads nothing.
    const struct
    {
        const char* way;
        std::function<QCoro::Task<void>(const std::shared_ptr<IPTVDataSource>&)> refresh;
        bool disabledFirst;
    } ways[] = {
        {"refresh", [&](const auto& source) { return service->refreshDataSource(source); }, false},
        {"refresh all", [&](const auto&) { return service->refreshAllDataSources(); }, false},
        {"switched on", [&](const auto& source) { return model->toggleSource(source, true); }, true},
    };
    int round = 0;
    for (const auto& [way, refresh, disabledFirst] : ways) {
        SCOPED_TRACE(way);
        // Sources of earlier rounds stay in the store, so every round takes a name and two paths
        // of its own: round 2 uses "News 2", "/news2.m3u" and "/moved2.m3u".
        const QString name = QStringLiteral("News %1").arg(++round);
        const QByteArray before = "/news" + QByteArray::number(round) + ".m3u";
        const QByteArray after = "/moved" + QByteArray::number(round) + ".m3u";
        ASSERT_NO_FATAL_FAILURE(addSource(name, before, {"Old A", "Old B"}));
        ASSERT_TRUE(test::finish(model->loadDataSources()));
        const auto source = named(*model, name);
        if (disabledFirst) {
            ASSERT_TRUE(test::finish(model->toggleSource(source, false)));
            model->dismissAlert();
        }
        HeldAnswer old(Response::make(200, playlistOf({"Old A", "Old B", "Old C"}), "audio/x-mpegurl"));
        server.on("GET", before, old.handler());
        HeldAnswer moved(Response::make(200, playlistOf({"New X", "New Y"}), "audio/x-mpegurl"));
        server.on("GET", after, moved.handler());
        server.clearRequests();

        model->startEditing(source);
        const auto editing = test::start(model->updateSource(name, address(after)));
        // Started while the edit still waits for its playlist. The source keeps its old address
        // until then, so this download goes to the old path.
        const auto refreshing = test::start(refresh(source));
        // Both paths are looked for by name. A plain count would mislead, because "refresh all"
        // also asks for the sources left by earlier rounds.
        ASSERT_TRUE(waitUntil(
            [&] { return !server.requestsTo(before).isEmpty() && !server.requestsTo(after).isEmpty(); }));
        // The new address answers first, so the edit is complete and saved before the old playlist
        // arrives. The opposite order would not make that playlist stale.
        moved.release();
        ASSERT_TRUE(waitUntil([&] { return *editing; }));
        EXPECT_EQ(takeAlert(*model), Shown("Saved", "Source " + name + " has been updated"));
        old.release();
        ASSERT_TRUE(waitUntil([&] { return *refreshing; }));
        EXPECT_TRUE(logs.contains("Dropped the playlist of a former address of data source: " + name));

        EXPECT_EQ(source->url, address(after));
        EXPECT_EQ(sorted(names(source->allChannels())), QStringList({"New X", "New Y"}));
        // In the third round this shows that dropping the playlist does not undo the switch: the
        // source ends enabled, with the channels of its new address.
        EXPECT_TRUE(source->isEnabled);
        const auto reopened = DataManager::open(path());
        ASSERT_TRUE(reopened);
        IPTVManager again(reopened->context());
        const auto stored = std::find_if(again.dataSources().begin(), again.dataSources().end(),
                                         [&](const auto& each) { return each->name == name; });
        // Stops the test here if the source is missing, since the lines below dereference the
        // iterator.
        ASSERT_NE(stored, again.dataSources().end());
        EXPECT_EQ((*stored)->url, address(after));
        EXPECT_EQ(sorted(names((*stored)->allChannels())), QStringList({"New X", "New Y"}));
        EXPECT_TRUE((*stored)->isEnabled);
        // Clears an alert the round's last task may have left, as the switch reports through the
        // model, so the next round takes its own.
        model->dismissAlert();
    }
}

// A refresh whose playlist an edit made stale is not told as an update: the store holds
// the edit's address and channels, not what the refresh read.
TEST_F(DataSourceManagementViewModelTest, ARefreshOvertakenByAnEditSaysItsChannelsWereNotKept)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A", "B"}));
    auto model = makeModel();
    const auto news = named(*model, "News");
    HeldAnswer old(Response::make(200, playlistOf({"A", "B", "C"}), "audio/x-mpegurl"));
    server.on("GET", "/news.m3u", old.handler());
    const QString moved = serve("/moved.m3u", playlistOf({"X", "Y"}));
    server.clearRequests();

    const auto refreshing = test::start(model->refreshSource(news));
    ASSERT_TRUE(server.waitForRequests(1));
    model->startEditing(news);
    ASSERT_TRUE(test::finish(model->updateSource("News", moved)));
    // Taken while the refresh is still held, so the alert read after the release can only come
    // from the refresh.
    EXPECT_EQ(takeAlert(*model), Shown("Saved", "Source News has been updated"));
    old.release();
    ASSERT_TRUE(waitUntil([&] { return *refreshing; }));
    EXPECT_EQ(takeAlert(*model),
              Shown("Refresh", "The address of source News changed during the refresh: the channels it read "
                               "were not kept"));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(stored("url", "News").toString(), moved);
    // Two channels are the edit's X and Y; three would mean that the refresh had stored its A, B
    // and C over them.
    EXPECT_EQ(storedChannelsOf("News"), 2);
}

// A source deleted while a change of it downloads: the delete's alert is the last word, and
// the change adds no "does not exist" after it.
TEST_F(DataSourceManagementViewModelTest, AChangeOfASourceDeletedMeanwhileEndsQuietly)
{
    // The changes are kept as functions, so one body can start each of them, hold it at its
    // download and delete the source under it. The path says which address to hold: the edit
    // downloads from the new one, the other two from the source's own.
    const struct
    {
        const char* what;
        const char* path; // the address the change downloads
        std::function<QCoro::Task<void>(DataSourceManagementViewModel&,
                                        const std::shared_ptr<IPTVDataSource>&)>
            change;
    } changes[] = {
        {"refresh", "/news.m3u", [](auto& model, const auto& source) { return model.refreshSource(source); }},
        {"new address", "/moved.m3u",
         [this](auto& model, const auto& source) {
             // updateSource() takes no source: it works on the one startEditing() chose, so the
             // order of these two calls matters.
             model.startEditing(source);
             return model.updateSource(source->name, address("/moved.m3u"));
         }},
        {"switched on", "/news.m3u",
         [](auto& model, const auto& source) { return model.toggleSource(source, true); }},
    };
    auto model = makeModel();
    for (const auto& [what, path, change] : changes) {
        SCOPED_TRACE(what);
        // Added anew in each round, because the round before ended by deleting it.
        ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A"}));
        ASSERT_TRUE(test::finish(model->loadDataSources()));
        const auto news = named(*model, "News");
        // QByteArrayView compares the characters; comparing the two pointers would not be
        // reliable.
        if (QByteArrayView(what) == "switched on") {
            ASSERT_TRUE(test::finish(model->toggleSource(news, false)));
            model->dismissAlert();
        }
        HeldAnswer held(Response::make(200, playlistOf({"A", "B"}), "audio/x-mpegurl"));
        server.on("GET", path, held.handler());
        server.clearRequests();

        const auto changing = test::start(change(*model, news));
        ASSERT_TRUE(server.waitForRequests(1));
        model->confirmDelete(news);
        ASSERT_TRUE(test::finish(model->deleteConfirmedSource()));
        // The delete's alert is taken before the download is released. An alert showing after the
        // release would therefore have been added by the change itself.
        EXPECT_EQ(takeAlert(*model), Shown("Deleted", "Source News has been deleted"));
        held.release();
        ASSERT_TRUE(waitUntil([&] { return *changing; }));
        EXPECT_FALSE(model->showingAlert()) << model->alertMessage().toStdString();
        EXPECT_FALSE(model->isLoading());
        EXPECT_FALSE(model->isUpdating());
        EXPECT_FALSE(model->showingEditSheet());
        // The late playlist must not bring anything back: neither the source's row nor its
        // channels may be written again after the delete.
        EXPECT_EQ(probe().count("IPTVDataSource"), 0);
        EXPECT_EQ(probe().count("IPTVChannel"), 0);
    }
}

// Edit A, leave its sheet, open B's: A's success closes no sheet but its own.
TEST_F(DataSourceManagementViewModelTest, AnEditsSuccessClosesOnlyItsOwnSheet)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"B"}));
    auto model = makeModel();
    HeldAnswer moved(Response::make(200, playlistOf({"C", "D"}), "audio/x-mpegurl"));
    server.on("GET", "/moved.m3u", moved.handler());

    model->startEditing(named(*model, "Kids"));
    const auto editing = test::start(model->updateSource("Kids", address("/moved.m3u")));
    ASSERT_TRUE(server.waitForRequests(1));
    // Leaving the sheet does not stop the save: the download goes on, and its success is still
    // told and stored below, by which time the sheet belongs to News.
    model->cancelEditing();
    model->startEditing(named(*model, "News"));
    moved.release();
    ASSERT_TRUE(waitUntil([&] { return *editing; }));
    EXPECT_EQ(takeAlert(*model), Shown("Saved", "Source Kids has been updated"));
    EXPECT_TRUE(model->showingEditSheet());
    EXPECT_EQ(model->editingDataSource(), named(*model, "News"));
    EXPECT_EQ(stored("url", "Kids").toString(), address("/moved.m3u"));
}

TEST_F(DataSourceManagementViewModelTest, AnEnableThatFailsLeavesNothingForAnotherSaveToStore)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"B"}));
    auto model = makeModel();
    const auto kids = named(*model, "Kids");
    const auto news = named(*model, "News");
    ASSERT_TRUE(test::finish(model->toggleSource(kids, false)));
    model->dismissAlert();
    HeldAnswer down(Response::make(500, "broken"));
    server.on("GET", "/kids.m3u", down.handler());
    server.clearRequests();

    model->setSourceEnabled(kids->id, true);
    ASSERT_TRUE(server.waitForRequests(1));
    // The switch shows what was asked; the record keeps what is stored.
    const QModelIndex kidsRow = model->sourceModel()->index(model->sourceModel()->rowOf(kids->id));
    EXPECT_TRUE(kidsRow.data(DataSourceListModel::IsEnabledRole).toBool());
    EXPECT_FALSE(kids->isEnabled);
    // Another source switched off meanwhile is saved at once.
    ASSERT_TRUE(test::finish(model->toggleSource(news, false)));
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 0);
    // Saving News must not take along the enable that Kids is waiting for: the row still says 0
    // although the switch already shows on.
    EXPECT_EQ(stored("isEnabled", "Kids").toInt(), 0);
    model->dismissAlert();
    down.release();
    ASSERT_TRUE(test::waitUntil([&] { return !model->sourceModel()->isToggling(kids->id); }));
    EXPECT_EQ(model->alertTitle(), "Network error");
    EXPECT_EQ(model->alertMessage(), "The server answered 500: Internal server error");
    EXPECT_FALSE(kidsRow.data(DataSourceListModel::IsEnabledRole).toBool());

    const auto sources = reopened();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_FALSE(sources["Kids"].isEnabled);
    EXPECT_FALSE(sources["News"].isEnabled);
}

TEST_F(DataSourceManagementViewModelTest, DeletingTakesTheChannelsAndAFailureKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"A", "B"}));
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"C"}));
    auto model = makeModel();

    // A store that refuses: the question is gone, the source stays.
    ASSERT_TRUE(probe().execute(R"(CREATE TRIGGER "keep" BEFORE DELETE ON "IPTVDataSource" )"
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    model->confirmDelete(named(*model, "Kids"));
    EXPECT_TRUE(model->showingDeleteConfirmation());
    EXPECT_EQ(model->deleteName(), "Kids");
    ASSERT_TRUE(test::finish(model->deleteConfirmedSource()));
    EXPECT_FALSE(model->showingDeleteConfirmation());
    EXPECT_FALSE(model->dataSourceToDelete());
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(takeAlert(*model).first, "Database error");
    // The trigger refuses the source's row alone, yet the two channels must still be there as
    // well: a delete that fails may not leave a source stripped of its channels.
    EXPECT_EQ(probe().count("IPTVDataSource"), 2);
    EXPECT_EQ(storedChannelsOf("Kids"), 2);
    ASSERT_TRUE(probe().execute(R"(DROP TRIGGER "keep")"));

    model->confirmDelete(named(*model, "Kids"));
    ASSERT_TRUE(test::finish(model->deleteConfirmedSource()));
    EXPECT_EQ(takeAlert(*model), Shown("Deleted", "Source Kids has been deleted"));
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
    EXPECT_EQ(probe().count("IPTVChannel"), 1);
    EXPECT_EQ(test::IPTVStoreFixture::names(model->dataSources()), QStringList{"News"});

    // Cancelled, or with nothing chosen: nothing happens.
    model->confirmDelete(named(*model, "News"));
    model->cancelDelete();
    // With the choice cancelled there is no source to delete, and the call ends without an alert,
    // neither a success nor an error.
    ASSERT_TRUE(test::finish(model->deleteConfirmedSource()));
    EXPECT_FALSE(model->showingAlert());
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);
}

TEST_F(DataSourceManagementViewModelTest, AStoreThatRefusesAChangeKeepsWhatWasStored)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A"}));
    auto model = makeModel();
    const auto news = named(*model, "News");
    // The trigger aborts updates of source rows, so the store fails while the playlist server
    // stays up. Both a switch and a rename have to put the object back as it was.
    ASSERT_TRUE(probe().execute(R"(CREATE TRIGGER "keep" BEFORE UPDATE ON "IPTVDataSource" )"
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    ASSERT_TRUE(test::finish(model->toggleSource(news, false)));
    EXPECT_TRUE(news->isEnabled);
    EXPECT_EQ(takeAlert(*model).first, "Database error");

    model->startEditing(news);
    ASSERT_TRUE(test::finish(model->updateSource("Renamed", news->url)));
    EXPECT_EQ(news->name, "News");
    EXPECT_TRUE(model->showingEditSheet());
    EXPECT_EQ(takeAlert(*model).first, "Database error");
    model->cancelEditing();

    // Nothing of the refused changes is left to be written by a later save.
    ASSERT_TRUE(probe().execute(R"(DROP TRIGGER "keep")"));
    // The refresh is a change that saves. Had the refused flag stayed behind on the object, this
    // save would now write it.
    ASSERT_TRUE(test::finish(model->refreshSource(news)));
    EXPECT_EQ(stored("isEnabled", "News").toInt(), 1);
    EXPECT_EQ(probe().count("IPTVDataSource"), 1);

    // A source deleted meanwhile is not written again.
    ASSERT_TRUE(test::runTask(service->deleteDataSource(news)).value);
    // The test still holds the object of a source whose row is gone. Saving it must fail with
    // dataSourceNotFound and not insert the row again. The service is called directly, as it hands
    // back the error itself where the model would show an alert.
    const auto gone = test::runTask(service->updateDataSource(news));
    ASSERT_TRUE(gone.finished);
    ASSERT_TRUE(gone.errorAs<IPTVServiceError>());
    EXPECT_EQ(*gone.errorAs<IPTVServiceError>(), IPTVServiceError::dataSourceNotFound());
    EXPECT_EQ(probe().count("IPTVDataSource"), 0);
}

TEST_F(DataSourceManagementViewModelTest, RefreshFailuresBecomeAlerts)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A"}));
    auto model = makeModel();
    // A playlist that cannot be downloaded is told as the download's failure, the HTTP status
    // in words; one that downloads but is none is a parse error.
    const struct
    {
        Response answer;
        Shown alert;
        QString line; // of the refresh of every source
    } failures[] = {
        {Response::make(404, "gone"),
         {"Network error", "The server answered 404: Not found"},
         "News: Network error: The server answered 404: Not found"},
        {Response::make(500, "broken"),
         {"Network error", "The server answered 500: Internal server error"},
         "News: Network error: The server answered 500: Internal server error"},
        {Response::dropped(),
         {"Network error", "The network connection was lost"},
         "News: Network error: The network connection was lost"},
        {Response::make(200, "<html>not a playlist</html>"),
         {"Parse error", "The playlist is malformed: Not a valid M3U playlist"},
         "News: Parse error: Not a valid M3U playlist"},
    };
    // Each failure is met twice: once through the model, which shows an alert, and once through
    // the service's refresh of every source, whose message ends in a line that starts with the
    // source's name.
    for (const auto& [answer, alert, line] : failures) {
        server.on("GET", "/news.m3u", answer);
        ASSERT_TRUE(test::finish(model->refreshSource(named(*model, "News"))));
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(takeAlert(*model), alert) << line.toStdString();
        // The one channel stored at the start outlives every failed refresh, so a broken answer
        // does not empty the source.
        EXPECT_EQ(storedChannelsOf("News"), 1) << line.toStdString();
        const auto all = test::runTask(service->refreshAllDataSources());
        ASSERT_TRUE(all.errorAs<IPTVServiceError>());
        EXPECT_EQ(all.errorAs<IPTVServiceError>()->message().split('\n').last(), line);
    }

    // In the viewer's language.
    test::LanguageScope chinese(UiLanguage::Language::Chinese);
    server.on("GET", "/news.m3u", Response::make(404, "gone"));
    ASSERT_TRUE(test::finish(model->refreshSource(named(*model, "News"))));
    EXPECT_EQ(takeAlert(*model), Shown("网络错误", "服务器回答 404：找不到该地址"));
}

TEST_F(DataSourceManagementViewModelTest, EditChecksInOrder)
{
    ASSERT_NO_FATAL_FAILURE(addSource("News", "/news.m3u", {"A"}));
    ASSERT_NO_FATAL_FAILURE(addSource("Kids", "/kids.m3u", {"B"}));
    auto model = makeModel();
    const QString news = address("/news.m3u");
    const QString kids = address("/kids.m3u");
    // The rows follow the order of the checks: with both fields blank the name is reported first,
    // then the missing address, its form, and last the duplicate. An empty problem means accepted.
    // Addresses are compared exactly once trimmed: spaces around a known one still make a
    // duplicate, while other capitals or an added slash make it a different address.
    const struct
    {
        QString name;
        QString url;
        QString problem;
    } unedited[] = {
        {"  ", "", "A name for the source"},
        {"Mine", " \n", "Enter the M3U playlist URL"},
        {"Mine", "127.0.0.1/list.m3u", "Enter a valid URL"},
        {"Mine", " " + news + " ", "A source with this URL already exists"},
        {"Mine", news.toUpper().replace("HTTP://", "http://"), ""},
        {"Mine", news + "/", ""},
    };
    for (const auto& [name, url, problem] : unedited)
        EXPECT_EQ(model->validateSource(name, url), problem) << url.toStdString();

    // The source being edited may keep its own address, not another's.
    model->startEditing(named(*model, "News"));
    EXPECT_EQ(model->validateSource("News", news), "");
    EXPECT_EQ(model->validateSource("News", kids), "A source with this URL already exists");
}

TEST(DataSourceStatsTest, CategoriesAreTheStoredOnesDistinctAndInCodePointOrder)
{
    // Each channel is a pair of category and group title, and only the category counts: two
    // channels with just a group title give an empty list. In the third case capitals come before
    // small letters and Chinese characters last: N is 78, Z is 90, n is 110, and 体 lies far above
    // them.
    const struct
    {
        QList<std::pair<std::optional<QString>, std::optional<QString>>> channels;
        QStringList categories;
    } cases[] = {
        {{{"News", {}}, {"News", {}}, {"Kids", {}}}, {"Kids", "News"}},
        {{{{}, "Sport"}, {{}, "Music"}}, {}},
        {{{"news", {}}, {"News", {}}, {"体育", {}}, {"Zoo", "Z"}}, {"News", "Zoo", "news", "体育"}},
        {{}, {}},
    };
    for (const auto& [channels, categories] : cases) {
        auto source = std::make_shared<IPTVDataSource>("Mine", "http://127.0.0.1/list.m3u");
        for (const auto& [category, group] : channels) {
            auto channel = std::make_shared<IPTVChannel>("C", "http://127.0.0.1/live/c");
            channel->category = category;
            channel->groupTitle = group;
            // This links the channel to the source. The count below is read from the source, so it
            // shows that every channel made here has arrived there.
            channel->setDataSource(source);
        }
        const auto stats = DataSourceManagementViewModel::getDataSourceStats(*source);
        EXPECT_EQ(stats.categories, categories);
        EXPECT_EQ(stats.channelCount, channels.size());
        EXPECT_EQ(stats.name, "Mine");
        EXPECT_TRUE(stats.isEnabled);
    }
}

} // namespace
