/*
 * Checks the appearance settings against a store opened on prefs.json and a desktop colour scheme
 * that the tests switch by hand. Values go in either through a setter or straight into the store,
 * and are then read back through getters, properties or the store, which shows where defaults,
 * limits and announcements apply. The import tests work in the custom animations folder and look
 * at what is left on disk after a success or a refusal. The last test uses no fixture: it creates
 * the shared object on a worker thread and checks which thread it belongs to.
 */
#include "StoreCases.h"

#include "core/storage/AppPaths.h"
#include "settings/AnimationImportError.h"
#include "settings/AppearancesSettings.h"

#include "support/FixedColorScheme.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using namespace orvane;

namespace {

// Members are destroyed in reverse order, so settings goes first, while the prefs it was built on
// still exist. Keep prefs declared before settings.
class AppearancesSettingsTest : public testing::Test
{
protected:
    AppearancesSettingsTest()
    {
        auto fixed = std::make_unique<test::FixedColorScheme>();
        // The raw pointer has to be taken before the move below, because fixed is null afterwards.
        desktop = fixed.get();
        settings = std::make_unique<AppearancesSettings>(prefs, AppearancesSettings::defaultResourceFolder(),
                                                         std::move(fixed));
    }

    // Wraps an enum in a QVariant of its own type, so the table of properties can hold it beside
    // plain texts, flags and numbers.
    QVariant v(auto value) { return QVariant::fromValue(value); }

    // ASSERT_TRUE returns from this helper alone. A failed open marks the test as failed, but the
    // calling test carries on with its next line.
    void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that cannot be opened reads as empty, just like an empty file, so the tests compare
    // with non-empty content.
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    UserDefaults prefs{paths::configDir() + "/prefs.json"};
    // Not owned here: ownership passed to settings in the constructor, so the pointer must not be
    // deleted or used once settings is gone.
    test::FixedColorScheme* desktop = nullptr;
    std::unique_ptr<AppearancesSettings> settings;
};

} // namespace

// Each row holds the property name, the store key, the default, some stored values that do not
// have the expected form, a value to set and the form it takes in the store. For themeStyle,
// "Light" and 2 are such misfits, since Light is stored as "light". The size rows use an int on
// the property side and a 64-bit integer in the store, so 320 is expected back as qint64(320).
TEST_F(AppearancesSettingsTest, EveryValueHasItsKeyDefaultAndStoredForm)
{
    // clang-format off
    test::checkProperties(*settings, prefs, {
        {"themeFontName", "app.theme.font.name", "", {3}, "DejaVu Serif", "DejaVu Serif"},
        {"themeStyle", "app.theme.style", v(AppThemeStyle::Dark),
         {"Light", 2}, v(AppThemeStyle::Light), "light"},
        {"tagColorStyle", "app.theme.tag-color", v(TagColorStyle::Colorful),
         {"Pure", true}, v(TagColorStyle::Pure), "pure"},
        {"homeTabPosition", "app.theme.home-tab-position", v(HomeTabPosition::Top),
         {"side"}, v(HomeTabPosition::Left), "left"},
        {"backgroundType", "app.theme.bg-type", v(AppBackgroundType::Image),
         {"disable"}, v(AppBackgroundType::None), "none"},
        {"controlBarStyle", "app.player.control-bar-style", v(ControlBarStyle::OrvaneStyle),
         {"apple", "AppleStyle"}, v(ControlBarStyle::AppleStyle), "appleStyle"},
        {"hideListScrollBar", "app.list.scroll-hidden", true, {"false"}, false, false},
        {"showPageLoading", "app.page.loading-animation", true, {0}, false, false},
        {"miniTabbarWhenScroll", "app.page.scroll.mini-tabbar", true, {0}, false, false},
        {"scrollPulldownRefresh", "app.page.scroll.pulldown-refresh", true, {0}, false, false},
        {"showUnwatchCount", "app.home.show-unwatch-count", true, {0}, false, false},
        {"showMediaRating", "app.home.show-rating", true, {0}, false, false},
        {"reduceCardEffect", "app.media-card.reduce-effect", false, {1}, true, true},
        {"hideTabbarInSecondPage", "app.tabbar.hidden-tab", false, {1}, true, true},
        {"animationSourceType", "app.animation.source-type", v(AnimationSourceType::Builtin),
         {"URL"}, v(AnimationSourceType::Url), "url"},
        {"builtinAnimationName", "app.animation.builtin-name", "loading-sandclock",
         {1}, "loading-a2", "loading-a2"},
        {"animationFilePath", "app.animation.file-path", "", {false}, "/tmp/spin.json", "/tmp/spin.json"},
        {"animationURL", "app.animation.url", "", {1}, "https://a.test/x.json", "https://a.test/x.json"},
        {"animationWidth", "app.animation.width", 256, {"300", 300.0}, 320, qint64(320)},
        {"animationHeight", "app.animation.height", 256, {true}, 100, qint64(100)},
    });
    // clang-format on
}

TEST_F(AppearancesSettingsTest, AnimationSizesStayWithinBoundsHoweverStored)
{
    // Sizes are held to 50 to 500, both ends included: 49 reads as 50, 501 as 500, and a negative
    // number as 50. The last row does not fit in an int, so it also catches a getter that narrows
    // before it limits: the low 32 bits of 1 << 40 are zero, which would read as 50 instead of
    // 500.
    const struct
    {
        qint64 value;
        int reads;
    } cases[] = {{10, 50},    {49, 50},   {50, 50},
                 {320, 320},  {500, 500}, {501, 500},
                 {1000, 500}, {-7, 50},   {qint64(1) << 40, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Writing to the store directly skips the setters, so the out-of-range number really is
        // stored and the getters have to limit it on reading.
        prefs.setValue("app.animation.width", c.value);
        prefs.setValue("app.animation.height", c.value);
        EXPECT_EQ(settings->animationWidth(), c.reads);
        EXPECT_EQ(settings->animationHeight(), c.reads);
        // Here the limit must hold on writing too. The clamp turns 1 << 40 into INT_MAX before the
        // cast, which would otherwise give 0 and lead to 50 rather than the expected 500.
        settings->setAnimationWidth(int(std::clamp<qint64>(c.value, INT_MIN, INT_MAX)));
        EXPECT_EQ(prefs.integer("app.animation.width"), c.reads);
    }
}

TEST_F(AppearancesSettingsTest, ColorSchemeFollowsTheThemeStyle)
{
    // A fresh store forces nothing, even though the stored style is dark.
    EXPECT_EQ(settings->colorScheme(), std::nullopt);
    // A light desktop tells the two sources apart: with nothing forced the effective scheme is
    // Light, although the stored style is dark.
    desktop->set(ColorScheme::Light);
    EXPECT_EQ(settings->effectiveColorScheme(), ColorScheme::Light);

    // This call is what turns the stored style into a forced scheme; reading the settings before
    // it did not.
    settings->updateColorScheme();
    EXPECT_EQ(settings->colorScheme(), ColorScheme::Dark);

    // The spies are attached after the update above, so the counts below start from zero with Dark
    // already forced.
    QSignalSpy schemeSpy(settings.get(), &AppearancesSettings::colorSchemeChanged);
    QSignalSpy effectiveSpy(settings.get(), &AppearancesSettings::effectiveColorSchemeChanged);
    // Auto forces nothing and lets the light desktop through, while the other styles win over it.
    // Dark appears twice so that the second write changes nothing, yet still has to be announced.
    const struct
    {
        AppThemeStyle style;
        std::optional<ColorScheme> scheme;
        ColorScheme effective; // with a light desktop
    } cases[] = {
        {AppThemeStyle::Auto, std::nullopt, ColorScheme::Light},
        {AppThemeStyle::Light, ColorScheme::Light, ColorScheme::Light},
        {AppThemeStyle::Dark, ColorScheme::Dark, ColorScheme::Dark},
        {AppThemeStyle::Dark, ColorScheme::Dark, ColorScheme::Dark},
    };
    int announced = 0;
    for (const auto& c : cases) {
        settings->setThemeStyle(c.style);
        ++announced; // every write is announced, also when the scheme stays the same
        EXPECT_EQ(settings->colorScheme(), c.scheme);
        EXPECT_EQ(settings->effectiveColorScheme(), c.effective);
        // Reads through the meta-object as well, so the declared property cannot drift from the
        // getter.
        EXPECT_EQ(settings->property("effectiveColorScheme"), QVariant::fromValue(c.effective));
        EXPECT_EQ(schemeSpy.count(), announced);
    }

    // A desktop switch matters only while the app forces nothing.
    const int before = effectiveSpy.count();
    desktop->set(ColorScheme::Dark);
    EXPECT_EQ(effectiveSpy.count(), before);
    // Two announcements are expected from here, though the effective value changes once: Auto over
    // a desktop that is now dark still gives Dark, and the desktop's switch to Light then gives
    // Light.
    settings->setThemeStyle(AppThemeStyle::Auto);
    desktop->set(ColorScheme::Light);
    EXPECT_EQ(settings->effectiveColorScheme(), ColorScheme::Light);
    EXPECT_EQ(effectiveSpy.count(), before + 2);

    // A write that bypasses the store changes the style but not the scheme.
    prefs.setValue("app.theme.style", "dark");
    EXPECT_EQ(settings->themeStyle(), AppThemeStyle::Dark);
    EXPECT_EQ(settings->colorScheme(), std::nullopt);
}

TEST_F(AppearancesSettingsTest, BuiltinAnimationsAreTheBundledJsonFilesButDeviceProfiles)
{
    // The list is compared in order and without the .json ending, for the resources bundled with
    // the program.
    EXPECT_EQ(settings->builtinAnimationNames(), (QStringList{"loading-a2", "loading-sandclock"}));
    EXPECT_EQ(settings->property("builtinAnimationNames").toStringList(), settings->builtinAnimationNames());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Three of the six names are left out: x.JSON because the ending is matched by case,
    // device_jellyfin.json for its prefix, and notes.txt for its ending. The files are created
    // with b before a, so the expected order shows sorting, and "two.dots" shows that just the
    // final .json is removed.
    for (const char* name :
         {"b.json", "a.json", "x.JSON", "device_jellyfin.json", "notes.txt", "two.dots.json"})
        writeFile(folder.filePath(name), "{}");
    const AppearancesSettings onDisk(prefs, folder.path(), std::make_unique<test::FixedColorScheme>());
    EXPECT_EQ(onDisk.builtinAnimationNames(), (QStringList{"a", "b", "two.dots"}));

    // A folder that does not exist gives an empty list rather than an error.
    const AppearancesSettings missing(prefs, folder.filePath("absent"),
                                      std::make_unique<test::FixedColorScheme>());
    EXPECT_TRUE(missing.builtinAnimationNames().isEmpty());
    EXPECT_FALSE(missing.isAnimationSourceValid()); // builtin, and nothing is bundled
}

TEST_F(AppearancesSettingsTest, AnimationSourceValidity)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString existing = folder.filePath("spin.json");
    writeFile(existing, "{}");
    // Just the field that belongs to the chosen source decides. A builtin name must match a listed
    // name by case, so "Loading-A2" fails; a file must exist; a URL must be more than empty or
    // loose text. No row needs the network, as the .test address counts as valid without being
    // fetched.
    const struct
    {
        AnimationSourceType source;
        const char* name;
        QString path;
        const char* url;
        bool valid;
    } cases[] = {
        {AnimationSourceType::Builtin, "loading-sandclock", "", "", true},
        {AnimationSourceType::Builtin, "loading-a2", "", "", true},
        {AnimationSourceType::Builtin, "Loading-A2", "", "", false},
        {AnimationSourceType::Builtin, "device_emby", "", "", false},
        {AnimationSourceType::File, "", existing, "", true},
        {AnimationSourceType::File, "", folder.filePath("missing.json"), "", false},
        {AnimationSourceType::File, "", "", "", false},
        {AnimationSourceType::Url, "", "", "https://anim.test/spin.json", true},
        {AnimationSourceType::Url, "", "", "", false},
        {AnimationSourceType::Url, "", "", "not a url", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.source) << c.name << c.path.toStdString() << c.url);
        // All four values are written in each round, so a path or name left by an earlier row
        // cannot make a later one pass.
        settings->setAnimationSourceType(c.source);
        settings->setBuiltinAnimationName(c.name);
        settings->setAnimationFilePath(c.path);
        settings->setAnimationURL(c.url);
        EXPECT_EQ(settings->isAnimationSourceValid(), c.valid);
    }
}

TEST_F(AppearancesSettingsTest, FontFamiliesComeFromTheFontDatabase)
{
    EXPECT_EQ(settings->availableFontFamilies(), QFontDatabase::families());
}

TEST_F(AppearancesSettingsTest, ImportReplacesTheCopyOfTheSameNameOnlyWhenComplete)
{
    const QString folder = settings->customAnimationsDirectory();
    EXPECT_EQ(folder, paths::dataDir() + "/CustomAnimations");
    EXPECT_TRUE(QFileInfo(folder).isDir());

    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    // Two folders are needed because the copy is named after the source file, and both sources
    // must be called spin.json to collide.
    ASSERT_TRUE(QDir(sources.path()).mkpath("one") && QDir(sources.path()).mkpath("two"));
    writeFile(sources.filePath("one/spin.json"), "first");
    writeFile(sources.filePath("two/spin.json"), "second");

    const QString first = settings->importAnimation(QUrl::fromLocalFile(sources.filePath("one/spin.json")));
    const QString second = settings->importAnimation(QUrl::fromLocalFile(sources.filePath("two/spin.json")));
    EXPECT_EQ(first, folder + "/spin.json");
    // The second import reuses the path of the first, so whoever stored that path now gets the new
    // content.
    EXPECT_EQ(second, first);
    EXPECT_EQ(readFile(first), "second");
    // Hidden files are listed too, so a temporary file left behind by the copying would fail the
    // test.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"spin.json"});

    // Importing the stored copy itself keeps it.
    EXPECT_EQ(settings->importAnimation(QUrl::fromLocalFile(first)), first);
    EXPECT_EQ(readFile(first), "second");

    // A source that cannot be read leaves the earlier copy in place.
    EXPECT_THROW(settings->importAnimation(QUrl::fromLocalFile(sources.filePath("three/spin.json"))),
                 AnimationImportError);
    EXPECT_EQ(readFile(first), "second");
}

TEST_F(AppearancesSettingsTest, ImportRefusesUnsafeNamesAndTargets)
{
    using Reason = AnimationImportError::Reason;
    const QString folder = settings->customAnimationsDirectory();
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    // These two sources are readable and properly named, so a refusal can come only from what
    // waits at the target: a folder called dir.json and a link called link.json.
    writeFile(sources.filePath("dir.json"), "new");
    writeFile(sources.filePath("link.json"), "new");
    ASSERT_TRUE(QDir(folder).mkpath("dir.json"));
    writeFile(sources.filePath("elsewhere.txt"), "keep me");
    ASSERT_TRUE(QFile::link(sources.filePath("elsewhere.txt"), folder + "/link.json"));

    // The first three paths yield no usable file name, the next two have a fine name but no
    // readable local file, and the last two fail at the target. The distinct reasons show which
    // check stopped the import.
    const struct
    {
        const char* name;
        QUrl source;
        Reason reason;
    } cases[] = {
        {"folder path", QUrl::fromLocalFile(sources.path() + "/"), Reason::InvalidName},
        {"dot dot", QUrl::fromLocalFile(sources.path() + "/.."), Reason::InvalidName},
        {"dot", QUrl::fromLocalFile(sources.path() + "/."), Reason::InvalidName},
        {"not local", QUrl("https://anim.test/spin.json"), Reason::SourceUnreadable},
        {"a folder as source", QUrl::fromLocalFile(folder + "/dir.json"), Reason::SourceUnreadable},
        {"folder at the target", QUrl::fromLocalFile(sources.filePath("dir.json")),
         Reason::DestinationNotAFile},
        {"link at the target", QUrl::fromLocalFile(sources.filePath("link.json")),
         Reason::DestinationNotAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand instead of with EXPECT_THROW, because the reason inside the error has to
        // be compared as well.
        try {
            settings->importAnimation(c.source);
            ADD_FAILURE() << "imported";
        } catch (const AnimationImportError& error) {
            EXPECT_EQ(error.reason(), c.reason) << error.what();
        }
    }
    // A refusal must leave the target as it was. Had the import written through the link,
    // elsewhere.txt would now hold "new".
    EXPECT_TRUE(QFileInfo(folder + "/dir.json").isDir());
    EXPECT_TRUE(QFileInfo(folder + "/link.json").isSymLink());
    EXPECT_EQ(readFile(sources.filePath("elsewhere.txt")), "keep me");
}

TEST(AppearancesSettingsShared, MadeOnAWorkerItStillLivesOnTheAppThread)
{
    // Points at a socket that does not exist, so the result cannot depend on the desktop of the
    // machine running the test. It must be set before the shared object is first made.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane-test-bus");
    AppearancesSettings* fromWorker = nullptr;
    const std::unique_ptr<QThread> worker(
        QThread::create([&] { fromWorker = &AppearancesSettings::shared(); }));
    worker->start();
    // Waiting makes fromWorker readable here without a lock. It also blocks this thread's event
    // loop, so creating the shared object on a worker must not depend on that loop running;
    // otherwise the wait ends after ten seconds and the test fails.
    ASSERT_TRUE(worker->wait(10000));
    ASSERT_EQ(fromWorker, &AppearancesSettings::shared());
    EXPECT_EQ(fromWorker->thread(), QThread::currentThread());
    for (const QObject* child : fromWorker->children())
        EXPECT_EQ(child->thread(), QThread::currentThread());
    EXPECT_EQ(fromWorker->effectiveColorScheme(), ColorScheme::Dark);
}
