// The live-TV page offscreen, driven by keys, over a model whose service the test answers.

#include "FakeIPTVService.h"

#include "iptv/LiveTVViewModel.h"
#include "iptv/TVChannelSwitchManager.h"
#include "support/EncodedImage.h"
#include "support/FixtureHttpServer.h"
#include "support/FocusProbe.h"
#include "support/PageOnStage.h"
#include "support/QuickItems.h"
#include "support/ScreenGrab.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <mutex>

using namespace orvane;
using test::channel;
using test::readProperty;
using test::waitUntil;

namespace {

// The paths the page's pictures asked the network for. Counted where the request is made: Qt's
// HTTP client may send one request again on another connection, so the server's count can
// be higher than what the page asked.
class AskedPaths : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager* create(QObject* parent) override { return new Counting(this, parent); }

    qsizetype count(const QString& path) const
    {
        const std::lock_guard lock(mutex_);
        return paths_.count(path);
    }
    qsizetype total() const
    {
        const std::lock_guard lock(mutex_);
        return paths_.size();
    }

private:
    class Counting : public QNetworkAccessManager
    {
    public:
        Counting(AskedPaths* asked, QObject* parent)
            : QNetworkAccessManager(parent)
            , asked_(asked)
        {}

    protected:
        QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                     QIODevice* body) override
        {
            {
                const std::lock_guard lock(asked_->mutex_);
                asked_->paths_.append(request.url().path());
            }
            return QNetworkAccessManager::createRequest(operation, request, body);
        }

    private:
        AskedPaths* asked_;
    };

    mutable std::mutex mutex_;
    QStringList paths_;
};

class LiveTVPageTest : public ::testing::Test
{
protected:
    void show(bool withChannels = true)
    {
        if (withChannels) {
            for (int i = 0; i < 24; ++i)
                service->channels.append(channel(QString("Channel %1").arg(i), i % 3 ? "News" : "Kids"));
            service->channels.append(channel("BBC One", "News"));
            service->categories = {"Kids", "News"}; // in the service's order
            service->stats = {1, 1, QDateTime::currentDateTime()};
        }
        model = std::make_unique<LiveTVViewModel>(
            service, [this](const std::shared_ptr<IPTVChannel>& one) { played.append(one->name); });
        page = test::showPage(window, engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/LiveTVPage.qml")),
                              {{QStringLiteral("viewModel"), QVariant::fromValue(model.get())}});
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([&] { return state() != "loading"; }));
    }

    QString state() const { return readProperty(page.get(), "contentState").toString(); }
    QQuickItem* item(const char* name) const { return test::findItem(page.get(), QString::fromLatin1(name)); }
    void key(int key) { QTest::keyClick(&window, Qt::Key(key)); }
    void keys(std::initializer_list<int> list)
    {
        for (const int each : list)
            key(each);
    }
    void type(const char* text)
    {
        for (const char* at = text; *at; ++at)
            QTest::keyClick(&window, *at);
    }
    bool focusedIn(const char* name) const { return test::focusedIn(window, name); }
    void grab(const char* name) { test::grabScreen(window, QStringLiteral("live-") + QLatin1String(name)); }

    std::shared_ptr<test::FakeIPTVService> service = std::make_shared<test::FakeIPTVService>();
    std::unique_ptr<LiveTVViewModel> model;
    QStringList played;
    AskedPaths asked; // outlives the engine's picture loader
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> page;
};

TEST_F(LiveTVPageTest, ColumnsFollowTheWidth)
{
    ASSERT_NO_FATAL_FAILURE(show(false));
    const std::pair<double, int> cases[] = {{1920, 10}, {1000, 5},   {384, 2},    {383, 1},
                                            {100, 1},   {qInf(), 1}, {qQNaN(), 1}};
    for (const auto& [width, columns] : cases) {
        QVariant answer;
        QMetaObject::invokeMethod(page.get(), "columnsFor", Q_RETURN_ARG(QVariant, answer),
                                  Q_ARG(QVariant, width));
        EXPECT_EQ(answer.toInt(), columns) << width;
    }
}

TEST_F(LiveTVPageTest, ANewFilterUpdatesTheShownCardsAndKeepsTheCurrentOne)
{
    // Channels 0 to 23 alternate between the two groups ("Kids" every third), then "BBC One".
    ASSERT_NO_FATAL_FAILURE(show());
    auto* grid = qobject_cast<QQuickItem*>(readProperty(page.get(), "grid").value<QObject*>());
    ASSERT_TRUE(grid);
    auto* list = model->filteredChannelModel();
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    const auto cardAt = [&](int row) {
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, row));
        return card;
    };
    const auto currentName = [&] {
        return list->data(list->index(grid->property("currentIndex").toInt()), ChannelListModel::NameRole)
            .toString();
    };
    // The remote on "Channel 4", fifth in the list.
    grid->setProperty("currentIndex", 4);
    ASSERT_EQ(currentName(), "Channel 4");
    ASSERT_TRUE(focusedIn("channelCard"));
    QQuickItem* first = cardAt(0);
    ASSERT_TRUE(first);

    // Fewer channels: the cards stay, show the new rows, and the remote stays on its channel.
    model->setSearchText("channel 4");
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(cardAt(0), first);
    EXPECT_EQ(first->property("name").toString(), "Channel 4");
    EXPECT_EQ(currentName(), "Channel 4");
    EXPECT_EQ(grid->property("currentIndex").toInt(), 0);

    // More again, and another order of what the rows show: still the same cards.
    model->selectCategoryAt(model->categoryTitles().indexOf("News"));
    model->clearSearch();
    EXPECT_EQ(cardAt(0), first);
    EXPECT_EQ(first->property("name").toString(), "Channel 1");
    EXPECT_EQ(currentName(), "Channel 4");
    EXPECT_TRUE(focusedIn("channelCard"));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(LiveTVPageTest, TheGridFollowsItsCurrentCardFarAcrossAFilterAndEveryCardShowsItsRow)
{
    // Many rows more than the screen holds: a new filter puts the current channel far from
    // its old row, so the view moves there and the cards it shows are others than before.
    for (int i = 0; i < 600; ++i)
        service->channels.append(channel(QString("Channel %1").arg(i), i % 2 ? "News" : "Kids"));
    service->categories = {"Kids", "News"};
    service->stats = {1, 1, QDateTime::currentDateTime()};
    ASSERT_NO_FATAL_FAILURE(show(false));
    ASSERT_EQ(state(), "grid");
    auto* grid = qobject_cast<QQuickItem*>(readProperty(page.get(), "grid").value<QObject*>());
    ASSERT_TRUE(grid);
    auto* list = model->filteredChannelModel();
    const auto nameAt = [&](int row) {
        return list->data(list->index(row), ChannelListModel::NameRole).toString();
    };
    const auto current = [&] { return grid->property("currentItem").value<QQuickItem*>(); };
    // The current card lies inside the view, and every card the view holds shows its own row.
    const auto shownRightly = [&](const QString& currentName) -> testing::AssertionResult {
        QQuickItem* card = current();
        if (!card || nameAt(grid->property("currentIndex").toInt()) != currentName)
            return testing::AssertionFailure() << "the current row is not " << currentName.toStdString();
        const QRectF inView = card->mapRectToItem(grid, QRectF(0, 0, card->width(), card->height()));
        if (inView.top() < 0 || inView.bottom() > grid->height())
            return testing::AssertionFailure() << "the current card is outside the view at " << inView.top();
        int held = 0;
        for (int row = 0; row < list->rowCount(); ++row) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
            if (!item)
                continue;
            ++held;
            const QString shown = readProperty(test::findItem(item, "channelName"), "text").toString();
            if (shown != nameAt(row))
                return testing::AssertionFailure() << "row " << row << " shows " << shown.toStdString()
                                                   << ", not " << nameAt(row).toStdString();
        }
        if (held < std::min(20, list->rowCount()))
            return testing::AssertionFailure() << "only " << held << " cards";
        return testing::AssertionSuccess();
    };
    // The remote on "Channel 450", 46 rows of ten down.
    grid->setProperty("currentIndex", 450);
    QMetaObject::invokeMethod(grid, "positionViewAtIndex", Q_ARG(int, 450), Q_ARG(int, 3 /* Contain */));
    ASSERT_TRUE(waitUntil([&] { return shownRightly("Channel 450"); }))
        << shownRightly("Channel 450").message();

    // The cases in order: each starts where the one before left the view.
    const struct
    {
        const char* search;
        const char* category; // empty: "all"
        int row;              // the row "Channel 450" lands on
    } cases[] = {
        {"", "Kids", 225},         // half the rows: the card moves up by 22 rows of the grid
        {"", "", 450},             // all again: back down
        {"channel 45", "", 1},     // "Channel 45", then 450 to 459: the top of the list
        {"channel 45", "Kids", 0}, // fewer: 450 and the even ones after it
        {"", "", 450},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(std::string(step.search) + " / " + step.category);
        const int category = *step.category ? int(model->categoryTitles().indexOf(step.category)) : 0;
        ASSERT_GE(category, 0);
        model->selectCategoryAt(category);
        model->setSearchText(step.search);
        EXPECT_EQ(grid->property("currentIndex").toInt(), step.row);
        EXPECT_TRUE(waitUntil([&] { return bool(shownRightly("Channel 450")); }))
            << shownRightly("Channel 450").message();
        EXPECT_TRUE(focusedIn("channelCard"));
        EXPECT_EQ(readProperty(test::findItem(current(), "channelName"), "text").toString(), "Channel 450");
    }
    grab("kept-card");

    // A filter without the current channel sends the remote to the first card, the view to
    // the top: the card the remote left is not shown enlarged anywhere it lands.
    model->setSearchText("channel 1");
    ASSERT_EQ(grid->property("currentIndex").toInt(), 0);
    for (int row = 0; row < list->rowCount(); ++row) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
        if (QQuickItem* card = item ? test::findItem(item, "channelCard") : nullptr; card && row > 0)
            EXPECT_EQ(card->scale(), 1.0) << "row " << row;
    }
}

// The player takes the whole screen, so the page under it grows by the tab bar's height. A
// move of the grid that ends while the page is tall must not leave the card the remote is on
// below the grid's edge once the page shrinks back.
TEST_F(LiveTVPageTest, TheCurrentCardIsSeenWholeAfterBack)
{
    for (int i = 0; i < 200; ++i)
        service->channels.append(channel(QString("Channel %1").arg(i), "News"));
    service->categories = {"News"};
    service->stats = {1, 1, QDateTime::currentDateTime()};
    ASSERT_NO_FATAL_FAILURE(show(false));
    ASSERT_EQ(state(), "grid");
    auto* grid = qobject_cast<QQuickItem*>(readProperty(page.get(), "grid").value<QObject*>());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(focusedIn("channelCard"));
    // The current card's ring lies within the grid's height once the grid has stopped.
    const auto seenWhole = [&] {
        auto* card = grid->property("currentItem").value<QQuickItem*>();
        QQuickItem* ring = card ? test::findItem(card, "focusRing") : nullptr;
        if (!ring || grid->property("moving").toBool())
            return false;
        const QRectF drawn = ring->mapRectToItem(grid, ring->boundingRect());
        return drawn.top() >= 0 && drawn.bottom() <= grid->height();
    };
    // The tab's stack below the tab bar, as in the app.
    const qreal height = 920;
    page->setHeight(height);
    for (int row = 0; row < 5; ++row)
        key(Qt::Key_Down);
    ASSERT_TRUE(waitUntil(seenWhole));

    page->setHeight(height + 160);
    key(Qt::Key_Down);
    // The grid's glide to the next row ends while the page is tall.
    ASSERT_TRUE(waitUntil([&] {
        auto* highlight = grid->property("highlightItem").value<QQuickItem*>();
        auto* card = grid->property("currentItem").value<QQuickItem*>();
        return highlight && card && highlight->y() == card->y() && seenWhole();
    }));
    page->setHeight(height);
    EXPECT_TRUE(waitUntil(seenWhole)) << "contentY " << grid->property("contentY").toReal();
    grab("back");
}

// A source that goes takes its cards from under the remote when the page reads the store
// again: the remote lands on a control in view, with the line that tells what is left.
TEST_F(LiveTVPageTest, TheRemoteStaysInViewWhenChannelsGo)
{
    for (int i = 0; i < 200; ++i)
        service->channels.append(channel(QString("Channel %1").arg(i), "News"));
    service->categories = {"News"};
    service->stats = {1, 1, QDateTime::currentDateTime()};
    ASSERT_NO_FATAL_FAILURE(show(false));
    const struct
    {
        const char* name;
        int left;
        const char* state;
        const char* focused;
        const char* line;
    } cases[] = {
        {"a source of many goes", 3, "grid", "channelCard", "channelCountText"},
        {"the last source goes", 0, "empty", "emptyAddButton", "emptyState"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(focusedIn("channelCard"));
        for (int row = 0; row < 12; ++row)
            key(Qt::Key_Down);
        ASSERT_GT(readProperty(item("channelGrid"), "currentIndex").toInt(), 3 * 10);
        service->channels.resize(c.left);
        key(Qt::Key_F5);
        ASSERT_TRUE(waitUntil([&] { return state() == c.state && model->channels().size() == c.left; }));
        EXPECT_TRUE(focusedIn(c.focused));
        EXPECT_EQ(test::focusNotSeen(window), "");
        EXPECT_EQ(test::notInView(window, item(c.line)), "");
        grab(c.left ? "source-gone" : "sources-gone");
        // Back to a long list for the next case.
        for (int i = 0; i < 200; ++i)
            service->channels.append(channel(QString("Channel %1").arg(i), "News"));
        key(Qt::Key_F5);
        ASSERT_TRUE(waitUntil([&] { return state() == "grid" && model->channels().size() >= 200; }));
        item("channelGrid")->forceActiveFocus();
    }
}

TEST_F(LiveTVPageTest, AnEmptyStoreOffersTheSourceButtons)
{
    ASSERT_NO_FATAL_FAILURE(show(false));
    EXPECT_EQ(state(), "empty");
    EXPECT_TRUE(readProperty(item("sourceButtonsRow"), "visible").toBool());
    EXPECT_TRUE(focusedIn("emptyAddButton"));
    grab("empty");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->showingAddDataSource(); }));
    ASSERT_TRUE(focusedIn("addDataSourceView"));
    grab("add-sheet");
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAddDataSource(); }));
    EXPECT_TRUE(focusedIn("emptyAddButton"));
}

TEST_F(LiveTVPageTest, KeysWalkTheGridSearchAndCategories)
{
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_EQ(state(), "grid");
    ASSERT_TRUE(focusedIn("channelCard"));
    grab("grid");
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return played.size() == 1; }));
    EXPECT_EQ(played.first(), model->filteredChannels()[1]->name);

    // Up from the top row reaches the search field; typing filters at once.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("searchField"));
    type("bbc");
    EXPECT_EQ(model->searchText(), "bbc");
    EXPECT_EQ(model->filteredChannels().size(), 1);
    grab("search");
    type("x");
    EXPECT_EQ(state(), "noMatch");
    grab("no-match");
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn("noMatchClearButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return state() == "grid"; }));
    EXPECT_EQ(model->searchText(), "");

    // The category menu: Right from the search field, Enter opens it, Down and Enter pick.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("searchField"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusedIn("categoryButton"));
    key(Qt::Key_Return);
    QQuickItem* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = test::findItem(window.contentItem(), "categoryEntry1");
        return menu && menu->isVisible();
    }));
    grab("category-menu");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->selectedCategoryIndex() == 1; }));
    EXPECT_EQ(model->selectedCategory(), std::optional<QString>("Kids"));

    // Up once more: the toolbar and its menu.
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("moreButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* entry = test::findItem(window.contentItem(), "manageSourcesEntry");
        return entry && entry->isVisible();
    }));
    grab("menu");
    // The menu opens under its button and stays on the screen.
    QQuickItem* entry = test::findItem(window.contentItem(), "manageSourcesEntry");
    const QRectF onScreen = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
    EXPECT_LE(onScreen.right(), window.width()) << onScreen.right();
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->showingManageDataSources(); }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->showingManageDataSources(); }));
    // The menu's entry has gone: its button takes the remote back.
    EXPECT_TRUE(waitUntil([&] { return focusedIn("moreButton"); }));

    // The add sheet from the menu takes the remote on its first field, and gives it back.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* entry = test::findItem(window.contentItem(), "addSourceEntry");
        return entry && entry->isVisible();
    }));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->showingAddDataSource(); }));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("nameField"); }));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(focusedIn("nameField"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAddDataSource(); }));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("moreButton"); }));
}

// Left and Right walk the header as it is laid out, one line from the search field to the
// toolbar's button at the right end (above the category button): each arrow reaches the
// control next to it that way, and at the line's right end Right stays put.
TEST_F(LiveTVPageTest, LeftAndRightWalkTheHeaderToTheToolbarAndBack)
{
    ASSERT_NO_FATAL_FAILURE(show());
    const struct
    {
        const char* typed;
        std::vector<const char*> line; // left to right
    } cases[] = {
        {"", {"searchField", "categoryButton", "moreButton"}},
        // While there is text, its clear button sits between the field and the categories.
        {"channel", {"searchField", "clearSearchButton", "categoryButton", "moreButton"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        model->clearSearch();
        item("searchField")->forceActiveFocus();
        type(each.typed);
        ASSERT_EQ(model->searchText(), each.typed);
        for (size_t at = 1; at < each.line.size(); ++at) {
            key(Qt::Key_Right);
            EXPECT_TRUE(focusedIn(each.line[at])) << "Right to " << each.line[at];
        }
        key(Qt::Key_Right);
        EXPECT_TRUE(focusedIn(each.line.back())) << "Right at the end";
        // Back to the right end the way Up goes, then Left along the line.
        item("searchField")->forceActiveFocus();
        key(Qt::Key_Up);
        ASSERT_TRUE(focusedIn("moreButton"));
        for (size_t at = each.line.size() - 1; at-- > 0;) {
            key(Qt::Key_Left);
            EXPECT_TRUE(focusedIn(each.line[at])) << "Left to " << each.line[at];
        }
    }
}

// Each button of the header shows the remote as every control does, the search field's
// clear button too, without lighting the field's own ring.
TEST_F(LiveTVPageTest, TheHeaderButtonsShowTheirFocus)
{
    ASSERT_NO_FATAL_FAILURE(show());
    item("searchField")->forceActiveFocus();
    type("channel");
    for (const char* name : {"clearSearchButton", "categoryButton", "moreButton"}) {
        SCOPED_TRACE(name);
        key(Qt::Key_Right);
        ASSERT_TRUE(focusedIn(name));
        EXPECT_EQ(test::focusNotSeen(window), "");
        if (std::string(name) == "clearSearchButton") {
            grab("clear-search-focused");
            QList<QQuickItem*> rings;
            test::detail::shownRings(window.contentItem(), rings);
            EXPECT_EQ(rings.size(), 1);
        }
    }
}

TEST_F(LiveTVPageTest, LoadingAndTheAlertTakeTheirTurn)
{
    ASSERT_NO_FATAL_FAILURE(show());
    auto gate = std::make_shared<test::Gate>();
    service->refreshGates = {gate};
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return state() == "loading"; }));
    EXPECT_TRUE(readProperty(item("footerSpinner"), "visible").toBool());
    grab("loading");
    gate->open();
    ASSERT_TRUE(focusedIn("alertOkButton"));
    grab("alert");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
    EXPECT_EQ(state(), "grid") << model->channels().size() << " channels, loading " << model->isLoading()
                               << ", reading " << model->isReading();
}

// While the remote is elsewhere (the tab bar, another tab), an alert the page opens or closes
// leaves it there; the page's next turn starts on the alert if it is still open, else on the
// page's content.
TEST_F(LiveTVPageTest, TheAlertWaitsForThePagesTurnWithTheRemote)
{
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_TRUE(focusedIn("channelCard"));
    QQuickItem bar(window.contentItem());
    bar.setObjectName("standInBar");
    const auto away = [&] {
        bar.forceActiveFocus();
        ASSERT_TRUE(focusedIn("standInBar"));
    };
    const auto remoteStaysAway = [&] {
        // Long enough for anything the page defers to the next turn of the event loop.
        waitUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_TRUE(focusedIn("standInBar"));
    };
    // A refresh ends with its alert while the remote is away.
    const auto alertWhileAway = [&] {
        ASSERT_NO_FATAL_FAILURE(away());
        model->startRefresh();
        ASSERT_TRUE(waitUntil([&] { return model->showingAlert(); }));
        remoteStaysAway();
    };

    // Opened and dismissed while away.
    ASSERT_NO_FATAL_FAILURE(alertWhileAway());
    model->dismissAlert();
    remoteStaysAway();
    page->forceActiveFocus();
    EXPECT_TRUE(focusedIn("channelCard"));

    // Opened while away, still open when the page takes the remote.
    ASSERT_NO_FATAL_FAILURE(alertWhileAway());
    page->forceActiveFocus();
    ASSERT_TRUE(focusedIn("alertOkButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
    EXPECT_TRUE(focusedIn("channelCard"));
}

// An outcome's alert that comes while a menu holds the remote gets it when the menu closes:
// the keys meant for the page then reach the alert, not a card hidden behind it, and once the
// alert is dismissed the remote is back on the menu's button.
TEST_F(LiveTVPageTest, AnAlertThatCameUnderAMenuTakesTheRemoteWhenTheMenuCloses)
{
    ASSERT_NO_FATAL_FAILURE(show());
    const struct
    {
        const char* button;
        std::initializer_list<int> keysFromGrid;
        const char* entry; // an entry of its menu
    } menus[] = {
        {"moreButton", {Qt::Key_Up, Qt::Key_Up}, "manageSourcesEntry"},
        {"categoryButton", {Qt::Key_Up, Qt::Key_Right}, "categoryEntry1"},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.button);
        ASSERT_TRUE(focusedIn("channelCard"));
        keys(menu.keysFromGrid);
        ASSERT_TRUE(focusedIn(menu.button));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* entry = test::findItem(window.contentItem(), QString::fromLatin1(menu.entry));
            return entry && entry->isVisible();
        }));
        // A refresh ends while the menu is open.
        model->startRefresh();
        ASSERT_TRUE(waitUntil([&] { return model->showingAlert() && !model->isLoading(); }));
        key(Qt::Key_Escape);
        ASSERT_TRUE(focusedIn("alertOkButton"));
        grab((std::string("alert-after-") + menu.button).c_str());
        // Down, Down, Enter: the alert's "ok", never a card behind it.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
        EXPECT_TRUE(played.isEmpty()) << played.join(", ").toStdString();
        EXPECT_TRUE(waitUntil([&] { return focusedIn(menu.button); }));
        // The page's keys work from there again.
        key(Qt::Key_Down);
        if (QByteArrayView(menu.button) == "moreButton")
            key(Qt::Key_Down);
        ASSERT_TRUE(focusedIn("channelCard"));
    }

    // The alert comes while the menu is open, then the menu's "add" is pressed: the alert
    // first, then the sheet under it, then the menu's button.
    keys({Qt::Key_Up, Qt::Key_Up});
    ASSERT_TRUE(focusedIn("moreButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* entry = test::findItem(window.contentItem(), "addSourceEntry");
        return entry && entry->isVisible();
    }));
    model->startRefresh();
    ASSERT_TRUE(waitUntil([&] { return model->showingAlert() && !model->isLoading(); }));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->showingAddDataSource(); }));
    ASSERT_TRUE(focusedIn("alertOkButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAlert(); }));
    EXPECT_TRUE(focusedIn("nameField"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAddDataSource(); }));
    EXPECT_TRUE(focusedIn("moreButton"));
    EXPECT_TRUE(played.isEmpty());
}

// A sheet opened in the same instant the page takes the remote (a request from elsewhere as
// the tab is entered) gives it back to the page's content when it closes, not to its own
// empty Loader.
TEST_F(LiveTVPageTest, ASheetOpenedAsThePageTakesTheRemoteGivesItToTheContent)
{
    for (int i = 0; i < 4; ++i)
        service->channels.append(channel(QString("Channel %1").arg(i), "News"));
    service->categories = {"News"};
    service->stats = {1, 1, QDateTime::currentDateTime()};
    model = std::make_unique<LiveTVViewModel>(service, [this](const auto& one) { played.append(one->name); });
    ASSERT_TRUE(waitUntil([&] { return !model->isReading(); }));
    page = test::showPage(window, engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/LiveTVPage.qml")),
                          {{QStringLiteral("viewModel"), QVariant::fromValue(model.get())}});
    ASSERT_TRUE(page);
    // showPage has just given the page the remote.
    model->showAddDataSource();
    ASSERT_TRUE(focusedIn("addDataSourceView"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->showingAddDataSource(); }));
    EXPECT_TRUE(focusedIn("channelCard"));
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return played.size() == 1; }));
    EXPECT_EQ(played.first(), "Channel 1");
}

TEST(TVChannelInfoOverlayTest, UpAndDownSwitchWhileTheBannerShows)
{
    QQuickWindow window;
    QQmlEngine engine;
    window.resize(1920, 1080);
    window.setColor(QColor(0x30, 0x40, 0x50));
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    TVChannelSwitchManager switcher(std::chrono::hours(1));
    const TVChannelSwitchManager::Channels channels{channel("One", "News"), channel("Two", "Kids"),
                                                    channel("Three")};
    switcher.setupChannelList(channels, channels[0]);
    QQmlComponent component(&engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Orvane/IPTV/TVChannelInfoOverlay.qml")));
    std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("switchManager"), QVariant::fromValue(&switcher)}})));
    ASSERT_TRUE(overlay) << component.errorString().toStdString();
    overlay->setParentItem(window.contentItem());
    overlay->setSize(QSizeF(1920, 1080));
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window.isActive(); }));
    overlay->forceActiveFocus();
    EXPECT_FALSE(readProperty(overlay.get(), "shown").toBool());
    QTest::keyClick(&window, Qt::Key_Up);
    EXPECT_EQ(switcher.currentChannelIndex(), 1);
    EXPECT_TRUE(readProperty(overlay.get(), "shown").toBool());
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Down);
    EXPECT_EQ(switcher.currentChannelIndex(), 2);
    QQuickItem* name = test::findItem(overlay.get(), "bannerName");
    EXPECT_EQ(readProperty(name, "text").toString(), "Three");
    // A channel without a group shows that key in the interface's language.
    EXPECT_EQ(readProperty(test::findItem(overlay.get(), "bannerCategory"), "text").toString(),
              "Uncategorised");
    EXPECT_TRUE(waitUntil([&] {
        return readProperty(test::findItem(overlay.get(), "channelBanner"), "opacity").toDouble() == 1.0;
    }));
    test::grabScreen(window, QStringLiteral("live-banner"));
}

} // namespace

TEST_F(LiveTVPageTest, EachLogoIsFetchedOncePerAppearance)
{
    test::FixtureHttpServer images;
    images.serveBytes("/logo.png", test::encodedImage(QSize(120, 120), Qt::darkCyan), "image/png");
    images.on("GET", "/missing.png", test::FixtureHttpServer::Response::make(404, "gone", "text/plain"));
    const struct
    {
        const char* name;
        std::optional<QString> logo;
        const char* shows; // the item of the card that shows instead of a picture, or the picture
    } cases[] = {
        {"No logo", std::nullopt, "logoTile"},
        {"Empty logo", QString(), "logoTile"},
        {"Unparsable logo", QStringLiteral("http://exa mple/logo.png"), "logoPlaceholder"},
        {"Not http", QStringLiteral("ftp://127.0.0.1/logo.png"), "logoPlaceholder"},
        {"Missing logo", images.url("/missing.png").toString(), "logoPlaceholder"},
        {"Logo", images.url("/logo.png").toString(), "logoImage"},
    };
    for (const auto& one : cases) {
        auto made = channel(QString::fromLatin1(one.name), "News");
        made->logoUrl = one.logo;
        service->channels.append(made);
    }
    service->categories = {"News"};
    service->stats = {1, 1, QDateTime::currentDateTime()};
    engine.setNetworkAccessManagerFactory(&asked);
    ASSERT_NO_FATAL_FAILURE(show(false));
    ASSERT_EQ(state(), "grid");

    const auto cards = test::findItems(page.get(), "channelCard");
    ASSERT_EQ(cards.size(), std::size(cases));
    const auto cardNamed = [&](const char* name) -> QQuickItem* {
        for (QQuickItem* card : test::findItems(page.get(), "channelCard"))
            if (readProperty(card, "name").toString() == QLatin1String(name))
                return card;
        return nullptr;
    };
    for (const auto& one : cases) {
        QQuickItem* card = cardNamed(one.name);
        ASSERT_TRUE(card) << one.name;
        QQuickItem* shown = test::findItem(card, QString::fromLatin1(one.shows));
        ASSERT_TRUE(shown) << one.name;
        EXPECT_TRUE(waitUntil([&] {
            return shown->isVisible() &&
                   (qstrcmp(one.shows, "logoImage") != 0 || readProperty(shown, "status").toInt() == 1);
        })) << one.name;
    }
    // The picture and the failure both answered: nothing else asked, each once.
    ASSERT_TRUE(images.waitForRequests(2));
    EXPECT_EQ(asked.count("/logo.png"), 1);
    EXPECT_EQ(asked.count("/missing.png"), 1);
    EXPECT_EQ(asked.total(), 2);
    grab("logos");

    // Filtered away and shown again: new cards, at most one more request each. The page hands
    // the focus it was given on to the grid in a later turn of the event loop.
    ASSERT_TRUE(focusedIn("channelCard"));
    key(Qt::Key_Up);
    ASSERT_TRUE(focusedIn("searchField"));
    type("zzz");
    ASSERT_EQ(state(), "noMatch");
    model->clearSearch();
    ASSERT_TRUE(waitUntil([&] { return state() == "grid" && cardNamed("Logo"); }));
    ASSERT_TRUE(waitUntil(
        [&] { return readProperty(test::findItem(cardNamed("Logo"), "logoImage"), "status").toInt() == 1; }));
    EXPECT_LE(asked.count("/logo.png"), 2);
    EXPECT_LE(asked.count("/missing.png"), 2);
}
