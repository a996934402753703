#pragma once

#include <QFont>
#include <QString>

namespace orvane {

// Registers the fonts the app ships (the icon font and, when shipped, the emoji font) for
// this process, once, on the GUI thread before the interface loads. Where no emoji font
// is shipped, the names the app asks for it by stand for the emoji family installed.
class FontManager
{
public:
    static constexpr auto iconFontName = "FluentSystemIcons-Filled";
    static constexpr auto emojiFontName = "Twemoji.Mozilla";
    // The family installed emoji fall back to.
    static constexpr auto systemEmojiFamily = "Noto Color Emoji";

    // The first use registers the fonts shipped under ":/fonts".
    static FontManager& shared();

    // Fonts are looked for in `folder` as "<name>.ttf", then "<name>.otf".
    explicit FontManager(QString folder);

    // Logs the time; start-up calls it so that the fonts are registered then.
    void version() const;
    void registerFonts() const;
    // Registers the "ttf" file unless its font is already available, else (or when that
    // fails) the "otf" file on the same terms. Silent: a missing font just falls back.
    void registerFont(const QString& name) const;
    // Registers the font file as QFontDatabase::addApplicationFont does, reading an
    // uncompressed resource in place rather than copying it to the heap for the process's life.
    static int addApplicationFont(const QString& path);
    // Whether the family the file holds is already available to this process.
    static bool isFontRegistered(const QString& path);
    // Whether a family of that name is installed or registered.
    static bool isFontAvailable(const QString& name);

    // The named fonts with the system font as fallback.
    static QFont emojiFontOfSize(qreal size);
    static QFont themeFontOfSize(const QString& themeFontName, qreal size);
    static QFont themeBoldFontOfSize(const QString& themeFontName, qreal size);

private:
    bool registerData(const QByteArray& bytes) const;
    static void substituteEmojiNames();

    QString folder_;
};

} // namespace orvane
