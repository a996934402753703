// The video, audio and appearance pages offscreen, driven with the remote's keys; every
// choice lands in the stores and the preference keys at once.

#include "SettingsStage.h"

#include "core/storage/UserDefaults.h"
#include "engine/EngineVersions.h"
#include "settings/AppearancesSettings.h"
#include "settings/AudioSettings.h"
#include "settings/VideoSettings.h"
#include "support/StandInTabStack.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>

using namespace orvane;
using test::readProperty;
using test::SettingsStage;
using AppearanceSettingsPage = test::SettingsPageTest;
using AudioSettingsPage = test::SettingsPageTest;
using VideoSettingsPage = test::SettingsPageTest;

namespace {

// The type name is pasted in front of a fixed QML body, so "VideoSettingsView" becomes
// "VideoSettingsView { objectName: 'page'; focus: true }". Tests find the page again by the object
// name 'page', and the focus flag is there so that keys reach its first control without a click.
// The caller owns the stage, and the page lives as long as it does.
std::unique_ptr<SettingsStage> openMediaPage(const char* type)
{
    return std::make_unique<SettingsStage>(QByteArray(type) + " { objectName: 'page'; focus: true }");
}

QString pickerText(const SettingsStage& stage, const char* picker)
{
    QQuickItem* value =
        test::findItem(stage.item(QString::fromLatin1(picker)), QStringLiteral("pickerValue"));
    return value ? readProperty(value, "text").toString() : QStringLiteral("<none>");
}

// isVisible() is the effective state in Qt Quick, so an item inside a hidden parent counts as
// hidden too. A name that finds no item also gives false: a false result covers both a hidden row
// and an absent one.
bool visible(const SettingsStage& stage, const char* name)
{
    QQuickItem* found = stage.item(QString::fromLatin1(name));
    return found && found->isVisible();
}

// Reads the control on the page, not the store behind it. Tests pair it with a look at the stored
// key to show that both changed.
bool checked(const SettingsStage& stage, const char* name)
{
    return readProperty(stage.item(QString::fromLatin1(name)), "checked").toBool();
}

// Opens the picker that holds the remote and chooses the item `steps` below the chosen one.
void choose(SettingsStage& stage, int steps)
{
    stage.key(Qt::Key_Return);
    // The sign gives the direction and the size the number of presses: -1 is one Up, 2 would be
    // two Downs, and 0 confirms the item already chosen.
    stage.keys(steps < 0 ? Qt::Key_Up : Qt::Key_Down, std::abs(steps));
    stage.key(Qt::Key_Return);
}

// Looks the key up as source text in the "Orvane" context, so the expected text follows whatever
// translation the run has loaded. Without a matching translation Qt returns the key itself.
QString text(const char* key)
{
    return QCoreApplication::translate("Orvane", qUtf8Printable(QString::fromUtf8(key)));
}

// Version texts may be compared only once the shared EngineVersions reports ready. The result is
// false when that does not happen in time, so callers assert on it before they read a version.
bool waitForVersions()
{
    return test::waitUntil([] { return EngineVersions::shared().ready(); });
}

} // namespace

// Checks the defaults from the top of the page down and then changes the two bottom switches. The
// first half relies on empty preferences, so nothing may be stored before the page is opened.
TEST_F(VideoSettingsPage, AFreshInstallShowsMpvWithItsRowsAndVersion)
{
    auto stage = openMediaPage("VideoSettingsView");
    // An assertion rather than an expectation, because keys go to whatever holds the focus and the
    // later steps would otherwise act on the wrong row.
    ASSERT_TRUE(stage->focused(QStringLiteral("playerPicker")));
    EXPECT_EQ(pickerText(*stage, "playerPicker"), "MPV");
    EXPECT_EQ(readProperty(stage->item("engineCard"), "logo").toString(), "logo_mpv");
    EXPECT_EQ(readProperty(stage->item("engineCard"), "title").toString(),
              "MPV is a powerful cross-platform media player");
    ASSERT_TRUE(waitForVersions());
    // Only the start is compared, so a text such as "v0.35.1" passes as well. The streamed value
    // shows what was read when the check fails.
    EXPECT_TRUE(readProperty(stage->item("engineVersion"), "text").toString().startsWith("v0.35"))
        << readProperty(stage->item("engineVersion"), "text").toString().toStdString();
    EXPECT_EQ(pickerText(*stage, "renderBackendPicker"), "Vulkan");
    EXPECT_EQ(readProperty(stage->item("backendNote"), "firstLine").toString(),
              "Vulkan: simple, fast, powerful");
    EXPECT_EQ(pickerText(*stage, "hwdecPicker"), "Auto (safe)");
    EXPECT_EQ(pickerText(*stage, "renderProfilePicker"), "None");
    // These three starting states decide what a Return does below: strmSwitch goes from off to on,
    // nearbySwitch from on to off.
    EXPECT_TRUE(checked(*stage, "cacheSwitch"));
    EXPECT_FALSE(checked(*stage, "strmSwitch"));
    EXPECT_TRUE(checked(*stage, "nearbySwitch"));
    stage->grab("video");

    // The page's own switch and the store's are stored under their keys at once.
    stage->item("strmSwitch")->forceActiveFocus();
    stage->key(Qt::Key_Return);
    EXPECT_EQ(UserDefaults::standard().boolValue(QStringLiteral("useStrmFirstEnabled")), true);
    EXPECT_TRUE(checked(*stage, "strmSwitch"));
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("nearbySwitch")));
    stage->key(Qt::Key_Return);
    // The switch started on, so one Return must have turned it off. This time the store is asked,
    // not the control.
    EXPECT_FALSE(VideoSettings::shared().playNearbyFirst());
    // The bottom row is in sight after the page scrolled to it.
    QQuickItem* flick = stage->item(QStringLiteral("formFlick"));
    QQuickItem* last = stage->item("nearbySwitch");
    // Maps the switch's bottom edge into the form's own coordinates; a value no greater than the
    // form's height means that the edge is not below the view. In a form 600 high, an edge at 640
    // fails until the content has moved up by 40. The check is repeated because scrolling takes
    // time.
    EXPECT_TRUE(test::waitUntil(
        [&] { return last->mapToItem(flick, QPointF(0, last->height())).y() <= flick->height(); }));
}

// The render backend is changed before the player is switched. Coming back to "OpenGL" then shows
// that the stored choice was kept, which the default "Vulkan" could not show.
TEST_F(VideoSettingsPage, VlcHidesTheLibmpvRowsAndMpvBringsBackTheirStoredValues)
{
    auto stage = openMediaPage("VideoSettingsView");
    ASSERT_TRUE(stage->focused(QStringLiteral("playerPicker")));
    // Render backend: Vulkan → OpenGL.
    stage->key(Qt::Key_Down);
    ASSERT_TRUE(stage->focused(QStringLiteral("renderBackendPicker")));
    choose(*stage, 1);
    EXPECT_EQ(VideoSettings::shared().defaultRenderBackend(), PlayerRenderBackend::OpenGL);
    EXPECT_EQ(readProperty(stage->item("backendNote"), "firstLine").toString(),
              "OpenGL: works almost everywhere, but less efficient");

    // The player picker lies directly above the render backend picker, so one Up returns to it.
    stage->key(Qt::Key_Up);
    ASSERT_TRUE(stage->focused(QStringLiteral("playerPicker")));
    choose(*stage, 1);
    EXPECT_EQ(VideoSettings::shared().defaultPlayer(), VideoPlayerType::Vlc);
    // The preference holds the lower-case word, not the text shown in the picker.
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("app.player.default")), "vlc");
    EXPECT_EQ(readProperty(stage->item("engineCard"), "logo").toString(), "logo_vlc");
    // Each name is streamed into the failure message, since the loop would otherwise not tell
    // which row stayed visible.
    for (const char* row :
         {"renderBackendPicker", "backendNote", "hwdecPicker", "renderProfilePicker", "cacheSwitch"})
        EXPECT_FALSE(visible(*stage, row)) << row;
    ASSERT_TRUE(waitForVersions());
    EXPECT_TRUE(visible(*stage, "engineVersion"));
    EXPECT_EQ(readProperty(stage->item("engineVersion"), "text").toString(), EngineVersions::shared().vlc());
    // Without this check the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(EngineVersions::shared().vlc().isEmpty());
    // Down skips the hidden rows.
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focused(QStringLiteral("strmSwitch")));
    stage->grab("video-vlc");

    // The way up skips the hidden rows too: from strmSwitch one press lands on the player picker.
    // VLC is one below MPV, so -1 chooses MPV again.
    stage->key(Qt::Key_Up);
    choose(*stage, -1);
    EXPECT_EQ(VideoSettings::shared().defaultPlayer(), VideoPlayerType::Mpv);
    EXPECT_TRUE(visible(*stage, "renderBackendPicker"));
    EXPECT_EQ(pickerText(*stage, "renderBackendPicker"), "OpenGL");
}

// "iina" is a stored value for which the picker has no item. The card still describes that player,
// while the version and the libmpv rows stay hidden.
TEST_F(VideoSettingsPage, AStoredIinaSelectsNoOptionAndShowsItsCardWithoutVersion)
{
    // Stored before the page is created, so the page meets this value when it first reads its
    // settings.
    ASSERT_TRUE(
        UserDefaults::standard().setValue(QStringLiteral("app.player.default"), QStringLiteral("iina")));
    auto stage = openMediaPage("VideoSettingsView");
    ASSERT_TRUE(stage->focused(QStringLiteral("playerPicker")));
    EXPECT_EQ(pickerText(*stage, "playerPicker"), "");
    EXPECT_EQ(readProperty(stage->item("engineCard"), "logo").toString(), "logo_iina");
    EXPECT_EQ(readProperty(stage->item("engineCard"), "title").toString(),
              "IINA is a modern media player made for macOS");
    EXPECT_FALSE(visible(*stage, "engineVersion"));
    EXPECT_FALSE(visible(*stage, "renderBackendPicker"));
    EXPECT_FALSE(visible(*stage, "cacheSwitch"));
    // Showing the page writes nothing.
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("app.player.default")), "iina");
}

// Walks the switches from top to bottom, turning each on and checking its key and its control, and
// then turns the last one off again to see that false is written as well.
TEST_F(AudioSettingsPage, EachSwitchWritesItsKey)
{
    auto stage = openMediaPage("AudioSettingsView");
    struct Case
    {
        const char* row;
        const char* key;
    };
    // The order must match the order of the rows on the page, because the loop goes from one case
    // to the next with a single Down.
    const Case cases[] = {{"audioEnhanceSwitch", "app.audio.enhance"},
                          {"audioDisableSwitch", "app.audio.disable"}};
    ASSERT_TRUE(stage->focused(QStringLiteral("audioEnhanceSwitch")));
    for (const Case& c : cases) {
        ASSERT_TRUE(stage->focused(QString::fromLatin1(c.row))) << c.row;
        EXPECT_FALSE(checked(*stage, c.row)) << c.row;
        stage->key(Qt::Key_Return);
        EXPECT_EQ(UserDefaults::standard().boolValue(QString::fromLatin1(c.key)), true) << c.key;
        EXPECT_TRUE(checked(*stage, c.row)) << c.row;
        // After the last case this press has no further row to check, so the code below sets the
        // focus itself instead of relying on where the remote ended up.
        stage->key(Qt::Key_Down);
    }
    EXPECT_TRUE(AudioSettings::shared().disableAudio());
    stage->grab("audio");
    stage->item("audioDisableSwitch")->forceActiveFocus();
    stage->key(Qt::Key_Return);
    // The switch was left on by the loop, so this second Return turns it off and the key must
    // follow.
    EXPECT_EQ(UserDefaults::standard().boolValue(QStringLiteral("app.audio.disable")), false);
}

// Texts wrapped in text() are compared in the loaded language, the others as literal words. The
// test only reads settings and moves the focus, so the defaults hold to its end.
TEST_F(AppearanceSettingsPage, AFreshInstallShowsTheDefaults)
{
    auto stage = openMediaPage("AppearancesSettingsView");
    ASSERT_TRUE(stage->focused(QStringLiteral("themePicker")));
    EXPECT_EQ(pickerText(*stage, "themePicker"), text("app.theme.dark"));
    // With no font chosen the value is empty; the picker does not name a fallback family.
    EXPECT_EQ(pickerText(*stage, "fontPicker"), "");
    EXPECT_EQ(pickerText(*stage, "tagColorPicker"), text("media.tag.color"));
    EXPECT_EQ(pickerText(*stage, "backgroundPicker"), text("app.background.image"));
    EXPECT_EQ(pickerText(*stage, "tabPositionPicker"), "Top");
    EXPECT_EQ(pickerText(*stage, "controlBarPicker"), "Orvane style");
    // Pairs each switch with its state on a fresh install. Two of the eight, hideTabbarSwitch and
    // reduceCardEffectSwitch, start off.
    const std::pair<const char*, bool> switches[] = {
        {"hideListScrollBarSwitch", true}, {"showPageLoadingSwitch", true},   {"miniTabbarSwitch", true},
        {"pulldownRefreshSwitch", true},   {"hideTabbarSwitch", false},       {"unwatchCountSwitch", true},
        {"mediaRatingSwitch", true},       {"reduceCardEffectSwitch", false},
    };
    for (const auto& [row, on] : switches)
        EXPECT_EQ(checked(*stage, row), on) << row;
    EXPECT_EQ(pickerText(*stage, "animationSourcePicker"), "Built-in");
    EXPECT_EQ(pickerText(*stage, "builtinAnimationPicker"), "loading-sandclock");
    EXPECT_EQ(readProperty(stage->item("animationWidthRow"), "value").toInt(), 256);
    EXPECT_EQ(readProperty(stage->item("animationHeightRow"), "value").toInt(), 256);
    stage->grab("appearance");

    // Down walks every row to the preview button at the bottom, which comes into sight.
    stage->keys(Qt::Key_Down, 20);
    // The rows named in this test number nineteen, eighteen steps from first to last. Presses
    // beyond the last row must therefore leave the focus on the button and not wrap round to the
    // top.
    ASSERT_TRUE(stage->focused(QStringLiteral("previewButton")));
    QQuickItem* flick = stage->item(QStringLiteral("formFlick"));
    QQuickItem* last = stage->item("previewButton");
    // The form scrolls with an animation.
    EXPECT_TRUE(test::waitUntil([&] { return readProperty(flick, "contentY").toDouble() > 0; }));
    // The wait above only shows that scrolling has begun. This one ends when the button's bottom
    // edge is no longer below the form's lower edge.
    EXPECT_TRUE(test::waitUntil(
        [&] { return last->mapToItem(flick, QPointF(0, last->height())).y() <= flick->height(); }));
    stage->grab("appearance-bottom");
}

// The picker moves up one item at a time, from dark to light to auto, so each step starts from the
// result of the one before.
TEST_F(AppearanceSettingsPage, ThemeChoicesChangeTheEffectiveColourScheme)
{
    AppearancesSettings& settings = AppearancesSettings::shared();
    auto stage = openMediaPage("AppearancesSettingsView");
    ASSERT_TRUE(stage->focused(QStringLiteral("themePicker")));
    // Items: auto, light, dark; dark is chosen.
    choose(*stage, -1);
    EXPECT_EQ(settings.themeStyle(), AppThemeStyle::Light);
    EXPECT_EQ(settings.effectiveColorScheme(), ColorScheme::Light);
    choose(*stage, -1);
    EXPECT_EQ(settings.themeStyle(), AppThemeStyle::Auto);
    // Auto fixes no scheme of its own, hence the empty optional; the effective scheme then has to
    // come from the desktop.
    EXPECT_FALSE(settings.colorScheme().has_value());
    // Without a desktop portal the desktop's preference reads dark.
    EXPECT_EQ(settings.effectiveColorScheme(), ColorScheme::Dark);
}

// The number passes through three places that must agree after Return: the settings object, the
// preference key and the text in the field.
TEST_F(AppearanceSettingsPage, TypedSizesAreStoredClampedAndShownAsStored)
{
    auto stage = openMediaPage("AppearancesSettingsView");
    struct Case
    {
        const char* typed;
        int stored;
    };
    // The cases show the limits: 1000 is cut to 500, 10 is raised to 50, and 320 lies between them
    // and is kept.
    const Case cases[] = {{"1000", 500}, {"10", 50}, {"320", 320}};
    QQuickItem* row = stage->item("animationWidthRow");
    QQuickItem* field = test::findItem(row, QStringLiteral("numberField"));
    for (const Case& c : cases) {
        row->forceActiveFocus();
        // Selects the number already in the field so that typing replaces it. After the first case
        // the field holds 500, and typing 10 without the selection would add digits to it instead.
        QTest::keyClick(stage->root()->window(), Qt::Key_A, Qt::ControlModifier);
        stage->type(QString::fromLatin1(c.typed));
        stage->key(Qt::Key_Return);
        EXPECT_EQ(AppearancesSettings::shared().animationWidth(), c.stored) << c.typed;
        // A missing key reads as -1, which no case expects, so a size that was never written fails
        // here.
        EXPECT_EQ(UserDefaults::standard().integer(QStringLiteral("app.animation.width")).value_or(-1),
                  c.stored)
            << c.typed;
        // The field must drop what was typed and show the stored number: "500" after typing 1000.
        EXPECT_EQ(readProperty(field, "text").toString(), QString::number(c.stored)) << c.typed;
    }
    // Only the width was typed; the height keeps its default.
    EXPECT_EQ(AppearancesSettings::shared().animationHeight(), 256);
}

// Goes through the three sources in order, built-in, file and URL. The row below the picker
// changes with each of them, and only the row of the current source may be visible.
TEST_F(AppearanceSettingsPage, TheSourceSwapsTheSecondRow)
{
    AppearancesSettings& settings = AppearancesSettings::shared();
    auto stage = openMediaPage("AppearancesSettingsView");
    stage->item("animationSourcePicker")->forceActiveFocus();
    choose(*stage, 1);
    EXPECT_EQ(settings.animationSourceType(), AnimationSourceType::File);
    EXPECT_FALSE(visible(*stage, "builtinAnimationPicker"));
    EXPECT_TRUE(visible(*stage, "fileRow"));
    QQuickItem* name = stage->item("fileName");
    EXPECT_EQ(readProperty(name, "text").toString(), "No file chosen");
    // The placeholder is drawn partly transparent and a real file name in solid white, so the
    // colour tells the two apart.
    const QColor secondary = readProperty(name, "color").value<QColor>();
    EXPECT_LT(secondary.alphaF(), 1.0);

    // Set through the store while the page is open, to see that the row follows. Only the last
    // part of the path is shown.
    settings.setAnimationFilePath(QStringLiteral("/somewhere/CustomAnimations/spin.json"));
    EXPECT_EQ(readProperty(name, "text").toString(), "spin.json");
    EXPECT_EQ(readProperty(name, "color").value<QColor>(), QColor(Qt::white));
    // The form walks rows by where they are drawn: let the swapped row be laid out first, as
    // a frame does before a viewer's next key.
    QQuickItem* picker = stage->item("animationSourcePicker");
    QQuickItem* fileRow = stage->item("fileRow");
    // Compares the top of the file row with the bottom of the picker, both in scene coordinates.
    // Until the row lies below the picker, a Down might not find it.
    EXPECT_TRUE(test::waitUntil([&] {
        return fileRow->mapToScene(QPointF()).y() >= picker->mapToScene(QPointF(0, picker->height())).y();
    }));
    stage->key(Qt::Key_Down);
    EXPECT_TRUE(stage->focused(QStringLiteral("fileRow")));

    // The focus must be back on the source picker before choosing: one item below File is Url.
    stage->key(Qt::Key_Up);
    choose(*stage, 1);
    EXPECT_EQ(settings.animationSourceType(), AnimationSourceType::Url);
    EXPECT_FALSE(visible(*stage, "fileRow"));
    EXPECT_TRUE(visible(*stage, "animationUrlRow"));
}

// Imports a real file first and then a folder, so the second attempt has a stored path that it
// could spoil.
TEST_F(AppearanceSettingsPage, ImportingStoresTheCopysPathAndAFolderShowsTheAlert)
{
    AppearancesSettings& settings = AppearancesSettings::shared();
    // The file row is shown only for this source, and the test later gives it the focus.
    settings.setAnimationSourceType(AnimationSourceType::File);
    QTemporaryDir picked;
    const QString source = picked.filePath(QStringLiteral("spin.json"));
    {
        // The inner scope closes the file, and so writes out its buffer, before the page is asked
        // to import it.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A minimal Lottie document: 30 frames at 30 per second, 100 by 100, with no layers.
        file.write(R"({"v":"5.7.4","fr":30,"ip":0,"op":30,"w":100,"h":100,"layers":[]})");
    }
    auto stage = openMediaPage("AppearancesSettingsView");
    QQuickItem* page = stage->item(QStringLiteral("page"));

    // Functions written in QML take their arguments as QVariant, so the URL has to be wrapped in
    // one for the call to match.
    QMetaObject::invokeMethod(page, "importPicked", Q_ARG(QVariant, QUrl::fromLocalFile(source)));
    const QString stored = settings.animationFilePath();
    // The stored path lies in the app's own folder under the same file name. It does not point at
    // the picked file, whose temporary folder is deleted when the test ends.
    EXPECT_EQ(stored, QDir(settings.customAnimationsDirectory()).filePath(QStringLiteral("spin.json")));
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_EQ(readProperty(stage->item("fileName"), "text").toString(), "spin.json");
    EXPECT_FALSE(readProperty(page, "showErrorAlert").toBool());

    // A folder is no animation file: the alert says why and the stored path stays.
    stage->item("fileRow")->forceActiveFocus();
    QMetaObject::invokeMethod(page, "importPicked", Q_ARG(QVariant, QUrl::fromLocalFile(picked.path())));
    EXPECT_TRUE(readProperty(page, "showErrorAlert").toBool());
    ASSERT_TRUE(stage->focused(QStringLiteral("errorAlert")));
    EXPECT_FALSE(readProperty(stage->item("errorAlertMessage"), "text").toString().isEmpty());
    // The failed import must leave the path from the first one in place.
    EXPECT_EQ(settings.animationFilePath(), stored);
    stage->grab("appearance-alert");
    // Back closes the alert first and leaves the remote where it was.
    stage->key(Qt::Key_Escape);
    EXPECT_FALSE(readProperty(page, "showErrorAlert").toBool());
    EXPECT_TRUE(stage->focused(QStringLiteral("fileRow")));
}

TEST_F(AppearanceSettingsPage, ThePreviewFramesTheAnimationAtItsSizeAndBackClosesIt)
{
    AppearancesSettings& settings = AppearancesSettings::shared();
    // Unequal sizes, both within the 50 to 500 range, so that swapped width and height or a forced
    // square would show.
    settings.setAnimationWidth(100);
    settings.setAnimationHeight(400);
    auto stage = openMediaPage("AppearancesSettingsView");
    stage->item("previewButton")->forceActiveFocus();
    stage->key(Qt::Key_Return);
    ASSERT_TRUE(stage->focused(QStringLiteral("closeButton")));
    QQuickItem* sheet = stage->item("animationPreviewSheet");
    ASSERT_TRUE(sheet);
    // The frame's 400 plus 40 for the rest of the sheet.
    EXPECT_EQ(sheet->height(), 440);
    // The animation is loaded after the sheet opens, so its source and its frame are read only
    // once loading has ended.
    ASSERT_TRUE(test::waitUntil([&] { return !readProperty(sheet, "isLoading").toBool(); }));
    EXPECT_TRUE(readProperty(sheet, "animation").toString().contains("loading-sandclock"));
    QQuickItem* frame = stage->item("animationView");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSizeF(100, 400));
    stage->grab("appearance-preview");

    stage->key(Qt::Key_Escape);
    // The sheet must be gone, not just hidden: the lookup has to find no item. The focus then
    // returns to the button that opened it.
    EXPECT_TRUE(test::waitUntil([&] { return stage->item("animationPreviewSheet") == nullptr; }));
    EXPECT_TRUE(stage->focused(QStringLiteral("previewButton")));
}

// While the preview or the alert is open, the arrows move only within it: an arrow with
// nothing that way does nothing, and never reaches the rows behind it or what holds the page
// (the tab stack, which would give the remote to the tab bar with the layer still open).
TEST_F(AppearanceSettingsPage, ArrowsNeverLeaveThePreviewOrTheAlert)
{
    auto stage = openMediaPage("AppearancesSettingsView");
    QQuickItem* page = stage->item(QStringLiteral("page"));
    test::StandInTabStack stack(stage->window());
    stack.hold(stage->root());
    // Each entry gives the layer's name, the steps that open it and the names handed to
    // arrowsOutOf. The lambdas hold references to stage and page, so they may run only within this
    // test.
    const test::ArrowLayer layers[] = {
        {"animationPreviewSheet",
         [&] {
             stage->item("previewButton")->forceActiveFocus();
             stage->key(Qt::Key_Return);
         },
         {"closeButton"}},
        // Its one button has no name: the alert itself hands the focus to it.
        {"errorAlert", [&] { page->setProperty("showErrorAlert", true); }, {"errorAlert"}},
    };
    for (const auto& each : layers) {
        SCOPED_TRACE(each.layer);
        each.open();
        ASSERT_TRUE(stage->focused(QString::fromLatin1(each.layer)));
        // Collects a text for each arrow that got out of the layer. An empty list is the pass, and
        // a failure prints them joined.
        const QStringList out = test::arrowsOutOf(stage->window(), stage->item(each.layer), each.edges);
        EXPECT_TRUE(out.isEmpty()) << out.join("; ").toStdString();
        stage->key(Qt::Key_Escape);
        // The closed layer must be gone before the next one opens, or the two would overlap.
        ASSERT_TRUE(test::waitUntil([&] { return stage->item(each.layer) == nullptr; }));
    }
}

TEST_F(AppearanceSettingsPage, TheFontPickerListsTheFamiliesEachInItsOwnFamily)
{
    auto stage = openMediaPage("AppearancesSettingsView");
    const QStringList families = AppearancesSettings::shared().availableFontFamilies();
    // The choice below is the second family, so the list needs at least two.
    ASSERT_GE(families.size(), 2);
    stage->item("fontPicker")->forceActiveFocus();
    stage->key(Qt::Key_Return);
    ASSERT_TRUE(stage->focused(QStringLiteral("fontList")));
    stage->grab("appearance-fonts");
    stage->key(Qt::Key_Down);
    stage->key(Qt::Key_Return);
    // With no font chosen the list starts on its first entry, so one Down and Return pick index 1.
    EXPECT_EQ(AppearancesSettings::shared().themeFontName(), families[1]);
    EXPECT_TRUE(stage->focused(QStringLiteral("fontPicker")));
    EXPECT_EQ(pickerText(*stage, "fontPicker"), families[1]);

    // Back closes the list without choosing.
    stage->key(Qt::Key_Return);
    stage->key(Qt::Key_Down);
    stage->key(Qt::Key_Escape);
    EXPECT_TRUE(stage->focused(QStringLiteral("fontPicker")));
    // The Down before Escape moved within the list only; the family chosen earlier is still the
    // stored one.
    EXPECT_EQ(AppearancesSettings::shared().themeFontName(), families[1]);
}
