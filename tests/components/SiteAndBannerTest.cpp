/*
 * Puts the site card, the hero banner and the rating indicator into a window and checks what they
 * draw, what they tell accessibility and how they answer keys and clicks. Each test builds its own
 * QuickStage from QML text, finds items by objectName, sets properties from C++ and reads the
 * results back from the child items. The site card tests share one scene whose root counts edit
 * and delete calls, so a test can tell which menu entry ran. Focus and the menu's opening and
 * closing are polled with waitUntil before the next key is sent, because a key goes to whatever
 * holds the focus at that moment.
 */
#include "QuickStage.h"
#include "components/SiteItem.h"
#include "shell/MediaItem.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace orvane;
using orvane::test::find;
using orvane::test::QuickStage;
using orvane::test::read;
using orvane::test::waitUntil;

namespace {

// findChild follows QObject parentage, so it also reaches menus and entries that are not held as
// QQuickItem here. A null parent gives null, which lets lookups be nested, siteMenu and then
// deleteEntry, without a check in between.
QObject* findObject(QObject* under, const char* name)
{
    return under ? under->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
}

// Sends the three events by hand because QTest::keyClick makes a press and a release with no
// repeat between them. sendEvent delivers synchronously, so the events may live on the stack and
// all have been handled on return.
void holdEnter(QWindow* window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    // A held key repeats; the first repeat is the long press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window, &repeat);
    // The release ends the hold, so the next key a test sends does not arrive while Enter still
    // counts as down.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// Two cards with opposite states: "plain" has the focus and an edit action only, while "chosen" is
// selected, current and has both actions. Both edit actions raise the same counter on the root, so
// a test must keep track of the running total across the cards.
constexpr auto siteStage = R"(
Item {
    id: root
    width: 1920; height: 1080
    property int edits: 0
    property int deletes: 0
    SiteItemTemplate.style: SiteItemCardStyle {}
    Row {
        x: 100; y: 100; spacing: 40
        SiteItemTemplateView {
            objectName: "plain"; width: 400; focus: true
            editAction: () => root.edits++
        }
        SiteItemTemplateView {
            objectName: "chosen"; width: 400
            isSelected: true; isCurrent: true
            editAction: () => root.edits++
            deleteAction: () => root.deletes++
        }
    }
}
)";

} // namespace

TEST(SiteCard, TextsMarksAndAccessibility)
{
    QuickStage stage(siteStage);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* plain = stage.child("plain");
    QQuickItem* chosen = stage.child("chosen");
    // An empty name and no type bring out the fallbacks: the address is shown as the title too,
    // and the icon is the general server.rack, not a logo.
    plain->setProperty("site", QVariant::fromValue(SiteItem("", "http://192.0.2.7:8096", std::nullopt)));
    chosen->setProperty("site", QVariant::fromValue(SiteItem("Living room", "http://192.0.2.1:8096",
                                                             SiteModel::SiteType::emby)));

    // The drawn parts are looked up below the item in the view's body property, which is also the
    // item that carries the accessible texts and menuOpen.
    QQuickItem* plainBody = read(plain, "body").value<QQuickItem*>();
    QQuickItem* chosenBody = read(chosen, "body").value<QQuickItem*>();
    EXPECT_EQ(plain->width(), 400) << "the card fills what its host gives";
    EXPECT_EQ(read(find(plainBody, "siteName"), "text").toString(), "http://192.0.2.7:8096") << "no name";
    EXPECT_EQ(read(find(plainBody, "siteAddress"), "text").toString(), "http://192.0.2.7:8096");
    // Eliding in the middle keeps both ends of a long address readable, the scheme at the front
    // and the port at the back.
    EXPECT_EQ(read(find(plainBody, "siteName"), "elide").toInt(), Qt::ElideMiddle);
    EXPECT_EQ(read(find(plainBody, "typeIcon"), "name").toString(), "server.rack");
    EXPECT_FALSE(read(find(plainBody, "currentMark"), "visible").toBool());
    // border is a grouped property, so it is read as an object first and its color after that. The
    // outline item is there in both states and differs by its alpha: 0 when not selected, above 0
    // when selected.
    EXPECT_EQ(read(find(plainBody, "selectionOutline"), "border")
                  .value<QObject*>()
                  ->property("color")
                  .value<QColor>()
                  .alpha(),
              0);

    EXPECT_EQ(read(find(chosenBody, "typeIcon"), "name").toString(), "logo_emby");
    EXPECT_TRUE(read(find(chosenBody, "currentMark"), "visible").toBool());
    EXPECT_GT(read(find(chosenBody, "selectionOutline"), "border")
                  .value<QObject*>()
                  ->property("color")
                  .value<QColor>()
                  .alpha(),
              0);

    // The name is the title plus ", current site" for the current card; the plain card below gives
    // its bare address, so the suffix comes from the state and not from the type of card.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(chosenBody);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), "Living room, current site");
    EXPECT_EQ(card->text(QAccessible::Description),
              "Press to switch to this site; long-press or right-click for more");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plainBody)->text(QAccessible::Name),
              "http://192.0.2.7:8096");
    stage.grab("site-cards");
}

// The steps build on each other: the edit and delete counters are not reset, so each expected
// count includes the choices made earlier in the test.
TEST(SiteCard, MenuKeyOrHeldEnterOpensTheMenuAndEnterActivates)
{
    QuickStage stage(siteStage);
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* plain = stage.child("plain");
    QQuickItem* chosen = stage.child("chosen");
    // Keys are sent to the window, which hands them to its focus item; a key sent before the card
    // has the focus would not reach it.
    ASSERT_TRUE(waitUntil([&] { return plain->hasActiveFocus(); }));

    // The string form of SIGNAL is needed because the card is held as a QQuickItem, which has no
    // activated member to point to.
    QSignalSpy activated(plain, SIGNAL(activated()));
    QTest::keyClick(stage.window(), Qt::Key_Return);
    EXPECT_EQ(activated.count(), 1);

    // Without a delete action the menu has the edit entry only.
    QQuickItem* plainBody = read(plain, "body").value<QQuickItem*>();
    QTest::keyClick(stage.window(), Qt::Key_Menu);
    ASSERT_TRUE(waitUntil([&] { return read(plainBody, "menuOpen").toBool(); }));
    QObject* menu = findObject(plainBody, "siteMenu");
    // The delete entry still exists in the menu when there is no action for it; it is hidden, so
    // the check is on visible and not on the lookup failing.
    EXPECT_FALSE(read(findObject(menu, "deleteEntry"), "visible").toBool());
    EXPECT_EQ(read(findObject(menu, "editEntry"), "text").toString(), "Edit");
    // With the menu open this Return goes to the menu, whose first entry is already the current
    // one. It has to raise edits while activated stays at 1.
    QTest::keyClick(stage.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !read(plainBody, "menuOpen").toBool(); }));
    EXPECT_EQ(stage.root()->property("edits").toInt(), 1) << "the first entry is edit";
    EXPECT_EQ(activated.count(), 1) << "choosing an entry does not activate the card";

    // Holding Enter on the card with a delete action offers both entries.
    chosen->forceActiveFocus();
    QQuickItem* chosenBody = read(chosen, "body").value<QQuickItem*>();
    holdEnter(stage.window());
    ASSERT_TRUE(waitUntil([&] { return read(chosenBody, "menuOpen").toBool(); }));
    QObject* deleteEntry = findObject(findObject(chosenBody, "siteMenu"), "deleteEntry");
    EXPECT_TRUE(read(deleteEntry, "visible").toBool());
    EXPECT_EQ(read(deleteEntry, "text").toString(), "Delete");
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(deleteEntry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name), "Delete site");
    EXPECT_EQ(entry->text(QAccessible::Description), "Deletes this site after asking");
    stage.grab("site-card-menu");
    // One step down moves from edit, the first entry, to delete.
    QTest::keyClick(stage.window(), Qt::Key_Down);
    QTest::keyClick(stage.window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return stage.root()->property("deletes").toInt() == 1; }));
    // Still the 1 from the plain card: choosing delete must not run edit as well.
    EXPECT_EQ(stage.root()->property("edits").toInt(), 1);

    // Escape and the remote's Back close the menu with no choice, the remote on the card.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        chosen->forceActiveFocus();
        QTest::keyClick(stage.window(), Qt::Key_Menu);
        ASSERT_TRUE(waitUntil([&] { return read(chosenBody, "menuOpen").toBool(); }));
        QTest::keyClick(stage.window(), key);
        ASSERT_TRUE(waitUntil([&] { return !read(chosenBody, "menuOpen").toBool(); }));
        // The focus may come back a little after menuOpen turns false, so it is waited for. It may
        // rest on the card or on an item inside it, hence the ancestor check.
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem* on = stage.window()->activeFocusItem();
            return on && (on == chosen || chosen->isAncestorOf(on));
        }));
    }
    // Both totals are the same as before the loop, so neither key ran an entry.
    EXPECT_EQ(stage.root()->property("edits").toInt(), 1);
    EXPECT_EQ(stage.root()->property("deletes").toInt(), 1);
}

TEST(HeroBanner, SubtitleLineAccessibilityAndTap)
{
    QuickStage stage(R"(
Item {
    width: 1920; height: 1080
    property int taps: 0
    HeroBannerCard { objectName: "banner"; x: 100; y: 100; width: 800; onTapped: parent.taps++ }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    QQuickItem* banner = stage.child("banner");
    // The banner gets a width only and works out its height: 800 * 9 / 16 = 450.
    EXPECT_EQ(banner->height(), 450) << "16:9 of the offered width";

    ORVXMediaModel record;
    record.title = QStringLiteral("Arrival");
    record.productionYear = QStringLiteral("2016");
    banner->setProperty("media", QVariant::fromValue(MediaItem(record)));
    EXPECT_TRUE(find(banner, "heroSubtitle")->isVisible());
    EXPECT_EQ(read(find(banner, "heroSubtitle"), "text").toString(), "2016");
    EXPECT_EQ(read(find(banner, "heroTitle"), "maximumLineCount").toInt(), 2);

    record.productionYear.reset();
    // The year is cleared in the record and media is then set again with a new MediaItem; the
    // subtitle must hide instead of keeping "2016".
    banner->setProperty("media", QVariant::fromValue(MediaItem(record)));
    EXPECT_FALSE(find(banner, "heroSubtitle")->isVisible());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(banner);
    ASSERT_NE(accessible, nullptr);
    // The separator stays when there is no subtitle, so the name ends in a comma and a space.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Featured: Arrival, ");
    EXPECT_EQ(accessible->text(QAccessible::Description), "Double tap to view details");

    // The banner covers 100 to 900 across and 100 to 550 down, so (500, 300) falls inside it. The
    // handler counts on the banner's parent, which is the root.
    QTest::mouseClick(stage.window(), Qt::LeftButton, {}, QPoint(500, 300));
    EXPECT_EQ(stage.root()->property("taps").toInt(), 1);
}

TEST(RatingIndicator, LogoAndValueFromASource)
{
    QuickStage stage(R"(
Column {
    RatingIndicator { objectName: "rt"; rating: CardInfo.rottenTomatoes(93) }
    RatingIndicator { objectName: "zero"; rating: CardInfo.rottenTomatoes(0) }
    RatingIndicator { objectName: "imdb"; rating: CardInfo.imdb(7.46) }
    RatingIndicator { objectName: "symbol"; icon: "heart.fill"; value: "12"; color: "red" }
}
)");
    ASSERT_NE(stage.root(), nullptr);
    // Expected texts show the formatting: 93 becomes "93%", 0 is a real rating and gives "0%", and
    // 7.46 is rounded to one decimal, "7.5". The last case sets icon and value directly without a
    // rating, and its icon is then a symbol and not an asset.
    const struct
    {
        const char* name;
        const char* icon;
        const char* value;
        bool asset;
    } cases[] = {
        {"rt", "logo_rt", "93%", true},
        {"zero", "logo_rt", "0%", true},
        {"imdb", "logo_imdb", "7.5", true},
        {"symbol", "heart.fill", "12", false},
    };
    for (const auto& c : cases) {
        QQuickItem* indicator = stage.child(c.name);
        EXPECT_EQ(read(find(indicator, "ratingIcon"), "name").toString(), c.icon);
        EXPECT_EQ(read(find(indicator, "ratingValue"), "text").toString(), c.value);
        EXPECT_EQ(read(indicator, "iconIsAsset").toBool(), c.asset);
    }
    EXPECT_EQ(read(find(stage.child("symbol"), "ratingIcon"), "color").value<QColor>(), QColor("red"));
}
