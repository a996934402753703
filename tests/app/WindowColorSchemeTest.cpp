/*
 * Checks that a WindowColorScheme, built over the appearance settings and a window, keeps the
 * palette of a text field in that window in step with the theme style and the desktop's scheme.
 * The fixture builds the settings over a desktop scheme that the tests can set, and a small QML
 * window with the field in it. A test creates the follower, changes `desktop` or `settings`, and
 * then reads the field's palette back through a QML expression, so the colours compared are the
 * ones QML sees.
 */
#include "WindowColorScheme.h"

#include "core/storage/AppPaths.h"
#include "core/storage/UserDefaults.h"
#include "settings/AppearancesSettings.h"
#include "settings/SystemColorScheme.h"

#include "support/FixedColorScheme.h"
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickWindow>

using namespace orvane;

namespace {

class WindowColorSchemeTest : public testing::Test
{
protected:
    WindowColorSchemeTest()
    {
        auto scheme = std::make_unique<test::FixedColorScheme>();
        // Taken before the move below, which empties `scheme`. The settings own the object from
        // then on, so `desktop` is usable as long as `settings` lives.
        desktop = scheme.get();
        settings = std::make_unique<AppearancesSettings>(prefs, AppearancesSettings::defaultResourceFolder(),
                                                         std::move(scheme));
        settings->updateColorScheme();
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            Window { TextField { objectName: "field" } }
        )",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        // A constructor cannot use the fatal ASSERT macros, so a failed load is recorded here and
        // the tests check `window` before they use it.
        if (!window)
            ADD_FAILURE() << component.errorString().toStdString();
    }

    // What a system-styled control in the window draws with.
    QColor fieldColour(const QString& role) const
    {
        QQmlExpression expression(engine.rootContext(), window->findChild<QObject*>("field"),
                                  QStringLiteral("palette.") + role);
        return expression.evaluate().value<QColor>();
    }
    bool fieldIsDark() const
    {
        return fieldColour(QStringLiteral("base")).lightness() < 128 &&
               fieldColour(QStringLiteral("text")).lightness() > 128;
    }

    UserDefaults prefs{paths::configDir() + "/prefs.json"};
    test::FixedColorScheme* desktop = nullptr;
    std::unique_ptr<AppearancesSettings> settings;
    QQmlEngine engine;
    // Declared after the engine that made it, so it is destroyed first.
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(WindowColorSchemeTest, FollowsTheThemeAndTheDesktopWhenAuto)
{
    struct Case
    {
        AppThemeStyle style;
        ColorScheme desktop;
        bool dark;
    };
    // The expected result alternates from row to row, so a follower that missed one change would
    // fail on that row.
    const Case cases[] = {
        {AppThemeStyle::Dark, ColorScheme::Light, true}, {AppThemeStyle::Light, ColorScheme::Dark, false},
        {AppThemeStyle::Auto, ColorScheme::Dark, true},  {AppThemeStyle::Auto, ColorScheme::Light, false},
        {AppThemeStyle::Dark, ColorScheme::Dark, true},  {AppThemeStyle::Light, ColorScheme::Light, false},
    };
    ASSERT_TRUE(window);
    const WindowColorScheme follower(*settings, *window);
    for (const Case& c : cases) {
        desktop->set(c.desktop);
        settings->setThemeStyle(c.style);
        EXPECT_EQ(fieldIsDark(), c.dark) << int(c.style) << " on a " << int(c.desktop) << " desktop";
        EXPECT_EQ(fieldColour(QStringLiteral("text")),
                  WindowColorScheme::paletteFor(c.dark ? ColorScheme::Dark : ColorScheme::Light)
                      .color(QPalette::Text));
    }
}

TEST_F(WindowColorSchemeTest, DesktopSwitchMovesOnlyAnUnforcedScheme)
{
    ASSERT_TRUE(window);
    const WindowColorScheme follower(*settings, *window);
    settings->setThemeStyle(AppThemeStyle::Auto);
    desktop->set(ColorScheme::Light);
    EXPECT_FALSE(fieldIsDark());
    desktop->set(ColorScheme::Dark);
    EXPECT_TRUE(fieldIsDark());

    settings->setThemeStyle(AppThemeStyle::Light);
    desktop->set(ColorScheme::Dark);
    EXPECT_FALSE(fieldIsDark());
}

TEST_F(WindowColorSchemeTest, DisabledTextIsMutedAndAGoneWindowIsLeftAlone)
{
    ASSERT_TRUE(window);
    settings->setThemeStyle(AppThemeStyle::Dark);
    // Built after the style was set, so the dark palette has to be applied on construction, not
    // just on a change.
    const WindowColorScheme follower(*settings, *window);
    QQmlExpression disabled(engine.rootContext(), window->findChild<QObject*>("field"),
                            QStringLiteral("palette.disabled.text"));
    EXPECT_EQ(disabled.evaluate().value<QColor>(),
              WindowColorScheme::paletteFor(ColorScheme::Dark).color(QPalette::Disabled, QPalette::Text));

    window.reset();
    settings->setThemeStyle(AppThemeStyle::Light); // nothing to repaint, nothing to crash
}
