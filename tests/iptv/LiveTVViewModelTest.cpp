// The live-TV page's model over a service whose answers and waits the test decides, and
// over the real service with a store file and a playlist on a local server.

#include "FakeIPTVService.h"
#include "IPTVStoreFixture.h"

#include "core/platform/Log.h"
#include "core/platform/NotificationCenter.h"
#include "iptv/IPTVService.h"
#include "iptv/LiveTVNavigationHelper.h"
#include "iptv/LiveTVViewModel.h"
#include "support/FixtureHttpServer.h"
#include "support/StartTask.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

using namespace orvane;
using test::channel;
using test::FakeIPTVService;
using test::Gate;
using test::waitUntil;

namespace {

// Keeps the list's order and any repeats, so comparing two results checks the sorting as well as
// which channels are there.
QStringList namesOf(const IPTVServiceProtocol::Channels& channels)
{
    QStringList names;
    for (const auto& one : channels)
        names.append(one->name);
    return names;
}

// Each test gets its own fake service, log capture and record of launched channels. The test and
// the model share the service object, so what a test changes in it after the model is built shows
// up at the model's next read.
class LiveTVViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "Kids News" sits in Kids but carries the other category's name, so a search for "news"
        // can hit a channel by its name as well as by its category.
        service->channels = {channel("BBC One", "News"), channel("CNN", "News"), channel("Cartoon", "Kids"),
                             channel("Kids News", "Kids")};
        // In the service's order, which the chips keep.
        service->categories = {"Kids", "News"};
        // Two sources, both enabled, and no last update. The total above zero is what lets the
        // model offer a refresh.
        service->stats = {2, 2, std::nullopt};
    }

    // A model whose first load has finished.
    std::unique_ptr<LiveTVViewModel> loadedModel()
    {
        // The launcher looks at playFailure when it is called, not when the model is built, so a
        // test can set it later. It throws before the append, so a failed launch leaves no entry
        // in played.
        auto model =
            std::make_unique<LiveTVViewModel>(service, [this](const std::shared_ptr<IPTVChannel>& one) {
                if (playFailure)
                    playFailure();
                played.append(one->name);
            });
        // The model counts as reading from its construction on, although the read itself starts
        // later, from the event loop that waitUntil runs. These are EXPECTs because a gtest ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(model->isReading());
        EXPECT_TRUE(waitUntil([&] { return !model->isReading(); }));
        return model;
    }

    std::shared_ptr<FakeIPTVService> service = std::make_shared<FakeIPTVService>();
    QStringList played;
    // Empty means that the launch succeeds.
    std::function<void()> playFailure;
    log::CaptureSink logs;
};

TEST_F(LiveTVViewModelTest, StartsWithTheAllChipAndLoadsOnceShown)
{
    auto model = std::make_unique<LiveTVViewModel>(service);
    EXPECT_EQ(model->categoryTitles(), QStringList{LiveTVViewModel::allText()});
    EXPECT_EQ(model->selectedCategoryIndex(), 0);
    EXPECT_TRUE(model->filteredChannels().isEmpty());
    // Nothing is read while the page that made it is still being built.
    EXPECT_EQ(service->reads, 0);
    // Waiting turns the event loop, and that lets the first read start.
    ASSERT_TRUE(waitUntil([&] { return !model->isReading(); }));
    EXPECT_EQ(model->filteredChannels().size(), 4);
    EXPECT_EQ(model->categoryTitles(), (QStringList{LiveTVViewModel::allText(), "Kids", "News"}));
    EXPECT_TRUE(logs.contains("Load channels - 4 channels loaded"));
}

TEST_F(LiveTVViewModelTest, CategoryAndSearchNarrowTogether)
{
    auto model = loadedModel();
    struct Case
    {
        std::optional<QString> category;
        QString search;
        QStringList expected;
    };
    // A search ignores case and looks at the category too: "news" over all channels finds "BBC
    // One" and "CNN" through their category and "Kids News" through its name. A trailing blank
    // counts, so "bbc " matches "BBC One" while "cnn " matches nothing.
    const Case cases[] = {
        {"News", "", {"BBC One", "CNN"}},
        {"News", "c", {"BBC One", "CNN"}},
        {"News", "cnn", {"CNN"}},
        {"Kids", "news", {"Kids News"}},
        {std::nullopt, "news", {"BBC One", "CNN", "Kids News"}},
        // Blanks alone are no search; a trailing blank takes part in the match.
        {std::nullopt, "   ", {"BBC One", "CNN", "Cartoon", "Kids News"}},
        {std::nullopt, "bbc ", {"BBC One"}},
        {std::nullopt, "cnn ", {}},
        {"Kids", "", {"Cartoon", "Kids News"}},
    };
    // One model goes through all the cases, so each starts from the category and search the case
    // before it left behind.
    for (const Case& each : cases) {
        model->selectCategory(each.category);
        model->setSearchText(each.search);
        EXPECT_EQ(namesOf(model->filteredChannels()), each.expected)
            << each.category.value_or("(all)").toStdString() << " / '" << each.search.toStdString() << "'";
        EXPECT_EQ(model->hasFilteredChannels(), !each.expected.isEmpty());
    }
    // Only the search goes. Kids, selected by the last case, stays and still narrows the list to
    // two channels.
    model->clearSearch();
    EXPECT_EQ(namesOf(model->filteredChannels()), (QStringList{"Cartoon", "Kids News"}));
}

TEST_F(LiveTVViewModelTest, TypingAndBackspacingKeepThePlainFiltersResult)
{
    // Narrowing the last result and answering a query typed back to must give what a plain
    // filter over every channel gives, in the list's order, in any category.
    service->channels = {
        channel("BBC One", "News"), channel("bbc two", "News"),   channel("Bloomberg", "News"),
        channel("Kabel 1", "Film"), channel("ab", "cd"),          channel("CBBC", "Kids"),
        channel("Cbeebies"),        channel("BBC Three", "Film"), channel("xbb", "c")};
    service->categories = {"News", "Film", "Kids", "cd", "c"};
    auto model = loadedModel();
    // The yardstick: it filters the service's full list afresh on every call and keeps no state,
    // so nothing from an earlier step can colour it. A search of blanks alone filters nothing, as
    // in the model.
    const auto plain = [&](const std::optional<QString>& category, const QString& search) {
        QStringList names;
        for (const auto& one : service->channels) {
            if (category && one->effectiveCategory() != *category)
                continue;
            if (!search.trimmed().isEmpty() && !one->matches(search))
                continue;
            names.append(one->name);
        }
        return names;
    };
    struct Step
    {
        std::optional<QString> category;
        QString search;
    };
    // The steps lengthen a search, shorten it, change its case and switch category with the text
    // kept. "bc" to "bbc" to "xbbc" grows at the front, so a result may be narrowed whenever the
    // new text contains the old one, not only when it starts with it. "Gone" is a category no
    // channel has and must give an empty list.
    const Step walk[] = {
        {std::nullopt, "b"}, {std::nullopt, "bb"}, {std::nullopt, "bbc"},  {std::nullopt, "bb"},
        {std::nullopt, "b"}, {std::nullopt, ""},   {std::nullopt, "B"},    {std::nullopt, "BBC "},
        {"News", "BBC "},    {"News", "bb"},       {"Film", "bb"},         {"Film", "bbc t"},
        {"Film", "bb"},      {std::nullopt, "bc"}, {std::nullopt, "bbc"},  {std::nullopt, "xbbc"},
        {"Kids", "cbbc"},    {"Kids", "c"},        {"Gone", "c"},          {std::nullopt, "  "},
        {std::nullopt, "e"}, {std::nullopt, "ee"}, {std::nullopt, "beeb"}, {std::nullopt, "eb"},
    };
    for (const Step& step : walk) {
        model->selectCategory(step.category);
        model->setSearchText(step.search);
        EXPECT_EQ(namesOf(model->filteredChannels()), plain(step.category, step.search))
            << step.category.value_or("(all)").toStdString() << " / '" << step.search.toStdString() << "'";
    }
    // A reload replaces what earlier searches found.
    service->channels = {channel("Bob"), channel("Abba")};
    // Changing the service's list does not reach the model by itself; the reload does.
    ASSERT_TRUE(test::finish(model->loadData()));
    // The walk already searched for "b" over the old channels. An answer kept from then would
    // bring back "BBC One" and the others instead of these two.
    model->setSearchText("b");
    EXPECT_EQ(namesOf(model->filteredChannels()), (QStringList{"Bob", "Abba"}));
    // "Bob" has two b's but not side by side, so narrowing from "b" to "bb" must drop it.
    model->setSearchText("bb");
    EXPECT_EQ(namesOf(model->filteredChannels()), QStringList{"Abba"});
}

TEST_F(LiveTVViewModelTest, APlaylistCategoryNamedLikeTheAllChipIsACategoryOfItsOwn)
{
    const QString all = LiveTVViewModel::allText();
    // The category's name equals the text of the first chip, so a selection known by its title
    // alone could not tell the two apart.
    service->channels.append(channel("Odd", all));
    service->categories.append(all);
    auto model = loadedModel();
    EXPECT_EQ(model->categoryTitles().count(all), 2);
    // The titles are now All, Kids, News, All. The playlist's category was appended last, so the
    // last match is index 3 and the chip for everything stays at 0.
    const int second = int(model->categoryTitles().lastIndexOf(all));
    model->selectCategoryAt(second);
    EXPECT_EQ(namesOf(model->filteredChannels()), QStringList{"Odd"});
    EXPECT_EQ(model->selectedCategoryIndex(), second);
    model->selectCategoryAt(0);
    // The four channels of the fixture and "Odd".
    EXPECT_EQ(model->filteredChannels().size(), 5);
}

TEST_F(LiveTVViewModelTest, ASelectionGoneAfterAReloadFallsBackToAll)
{
    auto model = loadedModel();
    // The reload below takes away both the Kids category and its channels. If the selection stayed
    // on it, the list would be empty with no chip to show why.
    model->selectCategory(QString("Kids"));
    model->setSearchText("n");
    service->channels = {channel("BBC One", "News"), channel("CNN", "News")};
    service->categories = {"News"};
    ASSERT_TRUE(test::finish(model->loadData()));
    EXPECT_EQ(model->selectedCategoryIndex(), 0);
    // Both remaining channels contain the "n" still being searched for, so the whole new list
    // shows.
    EXPECT_EQ(namesOf(model->filteredChannels()), (QStringList{"BBC One", "CNN"}));
}

TEST_F(LiveTVViewModelTest, TwoRefreshesBackToBackEndWithTheSecondOnesAlertOnly)
{
    auto model = loadedModel();
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    // The gates are handed out in the order of the calls, so the test can let the second refresh
    // answer before the first.
    service->refreshGates = {first, second};
    const auto firstDone = test::start(model->refreshDataSources());
    const auto secondDone = test::start(model->refreshDataSources());
    EXPECT_TRUE(model->isLoading());
    // While something loads, the footer shows the status message in place of the channel count.
    EXPECT_EQ(model->channelCountText(), model->statusMessage());
    // The service still has two sources; it is the running load that blocks another refresh from
    // the page.
    EXPECT_FALSE(model->canRefresh());

    // The first, cancelled, answers last and changes nothing.
    second->open();
    ASSERT_TRUE(waitUntil([&] { return *secondDone; }));
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(model->showingAlert());
    EXPECT_EQ(model->alertInfo()->severity, IPTVErrorHandler::AlertSeverity::success);
    // With the second refresh's alert put away, an alert seen at the end could only come from the
    // first.
    model->dismissAlert();
    // Set once the second refresh is over, so only the first can meet it. A failure is the
    // strictest check: it must raise no alert and write no log line, although a failed refresh
    // normally does both.
    service->refreshFailure = [] { throw IPTVServiceError::networkError("down"); };
    first->open();
    ASSERT_TRUE(waitUntil([&] { return *firstDone; }));
    EXPECT_FALSE(model->showingAlert());
    EXPECT_FALSE(logs.contains("Refresh data sources"));
}

TEST_F(LiveTVViewModelTest, AFailedRefreshIsLoggedAndShown)
{
    auto model = loadedModel();
    service->refreshFailure = [] { throw IPTVServiceError::networkError("down"); };
    // The call itself finishes normally: the model catches the service's error and turns it into
    // an alert and a log line, and the loading flag is cleared on this path too.
    ASSERT_TRUE(test::finish(model->refreshDataSources()));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->alertTitle(), "Network error");
    EXPECT_TRUE(logs.contains("Refresh data sources"));
}

TEST_F(LiveTVViewModelTest, AnAddOverlappingARefreshAndABackgroundRefreshMeanwhile)
{
    auto model = loadedModel();
    auto refreshGate = std::make_shared<Gate>();
    auto addGate = std::make_shared<Gate>();
    service->refreshGates = {refreshGate};
    service->addGates = {addGate};
    // The sheet is opened first so that its closing after the add can be seen.
    model->showAddDataSource();
    const auto refreshDone = test::start(model->refreshDataSources());
    const auto addDone = test::start(model->addDataSource("Mine", "http://127.0.0.1/list.m3u"));
    // Both operations are running, and the message is that of the one started last.
    EXPECT_EQ(model->statusMessage(), "Adding source...");

    // Nothing runs in the background while a refresh or an add does.
    ASSERT_TRUE(test::finish(model->performBackgroundRefresh()));
    EXPECT_EQ(service->backgroundRefreshes, 0);

    addGate->open();
    ASSERT_TRUE(waitUntil([&] { return *addDone; }));
    // Each clears the flag on its own: the add's end shows the counts again.
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->showingAddDataSource());
    EXPECT_EQ(model->alertMessage(), "Source Mine added");
    EXPECT_EQ(service->added, QStringList{"Mine|http://127.0.0.1/list.m3u"});
    // The refresh ends after the add has already cleared the flag, and must leave it cleared.
    refreshGate->open();
    ASSERT_TRUE(waitUntil([&] { return *refreshDone; }));
    EXPECT_FALSE(model->isLoading());

    // The same call goes through now that neither operation is running, so the earlier refusal
    // came from the overlap alone.
    ASSERT_TRUE(test::finish(model->performBackgroundRefresh()));
    EXPECT_EQ(service->backgroundRefreshes, 1);
}

TEST_F(LiveTVViewModelTest, AddingWithABlankFieldOrAFailureShowsWhy)
{
    auto model = loadedModel();
    // The name is blank and the address is fine, yet the alert is the one for an invalid URL. The
    // check comes before the service is called, so nothing is added and the loading flag does not
    // stay set.
    ASSERT_TRUE(test::finish(model->addDataSource("  ", "http://127.0.0.1/list.m3u")));
    EXPECT_EQ(model->alertTitle(), "Invalid URL");
    EXPECT_TRUE(service->added.isEmpty());
    EXPECT_FALSE(model->isLoading());

    model->showAddDataSource();
    service->addFailure = [] { throw IPTVServiceError::duplicateDataSource(); };
    ASSERT_TRUE(test::finish(model->addDataSource("Mine", "http://127.0.0.1/list.m3u")));
    EXPECT_EQ(model->alertTitle(), "The source already exists");
    // After a failure the sheet stays open, while a successful add closes it.
    EXPECT_TRUE(model->showingAddDataSource());
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(logs.contains("Add data source"));
}

TEST_F(LiveTVViewModelTest, OnlyChannelsWithAnHttpAddressReachTheLauncher)
{
    auto model = loadedModel();
    struct Case
    {
        QString url;
        bool plays;
    };
    const Case cases[] = {{"", false},
                          {"ftp://127.0.0.1/a.ts", false},
                          {"HTTP://127.0.0.1/a", false},
                          {"rtmp://127.0.0.1/live", false},
                          {"https://127.0.0.1/a.m3u8", true}};
    for (const Case& each : cases) {
        // The model and the list of played channels are shared by all cases, so both are reset, or
        // the alert of one refused address would count for the next.
        played.clear();
        model->dismissAlert();
        auto one = channel("X");
        one->streamUrl = each.url;
        model->playChannel(one);
        EXPECT_EQ(!played.isEmpty(), each.plays) << each.url.toStdString();
        EXPECT_EQ(model->showingAlert(), !each.plays) << each.url.toStdString();
    }

    // The address is accepted this time and the launcher itself fails. The error is not one of the
    // service's own, so the alert falls back to the general title, and the log names the channel.
    playFailure = [] { throw std::runtime_error("no player"); };
    model->dismissAlert();
    model->playChannel(channel("Y"));
    EXPECT_TRUE(model->showingAlert());
    EXPECT_EQ(model->alertTitle(), "Unknown error");
    EXPECT_TRUE(logs.contains("Play channel [Y]"));
}

TEST_F(LiveTVViewModelTest, FooterTextsInAFixedLocale)
{
    // The default locale decides the format of the time, so it is fixed before the model is built.
    // It holds for the whole process and is therefore set back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto model = loadedModel();
    struct Case
    {
        IPTVDataSourceStats stats;
        QString search;
        QString count;
        QString sources;
        bool hasUpdate;
    };
    // Given in the system's time zone, so the local clock reads 12:05 PM wherever the test runs.
    const QDateTime noon(QDate(2026, 12, 16), QTime(12, 5), QTimeZone::systemTimeZone());
    // The stats are total, enabled and last update. With all sources enabled only the total is
    // shown; with 2 of 3 enabled both numbers are. The channel count comes from the loaded list,
    // so it stays at 4 even when there are no sources.
    const Case cases[] = {
        {{0, 0, std::nullopt}, "", "4 channels", "No sources", false},
        {{3, 3, noon}, "", "4 channels", "Sources: 3", true},
        {{3, 2, noon}, "cnn", "Showing 1 of 4 channels", "Sources enabled: 2 of 3", true},
    };
    for (const Case& each : cases) {
        service->stats = each.stats;
        // Reads only the source figures again; the channels stay those of the first load.
        ASSERT_TRUE(test::finish(model->loadDataSourceInfo()));
        model->setSearchText(each.search);
        EXPECT_EQ(model->channelCountText(), each.count);
        EXPECT_EQ(model->dataSourceText(), each.sources);
        EXPECT_EQ(model->lastUpdateText(), each.hasUpdate ? QString("Last updated: 12:05 PM") : QString());
        // Of the three cases only the first, with no sources, forbids a refresh.
        EXPECT_EQ(model->canRefresh(), each.stats.total > 0);
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(LiveTVViewModelTest, AnEmptyStoreShowsTheEmptyState)
{
    service->channels.clear();
    service->categories.clear();
    service->stats = {};
    auto model = loadedModel();
    EXPECT_TRUE(model->showsEmptyState());
    EXPECT_EQ(model->channelCountText(), "0 channels");
    EXPECT_FALSE(model->canRefresh());
}

TEST_F(LiveTVViewModelTest, TheSheetAnnouncementsReachOnlyALiveModel)
{
    auto model = loadedModel();
    // Both announcements are posted before either flag is checked, so opening one sheet must not
    // close the other.
    NotificationCenter::defaultCenter().post(LiveTVNavigationHelper::showAddDataSourceNotification);
    NotificationCenter::defaultCenter().post(LiveTVNavigationHelper::showManageDataSourcesNotification);
    EXPECT_TRUE(
        waitUntil([&] { return model->showingAddDataSource() && model->showingManageDataSources(); }));
    // No check follows on purpose: a handler that outlived the model would run on a destroyed
    // object here. Processing the events gives a queued delivery the chance to happen before the
    // test ends.
    model.reset();
    NotificationCenter::defaultCenter().post(LiveTVNavigationHelper::showAddDataSourceNotification);
    QCoreApplication::processEvents();
}

// Takes the store file and the manager over it from the shared fixture, so what one service writes
// can be read back by another.
class LiveTVOverRealServiceTest : public test::IPTVStoreFixture
{};

TEST_F(LiveTVOverRealServiceTest, ReadsWhatAnAddedPlaylistStored)
{
    test::FixtureHttpServer server;
    server.on("GET", "/live.m3u",
              test::FixtureHttpServer::Response::make(
                  200,
                  "#EXTM3U\n#EXTINF:-1 group-title=\"News\",Zeta\nhttp://127.0.0.1/z\n"
                  "#EXTINF:-1 group-title=\"Kids\",Alpha\nhttp://127.0.0.1/a\n",
                  "audio/x-mpegurl"));
    auto service = std::make_shared<IPTVService>(*manager);
    LiveTVViewModel model(service, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_TRUE(waitUntil([&] { return !model.isReading(); }));
    EXPECT_TRUE(model.showsEmptyState());
    // The whole path in one call: the model asks the service, which downloads the playlist from
    // the local server and stores it, and the model's lists are fresh by the time the call
    // finishes.
    ASSERT_TRUE(test::finish(model.addDataSource("Local", server.url("/live.m3u").toString())));
    EXPECT_EQ(model.alertInfo()->severity, IPTVErrorHandler::AlertSeverity::success);
    // The playlist names Zeta first; the channels come back in name order.
    EXPECT_EQ(namesOf(model.filteredChannels()), (QStringList{"Alpha", "Zeta"}));
    EXPECT_EQ(model.categoryTitles(), (QStringList{LiveTVViewModel::allText(), "Kids", "News"}));
    EXPECT_EQ(model.dataSourceCount(), 1);
    EXPECT_TRUE(model.lastUpdateDate().has_value());

    // The next start: the facade has loaded nothing, so the lists come from the thread pool.
    IPTVManager fresh(store->context(), QLocale(QLocale::English, QLocale::UnitedStates));
    auto offThread = std::make_shared<IPTVService>(fresh);
    // Must name the same store file the first service wrote to, since the lists are read from
    // there.
    offThread->readOffThreadFrom(path());
    LiveTVViewModel again(offThread, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_TRUE(waitUntil([&] { return !again.isReading(); }));
    // Checked after the lists have arrived: still not loaded, so reading them did not make the
    // manager load on the side.
    EXPECT_FALSE(fresh.isLoaded());
    EXPECT_EQ(namesOf(again.filteredChannels()), (QStringList{"Alpha", "Zeta"}));
    EXPECT_EQ(again.categoryTitles(), model.categoryTitles());
    EXPECT_EQ(again.dataSourceCount(), 1);
}

TEST_F(LiveTVOverRealServiceTest, ChipsKeepTheServicesOrderOfCategories)
{
    // By code point "（HK）" (U+FF08) comes before "📺 Live" (U+1F4FA); by UTF-16 unit the
    // emoji's leading surrogate (U+D83D) would come first.
    test::FixtureHttpServer server;
    server.on(
        "GET", "/groups.m3u",
        test::FixtureHttpServer::Response::make(200,
                                                "#EXTM3U\n"
                                                "#EXTINF:-1 group-title=\"📺 Live\",One\nhttp://127.0.0.1/1\n"
                                                "#EXTINF:-1 group-title=\"（HK）\",Two\nhttp://127.0.0.1/2\n"
                                                "#EXTINF:-1 group-title=\"News\",Three\nhttp://127.0.0.1/3\n"
                                                "#EXTINF:-1 group-title=\"Ärzte\",Four\nhttp://127.0.0.1/4\n",
                                                "audio/x-mpegurl"));
    auto service = std::make_shared<IPTVService>(*manager);
    LiveTVViewModel model(service, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_TRUE(waitUntil([&] { return !model.isReading(); }));
    ASSERT_TRUE(test::finish(model.addDataSource("Groups", server.url("/groups.m3u").toString())));
    // In code point order: N is U+004E, Ä is U+00C4, then U+FF08 and U+1F4FA. A sort by the
    // locale's rules would put "Ärzte" before "News".
    const QStringList expected{"News", "Ärzte", "（HK）", "📺 Live"};
    // The manager's order is settled first, so a failure further down points to the model having
    // sorted again.
    ASSERT_EQ(manager->allCategories(), expected);
    EXPECT_EQ(model.storedCategories(), expected);
    EXPECT_EQ(model.categoryTitles(), QStringList{LiveTVViewModel::allText()} + expected);
    // The chip for everything takes index 0, so the fourth category, "📺 Live", is at 4.
    model.selectCategoryAt(4);
    EXPECT_EQ(namesOf(model.filteredChannels()), QStringList{"One"});
}

// A refresh of every source where one fails, or one is deleted while it downloads: the page
// shows what the store holds afterwards, and a deleted source is no failure.
TEST_F(LiveTVOverRealServiceTest, ARefreshOfEverySourceEndsShowingWhatIsStored)
{
    using Response = test::FixtureHttpServer::Response;
    test::FixtureHttpServer server;
    // Makes one entry for each name in a blank-separated list: "K1 K2" gives two channels. The
    // address is built from the name, so a channel that appears in two versions of a playlist
    // keeps the same address.
    const auto playlist = [](const QByteArray& names) {
        QByteArray text = "#EXTM3U\n";
        for (const QByteArray& name : names.split(' '))
            text += "#EXTINF:-1," + name + "\nhttp://127.0.0.1/live/" + name + "\n";
        return Response::make(200, text, "audio/x-mpegurl");
    };
    server.on("GET", "/kids.m3u", playlist("K1"));
    server.on("GET", "/news.m3u", playlist("N1"));
    NetworkUtility::FetchOptions options;
    // A failed download is retried at once.
    options.sleep = [](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<void> { co_return; };
    auto service = std::make_shared<IPTVService>(*manager, options);
    LiveTVViewModel model(service, [](const std::shared_ptr<IPTVChannel>&) {});
    ASSERT_TRUE(waitUntil([&] { return !model.isReading(); }));
    // The sources are added through the service and not through the model, which is why the model
    // is told to reload afterwards.
    ASSERT_TRUE(test::finish(service->addDataSource("Kids", server.url("/kids.m3u").toString())));
    ASSERT_TRUE(test::finish(service->addDataSource("News", server.url("/news.m3u").toString())));
    ASSERT_TRUE(test::finish(model.loadData()));
    // Sorted, so the checks below do not depend on the order in which the page lists channels of
    // different sources.
    const auto shownNames = [&] {
        QStringList names = namesOf(model.channels());
        names.sort();
        return names;
    };
    ASSERT_EQ(shownNames(), (QStringList{"K1", "N1"}));

    // Kids has a new channel, News is gone from its server.
    server.on("GET", "/kids.m3u", playlist("K1 K2"));
    server.on("GET", "/news.m3u", Response::make(404, "gone"));
    ASSERT_TRUE(test::finish(model.refreshDataSources()));
    // One failed source is enough for an error alert, but it does not undo the others: Kids gains
    // K2, while News keeps the N1 it had stored.
    EXPECT_EQ(model.alertInfo()->title, "Network error");
    model.dismissAlert();
    EXPECT_EQ(shownNames(), (QStringList{"K1", "K2", "N1"}));
    // Goes over the new K2 as well as the channels that were there before: each one shown must be
    // a stored one with an id.
    for (const auto& shown : model.channels())
        EXPECT_NE(shown->persistentId(), 0) << shown->name.toStdString();

    // News answers again, slowly, and is deleted meanwhile.
    test::HeldAnswer held(playlist("N1 N2"));
    server.on("GET", "/news.m3u", held.handler());
    // The earlier downloads also asked for this path. Without clearing them the wait below would
    // end at once, perhaps before the new request was sent.
    server.clearRequests();
    const auto refreshing = test::start(model.refreshDataSources());
    // From here on the download is known to be under way, so the deletion falls in the middle of
    // it and not before it.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/news.m3u").isEmpty(); }));
    // News was added second and is expected last; the name is checked so that the wrong source is
    // never deleted.
    const auto news = manager->dataSources().last();
    ASSERT_EQ(news->name, "News");
    ASSERT_TRUE(test::finish(service->deleteDataSource(news)));
    // Released only after the deletion has finished, so the answer arrives for a source that no
    // longer exists.
    held.release();
    ASSERT_TRUE(waitUntil([&] { return *refreshing; }));
    EXPECT_EQ(model.alertInfo()->severity, IPTVErrorHandler::AlertSeverity::success)
        << model.alertInfo()->message.toStdString();
    // Neither the old N1 nor the N2 of the late answer may appear, or the download would have
    // brought the deleted source's channels back.
    EXPECT_EQ(shownNames(), (QStringList{"K1", "K2"}));
}

} // namespace
