/*
 * Exercises font registration against Qt's font database, which the whole process shares. Tests
 * that add fonts therefore hold a guard that empties the application fonts first and puts the
 * shipped ones back at the end. Font files come from the program's resources and from DejaVu fonts
 * that must be installed on the machine.
 */
#include "components/FontManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

using namespace orvane;

namespace {

constexpr auto dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The process's font database without application fonts while a test registers its own, as
// a process that has not started the interface has it; afterwards the test's fonts (whose
// files go with the test) are gone and the shipped ones are back if they were registered.
class ApplicationFontsSetAside
{
public:
    // The flag is read in the initialiser list, before the body removes the fonts; read afterwards
    // it would miss the shipped icon font, which stands here for the whole shipped set.
    ApplicationFontsSetAside()
        : shippedRegistered_(FontManager::isFontAvailable(QString::fromLatin1(FontManager::iconFontName)))
    {
        QFontDatabase::removeAllApplicationFonts();
    }
    ~ApplicationFontsSetAside()
    {
        QFontDatabase::removeAllApplicationFonts();
        if (shippedRegistered_)
            FontManager::shared().registerFonts();
    }
    // A copy would run the destructor's removal and registration twice.
    ApplicationFontsSetAside(const ApplicationFontsSetAside&) = delete;
    ApplicationFontsSetAside& operator=(const ApplicationFontsSetAside&) = delete;

private:
    bool shippedRegistered_;
};

} // namespace

TEST(FontManager, RegistersAnOtfOnlyFontAndSkipsOnesAlreadyPresent)
{
    const ApplicationFontsSetAside fonts;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The shipped icon font, stored under the name only as an "otf" file.
    ASSERT_TRUE(QFile::copy(":/fonts/FluentSystemIcons-Filled.ttf", folder.filePath("Icons.otf")));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(dejaVu), folder.filePath("Sans.ttf")));

    EXPECT_FALSE(FontManager::isFontAvailable("FluentSystemIcons-Filled"));
    EXPECT_FALSE(FontManager::isFontRegistered(folder.filePath("Icons.otf")));
    // This copy was never loaded: it counts as registered because the installed DejaVu font
    // already provides it.
    EXPECT_TRUE(FontManager::isFontRegistered(folder.filePath("Sans.ttf"))) << "a system font";

    const FontManager manager(folder.path());
    // Taken before the four calls below, of which only the first may add a family: the others
    // repeat it, name a font already present, or name no file.
    const QStringList before = QFontDatabase::families();
    manager.registerFont("Icons");
    EXPECT_TRUE(FontManager::isFontAvailable("FluentSystemIcons-Filled"));
    manager.registerFont("Icons");
    manager.registerFont("Sans");
    manager.registerFont("Missing");
    EXPECT_EQ(QFontDatabase::families().size(), before.size() + 1) << "only the one new family";
}

TEST(FontManager, AddsAFontFromTheResourcesOrAFileAndRefusesAMissingOne)
{
    const ApplicationFontsSetAside fonts;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString resource = QStringLiteral(":/fonts/MaterialIcons-Regular.ttf");
    ASSERT_TRUE(QFile::copy(resource, folder.filePath("Icons.ttf")));

    // Both paths hold the same font, and the first is still registered when the second is added,
    // so this call must give a valid id even for a family already present.
    for (const QString& path : {resource, folder.filePath("Icons.ttf")}) {
        const int id = FontManager::addApplicationFont(path);
        ASSERT_GE(id, 0) << qPrintable(path);
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{"Material Icons"})
            << qPrintable(path);
    }
    EXPECT_EQ(FontManager::addApplicationFont(folder.filePath("Missing.ttf")), -1);
    EXPECT_EQ(FontManager::addApplicationFont(QStringLiteral(":/fonts/Missing.ttf")), -1);
}

TEST(FontManager, EmojiNamesMeanTheInstalledEmojiFamily)
{
    // Called for its effect only: the substitutes read below must be in place once the shared
    // manager exists.
    FontManager::shared();
    if (!FontManager::isFontAvailable(FontManager::systemEmojiFamily))
        GTEST_SKIP() << "no emoji family installed";
    for (const char* name : {"Twemoji Mozilla", "TwemojiMozilla"}) {
        const QStringList substitutes = QFont::substitutes(name);
        ASSERT_EQ(substitutes.size(), 1) << name;
        // Qt stores substitute names in lower case, hence the comparison without case.
        EXPECT_EQ(substitutes.first().compare(FontManager::systemEmojiFamily, Qt::CaseInsensitive), 0)
            << name;
    }
    // QFontInfo gives the family really used, whereas QFont::family() would just repeat the name
    // asked for.
    EXPECT_EQ(QFontInfo(QFont("TwemojiMozilla")).family(), FontManager::systemEmojiFamily);
}

TEST(FontManager, ThemeFontFallsBackToTheSystemFont)
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // An empty name and an unknown one take the same fallback, and the size asked for survives it:
    // 22 points stay 22.
    for (const QString& name : {QString(), QStringLiteral("No Such Font Family")}) {
        const QFont font = FontManager::themeFontOfSize(name, 22);
        EXPECT_EQ(font.family(), system.family()) << name.toStdString();
        EXPECT_EQ(font.pointSizeF(), 22);
    }
    EXPECT_EQ(FontManager::themeFontOfSize("DejaVu Serif", 30).family(), "DejaVu Serif");
    EXPECT_TRUE(FontManager::themeBoldFontOfSize("DejaVu Serif", 30).bold());
}
