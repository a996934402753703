/*
 * Loads the icon and emoji fonts from a folder into Qt's application font database and builds the
 * QFonts that rely on them. The first call of shared() registers both, then maps the emoji names
 * to an installed family if no font of that name is there. Families are read from a file's bytes
 * beforehand, so a font already available is not added again. The QFont builders look families up
 * at call time and give fallbacks until registration has run.
 */
#include "components/FontManager.h"

#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QRawFont>
#include <QResource>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(fontLog, "orvane.fonts")

// A font file's bytes. A resource stored uncompressed is used in place: the icon font is
// 2 MB, and copying it (twice: for the check and for the registration) touched every page of
// it before the first frame. Other files are read once.
QByteArray fontBytes(const QString& path)
{
    // fromRawData() only points at the resource's memory, so the array is valid only while that
    // resource stays registered. Compressed or invalid resources go through QFile below.
    if (path.startsWith(u':')) {
        const QResource resource(path);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The family the font holds, read without registering it.
QString familyOf(const QByteArray& bytes)
{
    const QRawFont font(bytes, 16);
    return font.isValid() ? font.familyName() : QString();
}

bool isAvailable(const QByteArray& bytes)
{
    // Bytes without a readable font give an empty family and count as not available.
    // registerFont() therefore still offers them to the database and, when that refuses, goes on
    // to the .otf.
    const QString family = familyOf(bytes);
    return !family.isEmpty() && FontManager::isFontAvailable(family);
}

} // namespace

FontManager& FontManager::shared()
{
    // The static is initialised once, and the fonts are registered inside the initialiser, so no
    // caller gets the manager before that is done.
    static FontManager instance = [] {
        FontManager manager(QStringLiteral(":/fonts"));
        manager.registerFonts();
        return manager;
    }();
    return instance;
}

FontManager::FontManager(QString folder)
    : folder_(std::move(folder))
{}

void FontManager::version() const
{
    qCInfo(fontLog).noquote() << "[version()] 25:" << QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

void FontManager::registerFonts() const
{
    registerFont(QString::fromLatin1(iconFontName));
    registerFont(QString::fromLatin1(emojiFontName));
    // Has to follow both registrations, because it checks whether they made the emoji family
    // available.
    substituteEmojiNames();
}

void FontManager::registerFont(const QString& name) const
{
    const QString ttf = folder_ + u'/' + name + QStringLiteral(".ttf");
    if (QFile::exists(ttf)) {
        const QByteArray bytes = fontBytes(ttf);
        if (!isAvailable(bytes) && registerData(bytes))
            return;
    }
    const QString otf = folder_ + u'/' + name + QStringLiteral(".otf");
    if (QFile::exists(otf)) {
        const QByteArray bytes = fontBytes(otf);
        if (!isAvailable(bytes))
            registerData(bytes);
    }
}

bool FontManager::registerData(const QByteArray& bytes) const
{
    // The database returns an id from 0 upwards, or -1 when it cannot load the data.
    return QFontDatabase::addApplicationFontFromData(bytes) >= 0;
}

int FontManager::addApplicationFont(const QString& path)
{
    const QByteArray bytes = fontBytes(path);
    return bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
}

bool FontManager::isFontRegistered(const QString& path)
{
    return isAvailable(fontBytes(path));
}

bool FontManager::isFontAvailable(const QString& name)
{
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

// No emoji file ships with the app on Linux: "Twemoji Mozilla" and "TwemojiMozilla" then
// mean the emoji family the system has.
void FontManager::substituteEmojiNames()
{
    // A real font of this name wins; no substitution is set beside it.
    if (isFontAvailable(QStringLiteral("Twemoji Mozilla")))
        return;
    const QString emoji = QString::fromLatin1(systemEmojiFamily);
    if (!isFontAvailable(emoji)) {
        qCInfo(fontLog) << "no emoji family installed";
        return;
    }
    QFont::insertSubstitution(QStringLiteral("Twemoji Mozilla"), emoji);
    QFont::insertSubstitution(QStringLiteral("TwemojiMozilla"), emoji);
}

QFont FontManager::emojiFontOfSize(qreal size)
{
    QFont font(QStringLiteral("Twemoji Mozilla"));
    // A substituted name is still absent from the database's families, so the substitutes are
    // checked as well. Only when both are missing does the general system font take over.
    if (!isFontAvailable(font.family()) && QFont::substitutes(font.family()).isEmpty())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(size);
    return font;
}

QFont FontManager::themeFontOfSize(const QString& themeFontName, qreal size)
{
    QFont font = !themeFontName.isEmpty() && isFontAvailable(themeFontName)
                     ? QFont(themeFontName)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(size);
    return font;
}

QFont FontManager::themeBoldFontOfSize(const QString& themeFontName, qreal size)
{
    QFont font = themeFontOfSize(themeFontName, size);
    font.setBold(true);
    return font;
}

} // namespace orvane
