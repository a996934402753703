// The playback-rate menu: its table, its choices through the object, and the QML menu
// opened offscreen and driven by keys.
#include "components/QuickStage.h"
#include "icons/Icons.h"
#include "player/ORVXSpeedContextMenu.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QQmlProperty>
#include <QTest>

using namespace orvane;

// Checks the table without any QML. Titles and glyphs are gathered into two lists in menu order,
// so a swapped pair of entries fails as well as a missing one.
TEST(ORVXSpeedContextMenu, SixRatesWithTheirGlyphs)
{
    ORVXSpeedContextMenu speeds;
    const ORVXSpeedContextMenu::Menu menu = speeds.speedMenu();
    // The table holds a translation key; the QML test below sees the text it turns into.
    EXPECT_EQ(menu.titleKey, "setting.video.play_rate");
    QStringList titles;
    for (const auto& action : menu.children)
        titles.append(action.title);
    EXPECT_EQ(titles, QStringList({"0.5x", "1.0x", "1.2x", "1.5x", "1.8x", "2.0x"}));
    QStringList glyphs;
    for (const auto& action : menu.children)
        glyphs.append(action.glyph);
    // The glyphs of the icon font at U+E855, U+E84B, U+E83C, U+E841, U+E846 and U+E850.
    EXPECT_EQ(glyphs, QStringList({QStringView(Icons::ic_fluent_multiplier_5x_24_filled).toString(),
                                   QStringView(Icons::ic_fluent_multiplier_1x_24_filled).toString(),
                                   QStringView(Icons::ic_fluent_multiplier_1_2x_24_filled).toString(),
                                   QStringView(Icons::ic_fluent_multiplier_1_5x_24_filled).toString(),
                                   QStringView(Icons::ic_fluent_multiplier_1_8x_24_filled).toString(),
                                   QStringView(Icons::ic_fluent_multiplier_2x_24_filled).toString()}));
    // The list above compares constants with constants, so this line ties the first one to its
    // actual code point.
    EXPECT_EQ(glyphs.front(), QString(QChar(0xE855)));
    // The second way to get the menu must offer the same number of rates.
    EXPECT_EQ(speeds.menuConfiguration().children.size(), 6u);
}

// Takes one entry's handler and calls it in three situations: before a callback is set, with one
// set, and after the menu object has gone.
TEST(ORVXSpeedContextMenu, ChoosingARateHandsItsTextOnWhileTheMenuExists)
{
    auto speeds = std::make_unique<ORVXSpeedContextMenu>();
    // A copy of the entries, not a reference: the iterator found below must stay valid, and the
    // handler must still be callable after the menu object is destroyed.
    const auto actions = speeds->speedMenu().children;
    const auto rate15 =
        std::find_if(actions.begin(), actions.end(), [](const auto& a) { return a.title == "1.5x"; });
    ASSERT_NE(rate15, actions.end());

    rate15->handler(); // no callback: nothing happens
    QVariantList chosen;
    // The callback is set after the handler was taken, so the handler has to look it up when it is
    // called, not when the entry is made.
    speeds->onClick = [&](const QVariant& rate) { chosen.append(rate); };
    rate15->handler();
    EXPECT_EQ(chosen, QVariantList{"1.5x"});
    // choose takes a text and checks it against the table, so a rate that is not listed leaves the
    // record at one entry.
    speeds->choose("3.0x");
    EXPECT_EQ(chosen.size(), 1) << "no such rate";

    speeds.reset();
    rate15->handler(); // the menu object is gone: nothing happens
    EXPECT_EQ(chosen.size(), 1);
}

// Opens the QML menu over a speeds object made in the same scene, so a key press travels from the
// window through the menu to onClick.
TEST(SpeedContextMenu, OpensWithItsTitleAndChoosesByKeys)
{
    test::QuickStage stage(R"(
import Orvane.Player
Item {
    width: 1920; height: 1080
    ORVXSpeedContextMenu { id: speeds; objectName: "speeds" }
    Text { x: 120; y: 80; text: "Player"; color: "white"; font.pixelSize: 48 }
    SpeedContextMenu { objectName: "menu"; speeds: speeds; x: 780; y: 240 }
})");
    auto* speeds = stage.child<ORVXSpeedContextMenu>("speeds");
    // The root is null when the scene fails to load; the guard turns that into a failed assertion
    // instead of a crash.
    QObject* menu = stage.root() ? stage.root()->findChild<QObject*>("menu") : nullptr;
    ASSERT_NE(speeds, nullptr);
    ASSERT_NE(menu, nullptr);
    QVariantList chosen;
    speeds->onClick = [&](const QVariant& rate) { chosen.append(rate); };

    EXPECT_EQ(QQmlProperty::read(menu, "title").toString(), "Playback Speed");
    QMetaObject::invokeMethod(menu, "open");
    // Opening may take several frames, and the entries and keys below need the menu fully open.
    ASSERT_TRUE(test::waitUntil([&] { return QQmlProperty::read(menu, "opened").toBool(); }));
    ASSERT_EQ(QQmlProperty::read(menu, "count").toInt(), 7) << "the title and six rates";
    // Six entries after the title, each showing its glyph as an image drawn by the icon
    // font's renderer.
    for (int index = 1; index <= 6; ++index) {
        // Starts as null, so a failed itemAt call is caught by the assertion. Index 0 is the
        // title, which is why the rates run from 1 to 6.
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(QQmlProperty::read(entry, "text").toString().toStdString());
        auto* glyph = entry->findChild<QQuickItem*>("glyph");
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(QQmlProperty::read(glyph, "source").toString().startsWith("image://icon/24/"));
        EXPECT_GT(QQmlProperty::read(glyph, "sourceSize").toSize().height(), 0);
        // Waits for the picture itself, since a well-formed address and a size do not prove that
        // the renderer drew anything.
        EXPECT_TRUE(test::waitUntil([&] { return QQmlProperty::read(glyph, "status").toInt() == 1; }))
            << "Image.Ready";
    }
    QQuickItem* first = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 1));
    EXPECT_EQ(QQmlProperty::read(first, "text").toString(), "0.5x");

    // Down to the fourth rate (after the title) and Enter.
    for (int i = 0; i < 10 && QQmlProperty::read(menu, "currentIndex").toInt() != 4; ++i)
        QTest::keyClick(stage.window(), Qt::Key_Down);
    ASSERT_EQ(QQmlProperty::read(menu, "currentIndex").toInt(), 4);
    test::grabScreen(*stage.window(), QStringLiteral("player-speed-menu"));
    QTest::keyClick(stage.window(), Qt::Key_Return);
    EXPECT_EQ(chosen, QVariantList{"1.5x"});
    EXPECT_TRUE(test::waitUntil([&] { return !QQmlProperty::read(menu, "visible").toBool(); }));

    // Escape and the remote's Back each close it with no choice.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(test::waitUntil([&] { return QQmlProperty::read(menu, "opened").toBool(); }));
        QTest::keyClick(stage.window(), key);
        EXPECT_TRUE(test::waitUntil([&] { return !QQmlProperty::read(menu, "visible").toBool(); }));
    }
    // Still the one choice made with Enter, so neither closing key handed on the entry that was
    // current.
    EXPECT_EQ(chosen, QVariantList{"1.5x"});
}
