// The shell's small observable objects: layout metrics, tab-bar state, theme and page
// background, web page data and its records, and the media list model.

#include "core/registry/JsonText.h"
#include "player/TabBarVisibility.h"
#include "shell/AppPageProps.h"
#include "shell/AppTheme.h"
#include "shell/MediaItem.h"
#include "shell/MediaListModel.h"
#include "shell/RootTab.h"
#include "shell/TabViewModel.h"
#include "shell/WebPageData.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

using namespace orvane;

namespace {

// Checks the shell's observable objects by writing to them and counting their signals with
// QSignalSpy. The recurring rule is that a write which changes nothing should announce nothing,
// because each announcement makes bound pages work again. Two objects are reached through
// process-wide accessors, AppPageProps::shared() and TabBarVisibility::shared(), so tests must
// leave them as they found them. The record tests send values through JSON and back and expect
// malformed input to throw. The model tests follow one list through setItems(), setOrderedItems()
// and applyRatings(), reading the rows by role as a view would.
TEST(AppPageProps, StartsWithTheFixedMetricsAndOnlyPublishedOnesAnnounce)
{
    AppPageProps& props = AppPageProps::shared();
    EXPECT_EQ(&props, &AppPageProps::shared());
    EXPECT_EQ(props.kScrollContentTopMargin(), 44);
    EXPECT_EQ(props.kScrollContentBottomMargin(), 92);
    EXPECT_EQ(props.kAppNavigationBarHeight(), 36);
    EXPECT_EQ(props.kAppNavigationBarOffsetX(), 48);
    EXPECT_EQ(props.safeAreaInsets(), QMarginsF());

    QSignalSpy published(&props, &AppPageProps::kScrollContentTopMarginChanged);
    props.setKScrollContentTopMargin(50);
    EXPECT_EQ(published.count(), 1);
    // The plain heights have no change signal at all: writing them wakes no page.
    for (const char* name : {"statusBarHeight", "homeIndicatorHeight"}) {
        // Looks the property up by name through the meta object, since there is no change signal
        // that a spy could attach to.
        const QMetaProperty property =
            props.metaObject()->property(props.metaObject()->indexOfProperty(name));
        EXPECT_FALSE(property.hasNotifySignal()) << name;
    }
    // The object is shared by the whole process, so the starting value goes back; otherwise a
    // later test would read 50.
    props.setKScrollContentTopMargin(44);
}

TEST(TabViewModel, SmartVisibilityWritesOnlyChanges)
{
    TabViewModel model(nullptr);
    EXPECT_EQ(model.tab()->selectedTabIndex(), RootTab::home);
    EXPECT_TRUE(model.ui()->visible());
    QSignalSpy changes(model.ui(), &TabViewUIState::visibleChanged);

    struct Step
    {
        bool write;
        bool visible;
        // A running total since the spy was attached, not the signals of this step alone.
        int changes;
    };
    // Show while shown, hide twice, show once.
    const QList<Step> steps{{true, true, 0}, {false, false, 1}, {false, false, 1}, {true, true, 2}};
    for (const Step& step : steps) {
        model.ui()->smart().setVisible(step.write);
        EXPECT_EQ(model.ui()->visible(), step.visible);
        EXPECT_EQ(changes.count(), step.changes);
    }

    // The player's requests reach the window's state through the installed visibility.
    ASSERT_EQ(TabBarVisibility::shared(), model.ui());
    TabBarVisibility::shared()->setVisible(false);
    EXPECT_FALSE(model.ui()->visible());
    // Continues the total of the steps above: 2 from the loop and 1 for this hide.
    EXPECT_EQ(changes.count(), 3);
}

TEST(TabViewModel, PickedTabAndRawValues)
{
    TabViewModel model(nullptr);
    QSignalSpy picked(model.tab(), &TabViewDataState::selectedTabIndexChanged);
    // Writes the raw text through the property system instead of calling a typed setter, so the
    // conversion to RootTab is tested too.
    model.tab()->setProperty("selectedTabIndex", "search");
    EXPECT_EQ(model.tab()->selectedTabIndex(), RootTab::search);
    // Text that names no tab is dropped: the selection stays on search and the signal count stays
    // at 1, rather than falling back to home.
    model.tab()->setProperty("selectedTabIndex", "cloud_drive");
    EXPECT_EQ(model.tab()->selectedTabIndex(), RootTab::search);
    EXPECT_EQ(picked.count(), 1);

    EXPECT_EQ(roottab::fromRawValue("drive"), RootTab::drive);
    EXPECT_EQ(roottab::fromRawValue("cloud_drive"), std::nullopt);
}

// The shared pointer must go back to null when its state is destroyed, or a later caller would
// reach a deleted object. The inner block ends the model's life before the second check.
TEST(TabBarVisibility, ADestroyedStateIsForgotten)
{
    {
        TabViewModel model(nullptr);
        EXPECT_EQ(TabBarVisibility::shared(), model.ui());
    }
    EXPECT_EQ(TabBarVisibility::shared(), nullptr);
}

TEST(AppTheme, FreshThemeAndChangeOnlyViewport)
{
    AppTheme theme;
    EXPECT_TRUE(theme.allowUpdateBackground());
    EXPECT_EQ(theme.viewport(), QSizeF(0, 0));
    ASSERT_NE(theme.style(), nullptr);
    EXPECT_EQ(theme.style()->bgColor(), QColor(Qt::transparent));
    EXPECT_EQ(theme.style()->bgImage(), PageBackground::defaultImage());

    QSignalSpy viewport(&theme, &AppTheme::viewportChanged);
    // From the starting 0 by 0, the first write announces and the repeated one does not. A change
    // of height alone, to 1920 by 1000, counts as a new value and makes the total 2.
    theme.smart().setViewport({1920, 1080});
    theme.smart().setViewport({1920, 1080});
    EXPECT_EQ(viewport.count(), 1);
    theme.smart().setViewport({1920, 1000});
    EXPECT_EQ(viewport.count(), 2);
    EXPECT_EQ(theme.viewport(), QSizeF(1920, 1000));

    // The carousel replaces the whole background so observers of the theme see it.
    QSignalSpy style(&theme, &AppTheme::styleChanged);
    // Created without a parent. setStyle() makes the theme its QObject parent, so the theme
    // deletes it and the test must not.
    auto* backdrop = new PageBackground;
    backdrop->setBgImage(QUrl("https://127.0.0.1/backdrop.jpg"));
    theme.setStyle(backdrop);
    EXPECT_EQ(style.count(), 1);
    EXPECT_EQ(theme.style(), backdrop);
    EXPECT_EQ(backdrop->parent(), &theme);
}

TEST(PageBackground, TheShippedBackdropIsAResource)
{
    // QFile opens resources by a path that starts with a colon, not by a qrc URL, so the path is
    // taken from the URL and the colon put in front.
    EXPECT_TRUE(QFile::exists(":" + PageBackground::defaultImage().path()));
}

TEST(WebPageData, BookmarksAndHistory)
{
    WebPageData web;
    QSignalSpy history(&web, &WebPageData::historyChanged);
    // Adds the titles 0 to 100, one more than the list keeps. The newest goes to the front, so the
    // 101st add pushes out "0" and leaves "100" first and "1" last.
    for (int i = 0; i < 101; ++i)
        web.addHistoryItem(WebHistoryItem{.title = QString::number(i), .url = "https://127.0.0.1/"});
    ASSERT_EQ(web.history().size(), 100);
    EXPECT_EQ(web.history().first().title, "100");
    EXPECT_EQ(web.history().last().title, "1");
    web.clearHistory();
    EXPECT_TRUE(web.history().isEmpty());
    // One more than the 101 adds and the single clear, so signals do not match calls one to one:
    // at least one of these calls announces more than once.
    EXPECT_EQ(history.count(), 103);

    const WebBookmark a{.title = "a", .url = "https://127.0.0.1/a"};
    const WebBookmark b{.title = "b", .url = "https://127.0.0.1/b"};
    web.addBookmark(a);
    web.addBookmark(b);
    web.addBookmark(a);
    // Removal goes by id alone. The argument has a's id but another title, and after adding a, b
    // and a again only b is left, so no copy of a survives.
    web.removeBookmark(WebBookmark{.id = a.id, .title = "other"});
    ASSERT_EQ(web.bookmarks().size(), 1);
    EXPECT_EQ(web.bookmarks().first().id, b.id);
}

TEST(WebRecords, JsonKeepsEveryKeyAndRequiresIt)
{
    // Dates are written as seconds from the start of 2001 in UTC, which is 978307200 in Unix time.
    // This date is 60 seconds later, hence the 60 in the text below.
    const WebBookmark bookmark{.title = "Page",
                               .url = "https://127.0.0.1/",
                               .dateAdded = QDateTime::fromSecsSinceEpoch(978307260, Qt::UTC)};
    // The ordered type keeps keys in the order they were written, where plain nlohmann::json sorts
    // them; the exact text comparison needs that. The id is expected in upper case and without
    // braces.
    const nlohmann::ordered_json json = bookmark;
    EXPECT_EQ(json.dump(), R"({"id":")" + bookmark.id.toString(QUuid::WithoutBraces).toUpper().toStdString() +
                               R"(","title":"Page","url":"https://127.0.0.1/","dateAdded":60})");
    EXPECT_EQ(json.get<WebBookmark>().id, bookmark.id);

    struct Case
    {
        const char* name;
        const char* json;
    };
    // The first record ends at canGoBack and has no canGoForward; the second has text where a flag
    // belongs. Both must throw instead of being filled in with defaults.
    const QList<Case> broken{
        {"missing date", R"({"currentURL":"u","title":"t","canGoBack":true})"},
        {"text for a flag", R"({"currentURL":"u","title":"t","canGoBack":"yes","canGoForward":false})"},
    };
    for (const Case& c : broken)
        EXPECT_ANY_THROW(orvane::parseJson<nlohmann::ordered_json>(c.json).get<WebSession>()) << c.name;
    // QUuid turns text that is no UUID into a null id without an error, so the reader itself has
    // to reject "nope".
    EXPECT_ANY_THROW(
        orvane::parseJson<nlohmann::ordered_json>(R"({"id":"nope","title":"","url":"","visitDate":0})")
            .get<WebHistoryItem>());
}

TEST(MediaListModel, RolesAndItems)
{
    MediaListModel model;
    ORVXMediaModel item;
    item.id = "i1";
    item.title = "Title";
    item.image = std::make_shared<ORVXImageModel>(ORVXImageModel{.primary = "https://127.0.0.1/p.jpg"});
    QSignalSpy count(&model, &MediaListModel::countChanged);
    model.setItems({item});
    EXPECT_EQ(count.count(), 1);
    ASSERT_EQ(model.rowCount(), 1);
    // Roles are found by name, as QML delegates do, so renaming a role breaks this test as it
    // would break them.
    const QHash<int, QByteArray> roles = model.roleNames();
    const QModelIndex row = model.index(0);
    EXPECT_EQ(model.data(row, roles.key("title")).toString(), "Title");
    EXPECT_EQ(model.data(row, roles.key("primaryImage")).toString(), "https://127.0.0.1/p.jpg");
    // The image has no backdrop, and the role then gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(model.data(row, roles.key("backdropImage")).isValid());
    const MediaItem fromRole = model.data(row, roles.key("item")).value<MediaItem>();
    EXPECT_EQ(fromRole.id(), "i1");
    EXPECT_TRUE(fromRole.isValid());
    // A row past the end gives an invalid item, so callers can test isValid() instead of checking
    // the range first.
    EXPECT_FALSE(model.get(5).value<MediaItem>().isValid());
}

TEST(MediaListModel, OrderedRowsReadTheListThroughTheOrder)
{
    QList<ORVXMediaModel> loaded;
    for (const char* id : {"a", "b", "c"}) {
        ORVXMediaModel item;
        item.id = QString::fromLatin1(id);
        loaded.append(item);
    }
    MediaListModel model;
    model.setItems(loaded);
    // Each entry of the order is an index into the list: row 0 shows loaded[2], which is "c", row
    // 1 shows "a" and row 2 shows "b".
    const QList<ORVXMediaModel> replaced = model.setOrderedItems(loaded, {2, 0, 1});
    EXPECT_EQ(replaced.size(), 3);
    const auto idsByRole = [&model] {
        QStringList ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.data(model.index(row), MediaListModel::IdRole).toString());
        return ids;
    };
    const auto idsOfItems = [&model] {
        QStringList ids;
        for (const ORVXMediaModel& item : model.items())
            ids.append(item.id.value_or(QString()));
        return ids;
    };
    EXPECT_EQ(idsByRole(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(idsOfItems(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(model.get(0).value<MediaItem>().id(), "c");

    // The i-th table goes to the i-th row, whatever its place in the list; items() follows.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Two tables for three rows: "c" in row 0 gets 7.5, "a" in row 1 gets 6.0, and "b" in row 2
    // gets none.
    model.applyRatings({{{"imdb", 7.5f}}, {{"imdb", 6.0f}}});
    ASSERT_EQ(changed.count(), 1);
    // The changed range ends at row 1, so the row without a table is not announced.
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    const auto ratingOfRow = [&model](int row) {
        return model.data(model.index(row), MediaListModel::RatingsRole).toMap().value("imdb");
    };
    // Ratings are stored as float and read as double here. 7.5 and 6.0 are exact in both, so plain
    // equality holds.
    EXPECT_EQ(ratingOfRow(0).toDouble(), 7.5);
    EXPECT_EQ(ratingOfRow(1).toDouble(), 6.0);
    EXPECT_FALSE(ratingOfRow(2).isValid());
    EXPECT_EQ(model.items()[0].ratings->value("imdb"), 7.5f);
    EXPECT_FALSE(model.items()[2].ratings.has_value());
    // The caller's list is not touched.
    EXPECT_FALSE(loaded[2].ratings.has_value());

    // A plain list drops the order.
    model.setItems(loaded);
    EXPECT_EQ(idsByRole(), (QStringList{"a", "b", "c"}));
}

// A reload that brings back the rows a view shows must not make the view build them again:
// only a change of items or of their order resets the list.
TEST(MediaListModel, ReloadOfTheSameItemsKeepsTheRows)
{
    // Builds a record whose id and title follow from one letter. Leaving out the progress leaves
    // userData unset, which is not the same as a progress of 0.
    const auto item = [](const char* id, std::optional<double> played = {}, const char* poster = "p") {
        ORVXMediaModel media;
        media.id = QString::fromLatin1(id);
        media.title = QStringLiteral("Title ") + QString::fromLatin1(id);
        media.image = std::make_shared<ORVXImageModel>(
            ORVXImageModel{.primary = QStringLiteral("https://127.0.0.1/") + QString::fromLatin1(poster)});
        if (played)
            media.userData = ORVXMediaUserData{.playedPercentage = *played};
        return media;
    };
    const QList<ORVXMediaModel> shown{item("a"), item("b", 40.0), item("c")};
    struct Case
    {
        const char* name;
        QList<ORVXMediaModel> next;
        bool reset;
        QList<int> changedRows;
    };
    // Ids and their order decide on a reset. With the same ids in the same rows, only the rows
    // whose record differs are announced: in the third case row 0 for its new picture and row 1
    // for losing its 40 percent.
    const Case cases[] = {
        {"the same records", {item("a"), item("b", 40.0), item("c")}, false, {}},
        {"one record's progress", {item("a"), item("b", 55.0), item("c")}, false, {1}},
        {"a new picture and a record without progress",
         {item("a", {}, "q"), item("b"), item("c")},
         false,
         {0, 1}},
        {"another order", {item("b", 40.0), item("a"), item("c")}, true, {}},
        {"one item more", {item("a"), item("b", 40.0), item("c"), item("d")}, true, {}},
        {"one item less", {item("a"), item("b", 40.0)}, true, {}},
        {"another item in a row", {item("a"), item("x", 40.0), item("c")}, true, {}},
        {"nothing", {}, true, {}},
    };
    for (const Case& c : cases) {
        MediaListModel model;
        model.setItems(shown);
        // Attached after the first setItems(), so filling the empty model does not count as a
        // reset or a change of count.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy count(&model, &MediaListModel::countChanged);
        model.setItems(c.next);
        EXPECT_EQ(resets.count(), c.reset ? 1 : 0) << c.name;
        QList<int> changedRows;
        for (const QList<QVariant>& signal : changed) {
            // A signal carries the first and last row of a range, so it is unrolled into single
            // rows to compare with the expected list.
            const int first = signal[0].toModelIndex().row();
            for (int row = first; row <= signal[1].toModelIndex().row(); ++row)
                changedRows.append(row);
        }
        EXPECT_EQ(changedRows, c.changedRows) << c.name;
        // Neighbouring rows must be announced together: rows 0 and 1 come as one range, not as two
        // signals.
        EXPECT_LE(changed.count(), 1) << c.name;
        // Follows the size, not the reset: another order or another item in a row resets the model
        // but leaves the count unannounced.
        EXPECT_EQ(count.count(), c.next.size() != shown.size() ? 1 : 0) << c.name;
        // Whichever way, the rows read the new records.
        ASSERT_EQ(model.rowCount(), c.next.size()) << c.name;
        for (int row = 0; row < model.rowCount(); ++row) {
            const ORVXMediaModel& expected = c.next[row];
            const QModelIndex index = model.index(row);
            EXPECT_EQ(model.data(index, MediaListModel::IdRole).toString(), expected.id.value_or(QString()))
                << c.name;
            EXPECT_EQ(model.data(index, MediaListModel::PrimaryImageRole).toString(), expected.image->primary)
                << c.name;
            // A record without progress must give an invalid QVariant. This catches a reload that
            // keeps the old 40 in row 1 when the new record has none.
            EXPECT_EQ(model.data(index, MediaListModel::PlayedPercentageRole),
                      expected.userData ? QVariant(*expected.userData->playedPercentage) : QVariant())
                << c.name;
            EXPECT_EQ(model.get(row).value<MediaItem>().id(), expected.id.value_or(QString())) << c.name;
        }
    }
}

} // namespace
