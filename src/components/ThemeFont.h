#pragma once

#include "components/SharedQmlSingleton.h"
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace orvane {

class AppearancesSettings;

// The viewer's theme font and the two fonts that ship with the app. Texts bind `family`
// (and a size from FontSize), so a change of the theme font setting shows at once; the
// accessors build a whole font for the places that want one.
class ThemeFont : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The theme font's family; the system font's while the setting is empty.
    Q_PROPERTY(QString family READ family NOTIFY familyChanged)
    // The theme font at the headline size.
    Q_PROPERTY(QFont themeFont READ themeFont NOTIFY familyChanged)
    Q_PROPERTY(QString iconFamily READ iconFamily CONSTANT)
    Q_PROPERTY(QString emojiFamily READ emojiFamily CONSTANT)

public:
    explicit ThemeFont(AppearancesSettings& settings, QObject* parent = nullptr);

    // Follows AppearancesSettings::shared().
    static ThemeFont& shared();
    static ThemeFont* create(QQmlEngine*, QJSEngine*) { return sharedQmlSingleton<ThemeFont>(); }

    static constexpr auto iconFontName = "FluentSystemIcons-Filled";
    // The emoji font is named three ways in the app; all mean this one family.
    static constexpr auto emojiFontName = "Twemoji Mozilla";

    QString family() const;
    QFont themeFont() const;
    QString iconFamily() const { return QString::fromLatin1(iconFontName); }
    QString emojiFamily() const { return QString::fromLatin1(emojiFontName); }

    // The theme font at `size` pixels, with `weight` (a QFont::Weight) when one is given.
    // The design is accepted for callers' sake and changes nothing.
    Q_INVOKABLE QFont themeFontOfSize(qreal size, const QVariant& weight = {},
                                      const QVariant& design = {}) const;
    Q_INVOKABLE QFont iconFont(qreal size = 26) const;
    Q_INVOKABLE QFont emojiFont(qreal size) const;
    // Every name may be used: a family that is not installed falls back inside the font
    // machinery, as any missing glyph does.
    Q_INVOKABLE static bool isFontFamilyInstalled(const QString& name);
    // The system font of a TV text style (a TVTextStyle value).
    Q_INVOKABLE QFont textStyleFont(int style) const;

    // "Twemoji.Mozilla" and "TwemojiMozilla" name the emoji family; other names stay.
    static QString canonicalFamily(const QString& name);

Q_SIGNALS:
    void familyChanged();

private:
    // The named family at the size, or the system font when the name is empty.
    static QFont namedFont(const QString& name, qreal size);

    AppearancesSettings& settings_;
};

} // namespace orvane
