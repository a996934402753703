#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace orvane {

class UserDefaults;

// The language of every shown text: English or Simplified Chinese, picked from the desktop's
// locale unless the "app.language" preference names one. Installs the matching catalogue into
// the application and makes the language's locale the default one, so numbers and dates follow
// it. Views with a QML engine retranslate on `changed` (see followUiLanguage in the shell).
class UiLanguage : public QObject
{
    Q_OBJECT

public:
    enum class Language
    {
        English,
        Chinese
    };

    // The preference key and its values ("auto" follows the desktop).
    static const QString kPreferenceKey;
    static const QString kAuto;
    static const QString kEnglish;
    static const QString kChinese;

    static UiLanguage& shared();

    // The desktop's languages, most wanted first: LANGUAGE's list, then the first of LC_ALL,
    // LC_MESSAGES and LANG (gettext's order; a C or POSIX locale ignores LANGUAGE), or Qt's
    // idea of the system's when none of them is set.
    static QStringList systemLocaleNames();
    // The first of `names` in a language the app speaks decides; English when none is.
    static Language forLocaleNames(const QStringList& names);
    // "en" and "zh-Hans" choose; anything else ("auto", nothing) leaves `system`.
    static Language forPreference(const QString& preference, Language system);
    // The BCP 47 name the preference stores for `language`.
    static QString preferenceValue(Language language);

    Language language() const { return language_; }
    bool isChinese() const { return language_ == Language::Chinese; }

    // Shows `language` from now on (the catalogue, the default locale); `changed` when it
    // differs from the one shown.
    void setLanguage(Language language);
    // The preference when it names a language, the desktop's otherwise; follows later writes
    // of the preference.
    void follow(UserDefaults& defaults);

Q_SIGNALS:
    void changed();

private:
    UiLanguage();
    void install(Language language);

    QTranslator translator_;
    Language language_ = Language::English;
    bool installed_ = false;
    QMetaObject::Connection following_;
};

} // namespace orvane
