/*
 * Chooses between English and Chinese and applies the choice to the whole Qt application. follow()
 * reads the stored preference, falls back to the desktop's locale names, and hands the result to
 * setLanguage(), which installs the catalogue and default locale before it emits the signal. A
 * later write of the preference key takes the same path again. The single translator object is
 * reloaded for each switch, so it is taken out of the application first.
 */
#include "core/platform/UiLanguage.h"

#include "core/storage/UserDefaults.h"

#include <QCoreApplication>

namespace orvane {

const QString UiLanguage::kPreferenceKey = QStringLiteral("app.language");
const QString UiLanguage::kAuto = QStringLiteral("auto");
const QString UiLanguage::kEnglish = QStringLiteral("en");
const QString UiLanguage::kChinese = QStringLiteral("zh-Hans");

namespace {

bool isPlainC(const QString& locale)
{
    return locale == QLatin1String("C") || locale.startsWith(QLatin1String("C.")) ||
           locale == QLatin1String("POSIX");
}

// The language part of "zh_TW.UTF-8", "zh-Hant-TW" or "en@euro", lower-cased.
QString languageOf(const QString& name)
{
    qsizetype end = 0;
    while (end < name.size() && name.at(end).isLetter())
        ++end;
    return name.left(end).toLower();
}

QLocale localeFor(UiLanguage::Language language)
{
    const QLocale::Language wanted =
        language == UiLanguage::Language::Chinese ? QLocale::Chinese : QLocale::English;
    // The desktop's own conventions while it speaks the chosen language (en_GB keeps its
    // dates); the language's usual ones otherwise.
    const QLocale system = QLocale::system();
    if (system.language() == wanted)
        return system;
    return wanted == QLocale::Chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                      : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

UiLanguage& UiLanguage::shared()
{
    static UiLanguage instance;
    return instance;
}

UiLanguage::UiLanguage() = default;

QStringList UiLanguage::systemLocaleNames()
{
    QString messages;
    // An empty variable counts as unset, and the first one with a value hides the rest.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(variable);
        if (!messages.isEmpty())
            break;
    }
    // Returned alone, this name matches neither language, so forLocaleNames() falls back to
    // English.
    if (isPlainC(messages))
        return {messages};
    // With LANGUAGE "zh_TW:en" and LANG "en_US.UTF-8" the list is zh_TW, en, en_US.UTF-8, and
    // Chinese wins.
    QStringList names;
    for (const QString& name : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts))
        names.append(name);
    if (!messages.isEmpty())
        names.append(messages);
    if (names.isEmpty())
        names = QLocale::system().uiLanguages();
    return names;
}

UiLanguage::Language UiLanguage::forLocaleNames(const QStringList& names)
{
    // Languages without a catalogue are passed over: "fr", "zh_CN", "en" gives Chinese.
    for (const QString& name : names) {
        const QString language = languageOf(name);
        if (language == QLatin1String("zh"))
            return Language::Chinese;
        if (language == QLatin1String("en"))
            return Language::English;
    }
    return Language::English;
}

UiLanguage::Language UiLanguage::forPreference(const QString& preference, Language system)
{
    if (preference == kEnglish)
        return Language::English;
    if (preference == kChinese)
        return Language::Chinese;
    return system;
}

QString UiLanguage::preferenceValue(Language language)
{
    return language == Language::Chinese ? kChinese : kEnglish;
}

void UiLanguage::setLanguage(Language language)
{
    // language_ starts as English before any catalogue is installed, so without the installed_
    // test a first request for English would do nothing.
    if (installed_ && language == language_)
        return;
    install(language);
    Q_EMIT changed();
}

void UiLanguage::install(Language language)
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
    const QString catalogue = language == Language::Chinese ? QStringLiteral(":/i18n/orvane_zh_CN.qm")
                                                            : QStringLiteral(":/i18n/orvane_en.qm");
    // A failed load only warns; the locale and language_ still change below.
    if (!translator_.load(catalogue))
        qWarning("UiLanguage: no catalogue at %s", qPrintable(catalogue));
    QCoreApplication::installTranslator(&translator_);
    QLocale::setDefault(localeFor(language));
    language_ = language;
    installed_ = true;
}

void UiLanguage::follow(UserDefaults& defaults)
{
    // Following again replaces the earlier connection, so one store at a time decides the
    // language.
    disconnect(following_);
    const auto apply = [this, &defaults] {
        // The environment is read anew on each run, not remembered from the first.
        const Language system = forLocaleNames(systemLocaleNames());
        setLanguage(forPreference(defaults.string(kPreferenceKey).value_or(kAuto), system));
    };
    // The lambda keeps a reference to the store, which stays valid because Qt drops the connection
    // when the sender is destroyed.
    following_ = connect(&defaults, &UserDefaults::changed, this, [apply](const QString& key) {
        if (key == kPreferenceKey)
            apply();
    });
    apply();
}

} // namespace orvane
