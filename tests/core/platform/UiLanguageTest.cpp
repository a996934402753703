/*
 * Checks how the shown language is chosen and how a change reaches text already on screen. The
 * locale variables give an ordered list of names, the list gives a language, and a stored
 * preference may override that. The live case joins a preference store, the shared UiLanguage and
 * a QML engine, and expects the bound text to follow each write. Both the environment and
 * UiLanguage::shared() belong to the whole process, so the cases that change them have to put them
 * back.
 */
#include "core/platform/UiLanguage.h"
#include "core/storage/UserDefaults.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <string>

namespace orvane {
namespace {

using Language = UiLanguage::Language;

// Sets the locale variables of one case and puts the test's own back afterwards.
class LocaleEnvironment
{
public:
    // Variables not named in values are unset, not left alone, so the locale of the machine
    // running the tests cannot decide a case.
    explicit LocaleEnvironment(const std::map<std::string, std::string>& values)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // An unset variable and one set to an empty string are kept apart, so the destructor
            // can restore either exactly.
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
            const auto it = values.find(name);
            if (it == values.end())
                qunsetenv(name);
            else
                qputenv(name, QByteArray::fromStdString(it->second));
        }
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> saved_;
};

TEST(UiLanguage, TheDesktopLocalePicksTheLanguage)
{
    struct Case
    {
        std::map<std::string, std::string> environment;
        Language expected;
    };
    // English is the fallback for languages that are not Chinese, while Chinese holds for any
    // region or none. With "fr:zh_CN", fr is passed over and zh_CN decides before LANG's en_US is
    // looked at.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANG", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "zh_TW.UTF-8"}}, Language::Chinese},
        {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "zh"}}, Language::Chinese},
        // LC_ALL wins over LANG, LC_MESSAGES too.
        {{{"LC_ALL", "zh_HK.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
        // LANGUAGE's list goes first; a language the app does not speak passes to the next.
        {{{"LANGUAGE", "fr:zh_CN"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
        {{{"LANGUAGE", "en"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
        // A C locale ignores LANGUAGE, as gettext does.
        {{{"LANGUAGE", "zh_CN"}, {"LC_ALL", "C"}}, Language::English},
        {{{"LANG", "C.UTF-8"}}, Language::English},
        // Not a "zh" prefix of another language.
        {{{"LANG", "zu_ZA.UTF-8"}}, Language::English},
    };
    for (const Case& c : cases) {
        const LocaleEnvironment environment(c.environment);
        // Has to be called while the environment object lives, since its destructor puts the
        // machine's own variables back.
        const QStringList names = UiLanguage::systemLocaleNames();
        EXPECT_EQ(UiLanguage::forLocaleNames(names), c.expected) << names.join(u',').toStdString();
    }
}

TEST(UiLanguage, ThePreferenceOverridesTheDesktop)
{
    // The second argument is the desktop's language. The two explicit values are each paired with
    // the opposite language, so ignoring the preference would show; "auto" lets the desktop's
    // Chinese through.
    EXPECT_EQ(UiLanguage::forPreference(QStringLiteral("zh-Hans"), Language::English), Language::Chinese);
    EXPECT_EQ(UiLanguage::forPreference(QStringLiteral("en"), Language::Chinese), Language::English);
    EXPECT_EQ(UiLanguage::forPreference(QStringLiteral("auto"), Language::Chinese), Language::Chinese);
    EXPECT_EQ(UiLanguage::forPreference(QString(), Language::English), Language::English);
    EXPECT_EQ(UiLanguage::forPreference(QStringLiteral("fr"), Language::English), Language::English);
}

// The text a bound QML property shows, through the catalogue, switching as the preference is
// written: what the language settings page does.
TEST(UiLanguage, APreferenceWriteSwitchesShownTextsAtOnce)
{
    // A German desktop resolves to English, which makes English the expected text both before any
    // preference is written and after the return to "auto".
    const LocaleEnvironment english(std::map<std::string, std::string>{{"LANG", "de_DE.UTF-8"}});
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("preferences.json")));
    QQmlEngine engine;
    // retranslate() makes the engine evaluate its translated bindings again. Without this
    // connection the probe would keep the text it was created with.
    QObject::connect(&UiLanguage::shared(), &UiLanguage::changed, &engine, &QQmlEngine::retranslate);
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "    property string shared: qsTranslate(\"Orvane\", \"home\")\n"
                      "    property string number: Qt.locale().toString(1234.5, 'f', 1)\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/Probe.qml")));
    // Followed before the probe is created, so its first text is already in the chosen language.
    // The folder is new, so no preference is stored yet and the desktop decides.
    UiLanguage::shared().follow(defaults);
    QScopedPointer<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_EQ(probe->property("shared").toString(), QStringLiteral("Home"));

    // The checks come straight after the write, with no event loop in between, so the whole chain
    // from preference to binding has to run within setValue().
    defaults.setValue(UiLanguage::kPreferenceKey, QStringLiteral("zh-Hans"));
    EXPECT_TRUE(UiLanguage::shared().isChinese());
    EXPECT_EQ(probe->property("shared").toString(), QStringLiteral("主页"));
    // The C++ lookup has to switch together with the QML text.
    EXPECT_EQ(QCoreApplication::translate("Orvane", "home"), QStringLiteral("主页"));

    defaults.setValue(UiLanguage::kPreferenceKey, QStringLiteral("auto"));
    EXPECT_FALSE(UiLanguage::shared().isChinese());
    EXPECT_EQ(probe->property("shared").toString(), QStringLiteral("Home"));
    // The shared object outlives this test, so it is left in English for the cases that follow.
    UiLanguage::shared().setLanguage(Language::English);
}

TEST(UiLanguage, NumbersFollowTheLanguage)
{
    {
        // The scope's end has to bring the default locale back to English, which the check after
        // the block relies on.
        const test::LanguageScope chinese(Language::Chinese);
        EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    }
    EXPECT_EQ(QLocale().language(), QLocale::English);
    // The fixed badges keep the C form whatever the language.
    EXPECT_EQ(QString::number(1234.5), QStringLiteral("1234.5"));
}

} // namespace
} // namespace orvane
