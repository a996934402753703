/*
 * Drives the comment search sheet in a window with simulated key presses and checks what it shows,
 * where the focus rests and what it reports. Each test gives a local HTTP server its answers for
 * the episode search path, types a keyword, waits for the view model to stop loading and then
 * reads QML items by object name. The sheet's signals end up in counters and properties on the
 * stage's root item, which the tests read back. The service address is a shared setting, so it has
 * to point at the right server before a search starts.
 */
#include "DanmakuService.h"
#include "DanmakuStage.h"

#include "support/ClosedPort.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQmlProperty>

#include <memory>

namespace orvane {
namespace {

// Three anime: one with two episodes (one untitled, one with an empty title besides a titled
// one), one without an episode list or a title, one with an empty list.
const QByteArray threeAnime = R"({"hasMore":false,"animes":[
    {"animeId":11,"animeTitle":"Orbital Garden","type":"tvseries","typeDescription":"TV series",
     "episodes":[{"episodeId":1101,"episodeTitle":"The seed"},{"episodeId":1102},{"episodeId":1103,"episodeTitle":""}]},
    {"animeId":12,"type":"movie"},
    {"animeId":13,"animeTitle":"Empty shelf","episodes":[]}]})";

// Looks the key up in the "Orvane" translation context, so expectations follow the language in use
// instead of fixing one wording.
QString text(const char* key)
{
    return QCoreApplication::translate("Orvane", qUtf8Printable(QString::fromUtf8(key)));
}

// A null item reads as an empty string, so a missing item fails against a non-empty expectation
// instead of crashing the test.
QString shownText(QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}

// isVisible() is false when a parent is hidden too, so this covers whole pages. A null item counts
// as not shown, which means a negative check also holds for an item that was not created.
bool shown(QQuickItem* item)
{
    return item && item->isVisible();
}

// The sheet at the bottom of the stage, as the side panel opens it; what it reports is
// counted by the stage.
class DanmakuSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The address is set before the stage is built, so the sheet never exists with another
        // test's service configured.
        test::useAsCommentService(server);
        stage = std::make_unique<test::DanmakuStage>(R"(
Item {
    width: 1920; height: 1080
    property int closes: 0
    property int choices: 0
    property var chosenAnime
    property var chosenEpisode
    Rectangle { anchors.fill: parent; color: "#203048" }
    DanmakuSearchView {
        objectName: "sheet"
        y: 480; width: 1920; height: 600
        focus: true
        onSelectEpisode: (anime, episode) => { parent.chosenAnime = anime; parent.chosenEpisode = episode; parent.choices++ }
        onClose: parent.closes++
    }
}
)");
        // Without a root item every lookup below would work on null, so a QML error has to end the
        // test here.
        ASSERT_NE(stage->root(), nullptr);
        item("sheet")->forceActiveFocus();
    }

    QQuickItem* item(const char* name) const { return stage->item(QString::fromLatin1(name)); }
    int count(const char* property) const { return stage->root()->property(property).toInt(); }
    // Dereferences the sheet unchecked, so it is only for use after SetUp has passed.
    QObject* model() const { return item("sheet")->property("viewModel").value<QObject*>(); }

    // Types the keyword in the search field and searches with Enter.
    void search(const QString& keyword)
    {
        // Keys go to whatever holds the focus, and the text is added to what the field already
        // contains. A second search in one test therefore has to focus and empty the field first.
        stage->type(keyword);
        stage->press(Qt::Key_Return);
    }
    // Whether the "select" button of the episode at `row` holds the focus.
    bool selectFocused(int row) const
    {
        // The cell is looked up again on each poll, because a list creates its delegates some time
        // after the page opens.
        return test::waitUntil([&] {
            QQuickItem* button =
                test::findItem(item(qPrintable(QStringLiteral("episodeCell%1").arg(row))), "selectButton");
            return button && button->hasActiveFocus();
        });
    }
    bool loaded() const
    {
        // Tells that no search is running, not that one succeeded. It would also hold if no search
        // had started, so tests check the outcome separately.
        return test::waitUntil([&] { return !model()->property("isLoading").toBool(); });
    }

    // Declared before the stage and so destroyed after it: the sheet is gone before the server it
    // talks to.
    test::FixtureHttpServer server;
    std::unique_ptr<test::DanmakuStage> stage;
};

TEST_F(DanmakuSheet, FromTheFieldToAnEpisodeWithKeysAlone)
{
    // The answer is held until release(), which keeps the sheet in its loading state long enough
    // to check it.
    test::HeldAnswer answer(test::jsonAnswer(threeAnime));
    server.on("GET", test::episodeSearchPath, answer.handler());
    // The field is the first stop; blanks leave "search" disabled and search nothing.
    ASSERT_TRUE(stage->focused("searchInput"));
    EXPECT_TRUE(shown(item("emptyHint")));
    stage->grab("sheet-empty");
    stage->type("   ");
    EXPECT_FALSE(item("searchButton")->isEnabled());
    stage->press(Qt::Key_Return);
    EXPECT_FALSE(model()->property("isLoading").toBool());
    EXPECT_EQ(server.requestCount(), 0);

    stage->type("orbit ");
    EXPECT_TRUE(item("searchButton")->isEnabled());
    stage->press(Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(1));
    // The keyword goes out untrimmed: the three blanks typed earlier are still in the field, so
    // "orbit " follows them and each blank is sent as %20.
    EXPECT_EQ(server.requestsTo(test::episodeSearchPath).at(0).query, "anime=%20%20%20orbit%20");
    EXPECT_TRUE(shown(item("loading")));
    EXPECT_FALSE(shown(item("emptyHint")));
    stage->grab("sheet-loading");

    answer.release();
    ASSERT_TRUE(loaded());
    // The third cell is waited for, since the end of loading does not mean the list has built its
    // delegates.
    ASSERT_TRUE(test::waitUntil([&] { return shown(item("animeCell2")); }));
    EXPECT_TRUE(stage->focused("results"));
    stage->grab("sheet-results");

    stage->press(Qt::Key_Return);
    ASSERT_TRUE(shown(item("episodePage")));
    EXPECT_FALSE(shown(item("resultArea")));
    ASSERT_TRUE(selectFocused(0));
    stage->grab("sheet-episodes");
    // One step down from row 0 lands on the untitled episode 1102, which shows that an episode
    // without a title can be chosen as well.
    stage->press(Qt::Key_Down);
    ASSERT_TRUE(selectFocused(1));
    stage->press(Qt::Key_Return);
    EXPECT_EQ(count("choices"), 1);
    const QVariantMap anime = stage->root()->property("chosenAnime").toMap();
    EXPECT_EQ(anime.value("animeId").toLongLong(), 11);
    EXPECT_EQ(anime.value("animeTitle").toString(), "Orbital Garden");
    EXPECT_EQ(anime.value("episodes").toList().size(), 3) << "the whole anime goes out";
    EXPECT_EQ(stage->root()->property("chosenEpisode").toMap().value("episodeId").toLongLong(), 1102);
    // The sheet stays as it is: its opener closes it.
    EXPECT_TRUE(shown(item("episodePage")));
    EXPECT_EQ(count("closes"), 0);
}

TEST_F(DanmakuSheet, WhatACellAndAnEpisodePageShow)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(threeAnime));
    search("x");
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(test::waitUntil([&] { return shown(item("animeCell2")); }));

    struct Case
    {
        const char* cell;
        QString title;
        bool hasType;
        // The count line's number; empty for none.
        QString count;
        QString headerCount;
    };
    const QString unknown = text("unknown_anime");
    // Puts the number into the translated pattern by hand. With the untranslated key, "3" gives "共
    // 3 集".
    const auto counted = [](const QString& number) { return text("共 %lld 集").replace("%lld", number); };
    // A missing episode list and an empty one differ in the cell: the second anime has no list and
    // shows no count line, while the third has an empty list and shows 0. Both headers count 0.
    const Case cases[] = {
        {"animeCell0", "Orbital Garden", true, "3", "3"},
        {"animeCell1", unknown, false, {}, "0"},
        {"animeCell2", "Empty shelf", false, "0", "0"},
    };
    for (int row = 0; row < 3; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.cell);
        QQuickItem* cell = item(c.cell);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(shownText(test::findItem(cell, "animeTitle")), c.title);
        EXPECT_EQ(shown(test::findItem(cell, "typeDescription")), c.hasType);
        QQuickItem* countLine = test::findItem(cell, "episodeCount");
        EXPECT_EQ(shown(countLine), !c.count.isEmpty());
        if (!c.count.isEmpty())
            EXPECT_EQ(shownText(countLine), counted(c.count));

        // Its episode page: the header repeats the title and counts what the list holds.
        QMetaObject::invokeMethod(model(), "selectAnimeAt", Q_ARG(int, row));
        // The header is read without waiting, because the model's method is called directly on
        // this thread.
        EXPECT_EQ(shownText(item("headerTitle")), c.title);
        EXPECT_EQ(shownText(item("headerCount")), counted(c.headerCount));
        if (row == 1)
            stage->grab("sheet-episodes-unknown");
        // Returns to the result list, so each row is opened from the same state.
        QMetaObject::invokeMethod(model(), "deselectAnime");
    }

    // Untitled episodes show their id line alone.
    QMetaObject::invokeMethod(model(), "selectAnimeAt", Q_ARG(int, 0));
    // Waiting for the last episode's cell ensures that the three cells read below exist.
    ASSERT_TRUE(test::waitUntil([&] { return item("episodeCell2") != nullptr; }));
    const std::pair<const char*, bool> titled[] = {
        {"episodeCell0", true}, {"episodeCell1", false}, {"episodeCell2", false}};
    for (const auto& [name, hasTitle] : titled) {
        SCOPED_TRACE(name);
        QQuickItem* cell = item(name);
        EXPECT_EQ(shown(test::findItem(cell, "episodeTitle")), hasTitle);
        EXPECT_TRUE(shown(test::findItem(cell, "episodeIdLine")));
    }
    EXPECT_EQ(shownText(test::findItem(item("episodeCell1"), "episodeIdLine")),
              text("剧集标识 %lld").replace("%lld", "1102"));
}

TEST_F(DanmakuSheet, BackReturnsToTheResultsThenCloses)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(threeAnime));
    search("x");
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(stage->focused("results"));
    // Two steps down move from index 0 to index 2, the anime with an empty episode list.
    stage->press(Qt::Key_Down);
    stage->press(Qt::Key_Down);
    stage->press(Qt::Key_Return);
    ASSERT_TRUE(shown(item("episodePage")));
    // An empty list leaves the back button as the way on.
    EXPECT_TRUE(stage->focused("backButton"));

    stage->press(Qt::Key_Escape);
    EXPECT_TRUE(shown(item("resultArea")));
    EXPECT_EQ(item("results")->property("count").toInt(), 3);
    EXPECT_EQ(item("results")->property("currentIndex").toInt(), 2) << "back on the anime it opened";
    EXPECT_EQ(count("closes"), 0);

    stage->press(Qt::Key_Escape);
    EXPECT_EQ(count("closes"), 1);
}

TEST_F(DanmakuSheet, TheBackButtonAndCancelWithKeys)
{
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(threeAnime));
    search("x");
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(stage->focused("results"));
    stage->press(Qt::Key_Return);
    ASSERT_TRUE(selectFocused(0));
    // Row 0 is the first episode, so Up leaves the list for the back button above it.
    stage->press(Qt::Key_Up);
    ASSERT_TRUE(stage->focused("backButton"));
    stage->press(Qt::Key_Return);
    EXPECT_TRUE(shown(item("resultArea")));
    EXPECT_TRUE(stage->focused("results"));

    // Up from the first result reaches the field, Up again the toolbar's "cancel".
    stage->press(Qt::Key_Up);
    ASSERT_TRUE(stage->focused("searchInput"));
    stage->press(Qt::Key_Up);
    ASSERT_TRUE(stage->focused("cancelButton"));
    stage->press(Qt::Key_Return);
    EXPECT_EQ(count("closes"), 1);
}

TEST_F(DanmakuSheet, ASearchFromAnEpisodePageKeepsItUntilBack)
{
    // Both searches use the same path, so the handler tells them apart by the keyword in the
    // query.
    server.on("GET", test::episodeSearchPath, [](const test::HttpRequest& request) {
        return test::jsonAnswer(request.query.contains("second")
                                    ? R"({"hasMore":false,"animes":[{"animeId":99,"animeTitle":"Second"}]})"
                                    : threeAnime);
    });
    search("first");
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(stage->focused("results"));
    stage->press(Qt::Key_Return);
    ASSERT_TRUE(selectFocused(0));
    // The first Up reaches the back button, the second the search field.
    stage->press(Qt::Key_Up);
    stage->press(Qt::Key_Up);
    ASSERT_TRUE(stage->focused("searchInput"));
    // Five backspaces remove the five letters of "first", leaving the field empty for the next
    // keyword.
    for (int i = 0; i < 5; ++i)
        stage->press(Qt::Key_Backspace);
    stage->type("second");
    stage->press(Qt::Key_Return);
    // The new search runs behind the open page: neither its start nor its answer may replace the
    // episodes being looked at.
    EXPECT_TRUE(shown(item("episodePage")));
    EXPECT_FALSE(shown(item("loading")));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(shown(item("episodePage")));
    EXPECT_EQ(shownText(item("headerTitle")), "Orbital Garden");

    stage->press(Qt::Key_Escape);
    ASSERT_TRUE(shown(item("resultArea")));
    // Only going back reveals the new answer, with its single anime in row 0.
    EXPECT_EQ(shownText(test::findItem(item("animeCell0"), "animeTitle")), "Second");
}

// A search that found nothing because it failed says why in words, never with the hint to type
// a name, and puts the remote on "retry"; a retry the service answers shows the results.
TEST_F(DanmakuSheet, AFailedSearchSaysWhyAndOffersToTryAgain)
{
    test::HttpResponse reasonInHeader = test::jsonAnswer("", 403);
    reasonInHeader.withHeader("X-Error-Message", "Daily search limit reached");
    test::HttpResponse cut = test::jsonAnswer(threeAnime);
    // Announces far more bytes than the body holds, so the transfer ends early and the answer
    // counts as unreadable.
    cut.withHeader("Content-Length", "100000");
    const QString refusedTitle = QStringLiteral("The comment service refused this search.");
    // A refusal is recognised by status or by body: the first two cases answer 403, with the
    // reason in a header or in the JSON, while the silent one answers 200 with "success" false and
    // gives no reason.
    const struct
    {
        const char* what;
        std::optional<test::HttpResponse> answer; // none: a closed port
        QString title;
        QString reason;
    } cases[] = {
        {"refused-header", reasonInHeader, refusedTitle, "Daily search limit reached"},
        {"refused",
         test::jsonAnswer(
             R"({"success":false,"errorCode":403,"errorMessage":"Too many searches, wait a minute"})", 403),
         refusedTitle, "Too many searches, wait a minute"},
        {"refused-silently", test::jsonAnswer(R"({"success":false,"errorCode":7,"hasMore":false})"),
         refusedTitle, ""},
        {"no-answer", std::nullopt, "Cannot reach the comment service. Check the network connection.", ""},
        {"service-failed", test::jsonAnswer("<html>busy</html>", 500),
         "The comment service failed (HTTP 500).", ""},
        {"unreadable", cut, "The comment service's answer could not be read.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.answer) {
            // Set again for each answered case, because the closed-port case changes the shared
            // address and two more cases follow it.
            test::useAsCommentService(server);
            server.on("GET", test::episodeSearchPath, *c.answer);
        } else {
            OtherSettings::shared().setDanmakuBaseAddress(test::closedPortAddress());
        }
        // The failed keyword stays in the field and the focus moves to "retry", so both are reset.
        // Otherwise the second round would search for "lostlost".
        model()->setProperty("searchText", QString());
        item("searchInput")->forceActiveFocus();
        search(QStringLiteral("lost"));
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(test::waitUntil([&] { return shown(item("searchProblem")); }));
        EXPECT_FALSE(shown(item("emptyHint")));
        EXPECT_EQ(shownText(item("problemTitle")), c.title);
        EXPECT_EQ(shownText(item("refusalMessage")), c.reason);
        EXPECT_EQ(shown(item("refusalMessage")), !c.reason.isEmpty());
        // The reason is the service's own wording, so markup in it has to appear as typed
        // characters rather than be rendered.
        EXPECT_EQ(item("refusalMessage")->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_EQ(item("searchInput")->property("text").toString(), "lost");
        EXPECT_TRUE(stage->focused("retryButton")) << "the remote lands on the way to try again";
        stage->grab(QStringLiteral("sheet-failed-") + QLatin1String(c.what));
    }

    // In Chinese too.
    {
        test::LanguageScope chinese(UiLanguage::Language::Chinese);
        // Texts already on screen keep their old language until the engine evaluates their
        // bindings again. The title is the unreadable one because that case ran last.
        qmlEngine(stage->root())->retranslate();
        EXPECT_EQ(shownText(item("problemTitle")), QStringLiteral("无法读取弹幕服务的回答"));
        EXPECT_EQ(shownText(item("retryButton")), QStringLiteral("重试"));
        stage->grab(QStringLiteral("sheet-failed-unreadable-zh"));
    }
    // Evaluated again after the language scope has ended, since the title compared at the end is
    // English.
    qmlEngine(stage->root())->retranslate();

    // Up leaves "retry" for the field; Down comes back to it.
    stage->press(Qt::Key_Up);
    EXPECT_TRUE(stage->focused("searchInput"));
    stage->press(Qt::Key_Down);
    EXPECT_TRUE(stage->focused("retryButton"));

    // The service answers again: "retry" searches the same keyword and shows what it found.
    server.on("GET", test::episodeSearchPath, test::jsonAnswer(threeAnime));
    // The answered cases above have already left requests on this path, so the retry is measured
    // as exactly one more than before.
    const qsizetype asked = server.requestsTo(test::episodeSearchPath).size();
    stage->press(Qt::Key_Return);
    // The request is awaited first, because loaded() alone would also hold if "retry" had done
    // nothing.
    ASSERT_TRUE(
        test::waitUntil([&] { return server.requestsTo(test::episodeSearchPath).size() == asked + 1; }));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(test::waitUntil([&] { return shown(item("animeCell0")); }));
    EXPECT_FALSE(shown(item("searchProblem")));
    EXPECT_EQ(server.requestsTo(test::episodeSearchPath).last().query, "anime=lost");
    EXPECT_TRUE(stage->focused("results"));

    // No service set: the sheet says so; there is nothing to try again, and the remote stays
    // in the field.
    OtherSettings::shared().setDanmakuBaseAddress(QString());
    // Empties the field, which still holds "lost" from the retry.
    model()->setProperty("searchText", QString());
    item("searchInput")->forceActiveFocus();
    search(QStringLiteral("x"));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(test::waitUntil([&] { return shown(item("searchProblem")); }));
    EXPECT_EQ(shownText(item("problemTitle")),
              "No comment service is set. Enter its address under Settings, Other.");
    EXPECT_FALSE(shown(item("retryButton")));
    EXPECT_TRUE(stage->focused("searchInput"));
}

} // namespace
} // namespace orvane
