/*
 * Checks that the table of symbol names is complete and that its names can be drawn. One test goes
 * through every entry and compares it with the fonts and pictures in the resources; another
 * collects the names written in the components' QML and looks each one up. The last two build
 * scenes, one for the handling of unknown names and one that grabs a picture of all symbols. The
 * table is a shared object, also reached from QML as SymbolTable.
 */
#include "components/SymbolTable.h"
#include "QuickStage.h"
#include "core/platform/Log.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>

using namespace orvane;

TEST(SymbolTable, EveryEntryDrawsSomething)
{
    SymbolTable& table = SymbolTable::shared();
    ASSERT_FALSE(table.glyphFamily().isEmpty()) << "the icon font is registered";
    // The raw fonts are loaded straight from the resources so that supportsCharacter asks this
    // very file; a font found by family name could be replaced by a fallback.
    const QRawFont iconFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), 48);
    ASSERT_TRUE(iconFont.isValid());
    // The "ic_fluent_…" names are glyphs of the shipped icon font at its own code points.
    const QRawFont fluentFont(QStringLiteral(":/fonts/FluentSystemIcons-Filled.ttf"), 48);
    ASSERT_TRUE(fluentFont.isValid());
    EXPECT_TRUE(QFontDatabase::families().contains("FluentSystemIcons-Filled")) << "registered";

    const QStringList names = table.names();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "no name twice";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto entry = SymbolTable::find(name);
        ASSERT_TRUE(entry);
        // Comparing the two flags as unequal fails both when an entry has neither a glyph nor a
        // picture and when it has both.
        ASSERT_NE(entry->glyph.isEmpty(), entry->picture.isEmpty()) << "a glyph or a picture";
        if (!entry->glyph.isEmpty()) {
            const bool fluent = name.startsWith("ic_fluent_");
            // An empty family stands for the default icon font, which is the one such glyphs are
            // looked up in on the next line.
            EXPECT_EQ(entry->family, fluent ? "FluentSystemIcons-Filled" : "");
            // toUcs4 joins surrogate pairs, so a glyph above U+FFFF is tested as one code point
            // and not as half of it.
            EXPECT_TRUE((fluent ? fluentFont : iconFont).supportsCharacter(entry->glyph.toUcs4().first()));
        } else {
            const QImage picture(entry->picture);
            EXPECT_FALSE(picture.isNull());
            // The entry holds a ":/" resource path, which QImage reads directly; putting "qrc" in
            // front turns it into the "qrc:/" URL that QML needs.
            EXPECT_EQ(table.pictureUrl(name), QUrl(QStringLiteral("qrc") + entry->picture));
        }
    }
}

TEST(SymbolTable, KnowsEveryNameTheInterfaceCodeUses)
{
    // The group names every page background and mask needs, and the symbols this module
    // draws itself; pages add theirs to the same table.
    QStringList used{QStringLiteral("common/background"), QStringLiteral("mask/gradient_bg"),
                     QStringLiteral("AppIcon")};
    // A symbol item's own `name` or `symbol`, not `Accessible.name`.
    const QRegularExpression literal(QStringLiteral(R"re((?<![.\w])(?:name|symbol):\s*"([^"]+)")re"));
    // The iterator does not go into subfolders. Only names written as a literal right after the
    // colon are found; one chosen by an expression is not.
    QDirIterator files(QStringLiteral(":/qt/qml/Orvane/Components"), {QStringLiteral("*.qml")});
    int scanned = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++scanned;
        for (const auto& match : literal.globalMatch(QString::fromUtf8(file.readAll())))
            used.append(match.captured(1));
    }
    // An empty or moved resource folder would give no files and let the final loop pass almost
    // unchecked. This count, and the known name below, show that files were read and the pattern
    // matched.
    EXPECT_GT(scanned, 10);
    EXPECT_TRUE(used.contains("arrow.trianglehead.2.clockwise.rotate.90"));
    for (const QString& name : used)
        EXPECT_TRUE(SymbolTable::find(name)) << name.toStdString();
}

TEST(SymbolTable, AnUnknownNameDrawsNothingAndIsLoggedOnce)
{
    // The sink is made before the stage so that it also catches what is logged while the scene
    // loads.
    log::CaptureSink sink;
    test::QuickStage stage(R"(
Row {
    SymbolImage { objectName: "unknown"; name: "no.such.symbol" }
    SymbolImage { objectName: "again"; name: "no.such.symbol" }
    SymbolImage { objectName: "empty" }
})");
    ASSERT_NE(stage.root(), nullptr);
    EXPECT_EQ(stage.child("unknown")->property("glyph").toString(), "");
    EXPECT_EQ(stage.child("unknown")->property("picture").toUrl(), QUrl());
    const QStringList unknown = sink.entries().filter(QStringLiteral("Unknown symbol: no.such.symbol"));
    // Two images ask for the same unknown name, yet one line is logged.
    EXPECT_EQ(unknown.size(), 1);
    EXPECT_TRUE(sink.entries().filter(QStringLiteral("Unknown symbol:")).size() == 1)
        << "an empty name is not reported";
}

// The only check is that the scene loads. Sixteen columns of 96 with gaps of 16 take 1776, which
// fits the page from x = 80, and every seventh symbol is green to show that the colour is applied.
TEST(SymbolTable, Gallery)
{
    // Every symbol and picture at the size a row header uses, for people to look over.
    test::QuickStage stage(R"(
Rectangle {
    width: 1920; height: 1080
    color: "#10141c"
    Grid {
        x: 80; y: 60
        columns: 16
        columnSpacing: 16; rowSpacing: 18
        Repeater {
            model: SymbolTable.names()
            Column {
                width: 96
                spacing: 4
                SymbolImage { anchors.horizontalCenter: parent.horizontalCenter; name: modelData; size: 48; color: index % 7 == 0 ? "#34C759" : "white" }
                Text { width: 96; text: modelData; color: "#8a93a6"; font.pixelSize: 10; elide: Text.ElideMiddle; horizontalAlignment: Text.AlignHCenter }
            }
        }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    stage.grab("symbol-gallery");
}
