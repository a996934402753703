#include "components/FontManager.h"

#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QRawFont>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(fontLog, "orvane.fonts")

// The family a font file holds, read without registering it.
QString familyInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRawFont font(file.readAll(), 16);
    return font.isValid() ? font.familyName() : QString();
}

} // namespace

FontManager& FontManager::shared()
{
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
    substituteEmojiNames();
}

void FontManager::registerFont(const QString& name) const
{
    const QString ttf = folder_ + u'/' + name + QStringLiteral(".ttf");
    if (QFile::exists(ttf) && !isFontRegistered(ttf) && registerFile(ttf))
        return;
    const QString otf = folder_ + u'/' + name + QStringLiteral(".otf");
    if (QFile::exists(otf) && !isFontRegistered(otf))
        registerFile(otf);
}

bool FontManager::registerFile(const QString& path) const
{
    return QFontDatabase::addApplicationFont(path) >= 0;
}

bool FontManager::isFontRegistered(const QString& path)
{
    const QString family = familyInFile(path);
    return !family.isEmpty() && isFontAvailable(family);
}

bool FontManager::isFontAvailable(const QString& name)
{
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

// No emoji file ships with the app on Linux: "Twemoji Mozilla" and "TwemojiMozilla" then
// mean the emoji family the system has.
void FontManager::substituteEmojiNames()
{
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
