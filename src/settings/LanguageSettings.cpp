/*
 * Holds four font names in the preference store, each under its own key, with no copy in the
 * object itself. The constructor links each key to its signal, and each getter and setter pair
 * goes through the same key constant.
 */
#include "settings/LanguageSettings.h"

namespace orvane {

namespace {

const QString kSubtitleFont = QStringLiteral("app.font.subtitle");
const QString kDanmakuFont = QStringLiteral("app.font.danmaku");
// The "last-time" entries are separate from the two above: setting a chosen font leaves the last
// used one as it was, so a caller that wants both changed has to set both.
const QString kLastSubtitleFont = QStringLiteral("app.font.subtitle-last-time");
const QString kLastDanmakuFont = QStringLiteral("app.font.danmaku-last-time");

} // namespace

LanguageSettings::LanguageSettings(UserDefaults& defaults, QObject* parent)
    : SettingsStore(defaults, parent)
{
    watch(kSubtitleFont, &LanguageSettings::subtitleFontChanged);
    watch(kDanmakuFont, &LanguageSettings::danmakuFontChanged);
    watch(kLastSubtitleFont, &LanguageSettings::lastUseSubtitleFontChanged);
    watch(kLastDanmakuFont, &LanguageSettings::lastUseDanmakuFontChanged);
}

LanguageSettings& LanguageSettings::shared()
{
    return sharedInstance<LanguageSettings>();
}

QString LanguageSettings::subtitleFont() const
{
    // An empty string is the fallback, which readers take as no font chosen.
    return readString(kSubtitleFont, QString());
}

void LanguageSettings::setSubtitleFont(const QString& value)
{
    write(kSubtitleFont, value);
}

QString LanguageSettings::danmakuFont() const
{
    return readString(kDanmakuFont, QString());
}

void LanguageSettings::setDanmakuFont(const QString& value)
{
    write(kDanmakuFont, value);
}

QString LanguageSettings::lastUseSubtitleFont() const
{
    return readString(kLastSubtitleFont, QString());
}

void LanguageSettings::setLastUseSubtitleFont(const QString& value)
{
    write(kLastSubtitleFont, value);
}

QString LanguageSettings::lastUseDanmakuFont() const
{
    return readString(kLastDanmakuFont, QString());
}

void LanguageSettings::setLastUseDanmakuFont(const QString& value)
{
    write(kLastDanmakuFont, value);
}

} // namespace orvane

#include "moc_LanguageSettings.cpp"
