/*
 * Builds fonts for QML on request and caches none of them. Theme, icon and emoji fonts go through
 * namedFont, while text styles come from tvTextStyleFont. The theme font setting is read anew on
 * each call, so forwarding its change signal is enough to refresh bound texts.
 */
#include "components/ThemeFont.h"

#include "components/FontSize.h"
#include "components/TVTextStyle.h"
#include "settings/AppearancesSettings.h"

#include <QFontDatabase>

namespace orvane {

ThemeFont::ThemeFont(AppearancesSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    connect(&settings_, &AppearancesSettings::themeFontNameChanged, this, &ThemeFont::familyChanged);
}

ThemeFont& ThemeFont::shared()
{
    static ThemeFont instance(AppearancesSettings::shared());
    return instance;
}

QString ThemeFont::family() const
{
    // The name is read back from a built font, so an empty setting gives the system family and an
    // alias gives its canonical name.
    return namedFont(settings_.themeFontName(), FontSize::headline).family();
}

QFont ThemeFont::themeFont() const
{
    return themeFontOfSize(FontSize::headline);
}

QFont ThemeFont::themeFontOfSize(qreal size, const QVariant& weight, const QVariant& design) const
{
    Q_UNUSED(design)
    QFont font = namedFont(settings_.themeFontName(), size);
    // QML's undefined arrives as an invalid variant and null as a null one; both keep the font's
    // own weight, while 700 gives bold.
    if (weight.isValid() && !weight.isNull())
        font.setWeight(QFont::Weight(weight.toInt()));
    return font;
}

QFont ThemeFont::iconFont(qreal size) const
{
    return namedFont(iconFamily(), size);
}

QFont ThemeFont::emojiFont(qreal size) const
{
    return namedFont(emojiFamily(), size);
}

bool ThemeFont::isFontFamilyInstalled(const QString& name)
{
    Q_UNUSED(name)
    return true;
}

QFont ThemeFont::textStyleFont(int style) const
{
    return tvTextStyleFont(TVTextStyle(style));
}

QString ThemeFont::canonicalFamily(const QString& name)
{
    if (name == QLatin1String("Twemoji.Mozilla") || name == QLatin1String("TwemojiMozilla"))
        return QString::fromLatin1(emojiFontName);
    return name;
}

QFont ThemeFont::namedFont(const QString& name, qreal size)
{
    QFont font;
    if (!name.isEmpty() && isFontFamilyInstalled(name))
        font.setFamily(canonicalFamily(name));
    else
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Pixel sizes are whole numbers, so 25.5 becomes 26. Qt refuses a size of 0 or less and leaves
    // the font's size as it was.
    font.setPixelSize(qRound(size));
    return font;
}

} // namespace orvane

#include "moc_ThemeFont.cpp"

// Header-only FontSize, whose header this file includes.
#include "moc_FontSize.cpp"
