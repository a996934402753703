// The search page offscreen, driven by keys: the link rule, what a submission asks or plays,
// the suggestion chips, and which answer the results show.

#include "ListsFacade.h"
#include "ListsStage.h"
#include "support/FocusProbe.h"

#include "pages/SearchPageState.h"
#include "shell/MediaItem.h"

using namespace orvane;
using namespace orvane::test;

namespace {

class SearchStage : public ListsStage
{
public:
    SearchStage()
        : ListsStage(QStringLiteral("SearchPage.qml"), {})
    {
        state = page ? page->findChild<SearchPageState*>(QStringLiteral("searchPageState")) : nullptr;
        if (state)
            state->setUrlLauncher([this](const QString& url) { played.append(url); });
    }

    QString symbol() const { return readProperty(item(QStringLiteral("searchSymbol")), "name").toString(); }
    int resultCount() const { return readProperty(item(QStringLiteral("resultGrid")), "count").toInt(); }
    QStringList shownIds() const { return idsOf(state->medias()->items()); }

    // Empties the field with the keys a viewer would use.
    void clearField()
    {
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
    }

    SearchPageState* state = nullptr;
    QStringList played;
};

// The application's play link carrying `url` in its payload.
QString playLink(const char* url)
{
    return QStringLiteral("orvane://play?type=url&url=") + QString::fromLatin1(QByteArray(url).toBase64());
}

TEST(SearchPage, ButtonSymbolShowsPlayOnlyForTextThatWouldPlay)
{
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("searchField")));
    EXPECT_EQ(stage.symbol(), "magnifyingglass");
    const std::pair<QString, bool> cases[] = {
        {"https://example.org/a.m3u8", true},
        {"http://media.example/v.mkv", true},
        {playLink("https://media.example/a.m3u8"), true},
        {"orvanes://media.example/a.mkv", true},
        // A word that merely begins like an address, or an address of another kind.
        {"http", false},
        {"httpx", false},
        {"Http://media.example/v.mkv", false},
        {" http://media.example/v.mkv", false},
        // The application's links that would not play.
        {"orvane://play?x", false},
        {playLink("file:///etc/passwd"), false},
        {"orvane://route/media/7", false},
        {"orvane://drive/callback", false},
        {"ORVANE://media.example/a.mkv", false},
        {"film", false},
    };
    for (const auto& [text, plays] : cases) {
        stage.clearField();
        stage.type(text);
        EXPECT_EQ(stage.state->searchText(), text);
        EXPECT_EQ(stage.symbol(), plays ? "play" : "magnifyingglass") << text.toStdString();
    }
    stage.clearField();
    EXPECT_EQ(stage.symbol(), "magnifyingglass");

    // Typing an address letter by letter turns the symbol once it names a host; deleting the
    // host turns it back.
    stage.type(QStringLiteral("http://"));
    EXPECT_EQ(stage.symbol(), "magnifyingglass");
    stage.type(QStringLiteral("a"));
    EXPECT_EQ(stage.symbol(), "play");
    stage.key(Qt::Key_Backspace);
    EXPECT_EQ(stage.symbol(), "magnifyingglass");
}

TEST(SearchPage, ReturnSearchesTextOrPlaysATypedLink)
{
    ListsRegisteredFacade facade;
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("searchField")));

    // An empty field is searched too, with an empty keyword.
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return facade->searches == QStringList{""}; }));

    stage.type(QStringLiteral("coast"));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return facade->searches.size() == 2; }));
    EXPECT_EQ(facade->searches.last(), "coast");

    // A link is played as typed, and nothing is searched.
    stage.clearField();
    stage.type(QStringLiteral("https://media.example/live.m3u8"));
    stage.key(Qt::Key_Return);
    EXPECT_EQ(stage.played, QStringList{"https://media.example/live.m3u8"});
    // The button does the same from the keys: Right at the end of the text reaches it.
    stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("searchButton")));
    stage.key(Qt::Key_Return);
    EXPECT_EQ(stage.played.size(), 2);
    stage.settle();
    EXPECT_EQ(facade->searches.size(), 2);
    EXPECT_EQ(stage.state->medias()->count(), 0);

    // A word that only begins like an address is searched, as its symbol says.
    stage.key(Qt::Key_Left);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("searchField")));
    stage.clearField();
    stage.type(QStringLiteral("httpd"));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return facade->searches.size() == 3; }));
    EXPECT_EQ(facade->searches.last(), "httpd");
    EXPECT_EQ(stage.played.size(), 2);
}

TEST(SearchPage, NewerSearchWinsWhateverOrderTheAnswersCome)
{
    ListsRegisteredFacade facade;
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    stage.type(QStringLiteral("old"));
    stage.key(Qt::Key_Return);
    stage.clearField();
    stage.type(QStringLiteral("new"));
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return facade->pendingSearches.size() == 2; }));

    ASSERT_TRUE(facade->answerSearch("new", listItems({"n1", "n2"})));
    EXPECT_TRUE(waitUntil([&] { return stage.resultCount() == 2; }));
    ASSERT_TRUE(facade->answerSearch("old", listItems({"o1"})));
    stage.settle();
    EXPECT_EQ(stage.shownIds(), (QStringList{"n1", "n2"}));

    // Nothing (a failed search) keeps the results; an empty list clears them.
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return facade->pendingSearches.size() == 1; }));
    ASSERT_TRUE(facade->answerSearch("new", std::nullopt));
    stage.settle();
    EXPECT_EQ(stage.shownIds(), (QStringList{"n1", "n2"}));
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return facade->pendingSearches.size() == 1; }));
    ASSERT_TRUE(facade->answerSearch("new", MediaList{}));
    EXPECT_TRUE(waitUntil([&] { return stage.resultCount() == 0; }));
}

TEST(SearchPage, ChipsShowOnlyWhileTextAndResultsAreEmpty)
{
    ListsRegisteredFacade facade;
    MediaList suggested = listItems({"s1", "s2"});
    suggested.append(listItem(QStringLiteral("s3")));
    suggested.last().title.reset();
    suggested.append(listItem(QStringLiteral("s4")));
    suggested.last().title = QStringLiteral("http://x");
    facade->recommendationsAnswer = suggested;
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    ASSERT_TRUE(waitUntil([&] { return stage.item(QStringLiteral("chips")) != nullptr; }));
    // A suggestion without a title is a chip with empty text.
    EXPECT_EQ(stage.state->recommendations(), (QStringList{"Title s1", "Title s2", "", "http://x"}));
    EXPECT_EQ(facade->recommendationCalls, 1);
    stage.grab(QStringLiteral("search-chips"));

    // Down from the field reaches the chips; Enter on one titled like a link searches it.
    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("tag0")));
    for (int i = 0; i < 3; ++i)
        stage.key(Qt::Key_Right);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("tag3")));
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return facade->searches == QStringList{"http://x"}; }));
    EXPECT_TRUE(stage.played.isEmpty());
    EXPECT_TRUE(stage.focusedIn(QStringLiteral("searchField")));
    EXPECT_EQ(stage.state->searchText(), "http://x");
    EXPECT_EQ(readProperty(stage.item(QStringLiteral("searchField")), "text").toString(), "http://x");
    // The field is not empty: no chips.
    EXPECT_TRUE(waitUntil([&] { return stage.item(QStringLiteral("chips")) == nullptr; }));
    ASSERT_TRUE(facade->answerSearch("http://x", listItems({"r1"})));
    ASSERT_TRUE(waitUntil([&] { return stage.resultCount() == 1; }));

    // Clearing the field while results show does not bring them back...
    stage.state->setSearchText(QString());
    stage.settle();
    EXPECT_EQ(stage.item(QStringLiteral("chips")), nullptr);
    // ...an empty answer with an empty field does.
    stage.state->submit();
    ASSERT_TRUE(waitUntil([&] { return facade->pendingSearches.size() == 1; }));
    ASSERT_TRUE(facade->answerSearch("", MediaList{}));
    EXPECT_TRUE(waitUntil([&] { return stage.item(QStringLiteral("chips")) != nullptr; }));
    // Shown again, the page asks for no suggestions while it has them.
    stage.state->appeared();
    stage.settle();
    EXPECT_EQ(facade->recommendationCalls, 1);
}

TEST(SearchPage, WithoutServerNoChipsNoSearchButLinksPlay)
{
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    stage.settle();
    EXPECT_EQ(stage.item(QStringLiteral("chips")), nullptr);
    stage.type(QStringLiteral("coast"));
    stage.key(Qt::Key_Return);
    stage.settle();
    EXPECT_EQ(stage.state->medias()->count(), 0);
    // The application's own link goes through the deep-link resolver: its payload plays.
    stage.clearField();
    stage.type(playLink("https://media.example/a.m3u8"));
    stage.key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return stage.played == QStringList{"https://media.example/a.m3u8"}; }));
    EXPECT_TRUE(stage.state->notice().isEmpty());
}

// The application's links that would not play are neither played nor searched: the viewer is
// told they cannot be opened, once per submission, and the notice goes when dismissed.
TEST(SearchPage, AnOwnLinkThatWouldNotPlaySaysItCannotBeOpened)
{
    ListsRegisteredFacade facade;
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("searchField")));
    QQuickItem* hud = stage.item(QStringLiteral("searchNotice"));
    ASSERT_TRUE(hud);
    for (const QString& link : {QStringLiteral("orvane://route/media/7"), playLink("file:///etc/passwd"),
                                QStringLiteral("orvane://play?x"), QStringLiteral("orvane")}) {
        SCOPED_TRACE(link.toStdString());
        stage.clearField();
        stage.type(link);
        stage.key(Qt::Key_Return);
        EXPECT_EQ(stage.state->notice(), "This link cannot be opened");
        EXPECT_TRUE(readProperty(hud, "isShowing").toBool());
        if (link.startsWith(u"orvane://route")) {
            // Once the notice has slid in.
            waitUntil([] { return false; }, std::chrono::milliseconds(600));
            stage.grab(QStringLiteral("search-link-refused"));
        }
        stage.state->clearNotice();
        EXPECT_FALSE(readProperty(hud, "isShowing").toBool());
    }
    stage.settle();
    EXPECT_TRUE(stage.played.isEmpty());
    EXPECT_TRUE(facade->searches.isEmpty());
}

TEST(SearchPage, EnterOnAResultPushesTheItem)
{
    ListsRegisteredFacade facade;
    SearchStage stage;
    ASSERT_TRUE(stage.state);
    stage.type(QStringLiteral("coast"));
    stage.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return facade->pendingSearches.size() == 1; }));
    MediaList found;
    for (int i = 0; i < 8; ++i) {
        found.append(listItem(QStringLiteral("m%1").arg(i)));
        found.last().image = std::make_shared<ORVXImageModel>();
        found.last().image->primary = i == 3 ? QStringLiteral("/relative.png") : stage.stillUrl();
    }
    ASSERT_TRUE(facade->answerSearch("coast", found));
    ASSERT_TRUE(waitUntil([&] { return stage.resultCount() == 8; }));

    stage.key(Qt::Key_Down);
    ASSERT_TRUE(stage.focusedIn(QStringLiteral("resultGrid")));
    // The first card, grown with its ring at the grid's edge, is seen whole.
    EXPECT_EQ(cutFocusRings(stage.window), "");
    stage.key(Qt::Key_Right);
    stage.key(Qt::Key_Down);
    stage.key(Qt::Key_Return);
    ASSERT_EQ(stage.navigator.routes.size(), 1);
    const int columns = readProperty(stage.item(QStringLiteral("resultGrid")), "columns").toInt();
    EXPECT_EQ(stage.navigator.routes[0].value<MediaItem>().id(), QStringLiteral("m%1").arg(columns + 1));
    // Cards never overlap: each fits its column.
    EXPECT_GE(readProperty(stage.item(QStringLiteral("resultGrid")), "cellWidth").toReal(), 336);
    stage.grab(QStringLiteral("search-results"));

    // Up from the first row goes back to the field.
    stage.key(Qt::Key_Up);
    stage.key(Qt::Key_Up);
    EXPECT_TRUE(stage.focusedIn(QStringLiteral("searchField")));
}

} // namespace
