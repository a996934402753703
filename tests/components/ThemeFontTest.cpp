/*
 * Checks which font family, pixel size and weight ThemeFont gives for a theme font name, and that
 * QML text bound to it follows a change of that name. The name lives in the shared
 * AppearancesSettings, so a value set in one test is visible to the next; tests that set a name
 * put the empty one back, which stands for the system font. The last test shapes titles in many
 * scripts and looks for missing glyphs.
 */
#include "components/ThemeFont.h"
#include "QuickStage.h"
#include "components/FontSize.h"
#include "components/TVTextStyle.h"
#include "core/storage/UserDefaults.h"
#include "settings/AppearancesSettings.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

using namespace orvane;

namespace {

// Asked from Qt at run time, because the general font differs between machines and a fixed name
// would tie the tests to one of them.
QString systemFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

TEST(ThemeFont, TakesTheSettingsNameOrTheSystemFont)
{
    AppearancesSettings& settings = AppearancesSettings::shared();
    // One reference serves the whole loop: a new name has to show through this same object,
    // without any call to reload it.
    const ThemeFont& fonts = ThemeFont::shared();
    // Two names do not come back as they went in: the empty one gives the system family, and
    // "TwemojiMozilla" gives the family name written with a space.
    const struct
    {
        const char* name;
        QString family;
    } cases[] = {
        {"", systemFamily()},
        {"DejaVu Serif", QStringLiteral("DejaVu Serif")},
        // Not installed: still that name; the font machinery falls back per glyph.
        {"No Such Family", QStringLiteral("No Such Family")},
        {"TwemojiMozilla", QStringLiteral("Twemoji Mozilla")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setThemeFontName(QString::fromUtf8(c.name));
        EXPECT_EQ(fonts.family(), c.family);
        const QFont plain = fonts.themeFontOfSize(40);
        EXPECT_EQ(plain.family(), c.family);
        EXPECT_EQ(plain.pixelSize(), 40);
        EXPECT_EQ(plain.weight(), QFont::Normal);
        const QFont medium = fonts.themeFontOfSize(28, int(QFont::Medium));
        EXPECT_EQ(medium.family(), c.family);
        EXPECT_EQ(medium.weight(), QFont::Medium);
        // Compares whole QFont values, so a design that altered size, weight or family would be
        // caught.
        EXPECT_EQ(fonts.themeFontOfSize(28, int(QFont::Medium), QStringLiteral("serif")), medium)
            << "the design changes nothing";
        EXPECT_EQ(fonts.themeFont(), fonts.themeFontOfSize(FontSize::headline));
        // The line above compares with the constant alone; the literal 26 also catches a change of
        // FontSize::headline itself.
        EXPECT_EQ(fonts.themeFont().pixelSize(), 26);
    }
    // FixedFontsAndTextStyles expects the system family without setting a name, so the last case
    // must not stay in the shared settings. The loop holds EXPECTs and no ASSERT, so this reset is
    // reached even after a failed check.
    settings.setThemeFontName({});
    EXPECT_TRUE(ThemeFont::isFontFamilyInstalled(QStringLiteral("No Such Family")));
}

TEST(ThemeFont, FixedFontsAndTextStyles)
{
    const ThemeFont& fonts = ThemeFont::shared();
    EXPECT_EQ(fonts.iconFont().family(), "FluentSystemIcons-Filled");
    EXPECT_EQ(fonts.iconFont().pixelSize(), 26);
    EXPECT_EQ(fonts.emojiFont(30).family(), "Twemoji Mozilla");
    EXPECT_EQ(fonts.emojiFont(30).pixelSize(), 30);

    // The text styles have sizes of their own: Title is 38 here, while FontSize.title comes out as
    // 28 in the bound text below.
    const struct
    {
        TVTextStyle style;
        int size;
        QFont::Weight weight;
    } styles[] = {
        {TVTextStyle::Heading, 48, QFont::Bold},  {TVTextStyle::Title, 38, QFont::DemiBold},
        {TVTextStyle::Body, 29, QFont::Normal},   {TVTextStyle::Caption, 24, QFont::Normal},
        {TVTextStyle::Button, 38, QFont::Medium},
    };
    for (const auto& s : styles) {
        const QFont font = fonts.textStyleFont(int(s.style));
        EXPECT_EQ(font.pixelSize(), s.size);
        EXPECT_EQ(font.weight(), s.weight);
        EXPECT_EQ(font.family(), systemFamily());
    }
}

TEST(ThemeFont, ASettingsChangeReachesABoundTextAtOnce)
{
    // Set before the scene loads, so that the first reading of the bindings is the system font
    // whatever ran earlier.
    AppearancesSettings::shared().setThemeFontName({});
    test::QuickStage stage(R"(
Rectangle {
    width: 1920; height: 1080
    color: "#10141c"
    Column {
        x: 120; y: 120
        spacing: 24
        Text {
            objectName: "title"
            text: "Theme font at the title size"
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.title
        }
        Text {
            objectName: "large"
            text: "Large title 56"
            color: "white"
            font.family: ThemeFont.family
            font.pixelSize: FontSize.largeTitle
            font.weight: Font.Bold
        }
        Text { text: "Headline 26 · body 22 · callout 20 · caption 18"; color: "#c8cdd6"
               font.family: ThemeFont.family; font.pixelSize: FontSize.headline }
        TVTextStyleModifier { objectName: "styled"; style: TVTextStyle.Heading; text: "TV heading style" }
    }
})");
    ASSERT_NE(stage.root(), nullptr);
    QObject* title = stage.child<QObject>("title");
    EXPECT_EQ(title->property("font").value<QFont>().family(), systemFamily());
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 28);
    EXPECT_EQ(stage.child<QObject>("large")->property("font").value<QFont>().pixelSize(), 56);
    EXPECT_EQ(stage.child<QObject>("styled")->property("font").value<QFont>().pixelSize(), 48);
    stage.grab("theme-font-system");

    // No event loop turn lies between this call and the reads below, so the new name has to reach
    // the existing Text items through their bindings during the call.
    AppearancesSettings::shared().setThemeFontName(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(title->property("font").value<QFont>().family(), "DejaVu Serif");
    EXPECT_EQ(stage.child<QObject>("large")->property("font").value<QFont>().family(), "DejaVu Serif");
    stage.grab("theme-font-serif");
    AppearancesSettings::shared().setThemeFontName({});
}

// Library titles come in many scripts; a title drawn in the theme font, with the fallbacks the
// font machinery picks for it, must have a glyph for every letter (no boxes).
TEST(ThemeFont, EveryScriptOfTheLibraryTitlesHasItsGlyphs)
{
    const QStringList titles{
        QStringLiteral("Nachtzug nach Süden"), QStringLiteral("Тихий берег"),
        QStringLiteral("Η Θάλασσα του Νότου"), QStringLiteral("Yalı Çapkını"),
        QStringLiteral("夏の終わり"),          QStringLiteral("月光下的城市"),
        QStringLiteral("서울의 밤"),           QStringLiteral("ليالي القاهرة"),
        QStringLiteral("אור ראשון"),           QStringLiteral("सपनों का शहर"),
        QStringLiteral("เมืองแห่งแสง"),
    };
    const QFont font = ThemeFont::shared().themeFontOfSize(FontSize::callout);
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        QTextLayout layout(title, font);
        layout.beginLayout();
        // No width is set on the line, so endLayout puts the whole title on it and no letter is
        // left out of the check.
        layout.createLine();
        layout.endLayout();
        // Qt splits the text into runs by the font that draws it, so a title that needs fallback
        // fonts can give several, each with its own family.
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // Without a run the loops below would have nothing to check and the title would pass.
        ASSERT_FALSE(runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            const QString family = run.rawFont().familyName();
            // Index 0 is the glyph a font draws for a character it lacks, usually an empty box.
            for (const quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << "no glyph in " << family.toStdString();
        }
    }
}
