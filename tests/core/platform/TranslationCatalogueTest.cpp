// The shown texts' catalogues against the code: every text the code marks for translation has
// a finished entry in both languages, and the English one is English.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include <map>
#include <set>
#include <utility>

namespace orvane {
namespace {

// An entry is finished when its translation element has no type attribute and, for a plural, no
// form is empty. Any type value, not just "unfinished", makes it fail.
struct Entry
{
    QString translation;
    bool finished = false;
};

// (context, source) -> entry.
using Catalogue = std::map<std::pair<QString, QString>, Entry>;

// A translation's text; a plural entry's forms (one <numerusform> each) joined by line breaks,
// unfinished when any form is empty.
QString readTranslation(QXmlStreamReader& xml, bool& finished)
{
    // Entered just after the translation start tag and left on its end tag, so the caller's loop
    // carries on with the next element. The line breaks and spaces between plural forms also
    // gather in plain, which is why it is ignored as soon as there is a form.
    QString plain;
    QStringList forms;
    // atEnd() also turns true on an XML error, so a damaged file ends the loop; the caller reports
    // the error.
    while (!xml.atEnd() &&
           !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"translation")) {
        if (xml.isCharacters()) {
            plain += xml.text();
        } else if (xml.isStartElement() && xml.name() == u"numerusform") {
            forms.append(xml.readElementText());
            // Can only take finished away, never grant it: the caller sets the starting value from
            // the type attribute before the call.
            finished = finished && !forms.last().isEmpty();
        }
    }
    return forms.isEmpty() ? plain : forms.join(QLatin1Char('\n'));
}

// Walks the file once and relies on its order: a context's name comes before its messages, and a
// source before its translation. The last name and source read are therefore the key when a
// translation is reached. Two messages with the same context and source share one key, and the
// later one wins.
Catalogue readCatalogue(const QString& name)
{
    QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/translations/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    Catalogue catalogue;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            Entry entry;
            // Must be set before readTranslation(), which reads and may clear it.
            entry.finished = type.isEmpty();
            entry.translation = readTranslation(xml, entry.finished);
            catalogue[{context, source}] = entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return catalogue;
}

// The catalogues hold the real characters while the code holds escapes, so a literal has to be
// converted before it is looked up. Escapes other than these three stay as written.
QString unescapeLiteral(QString text)
{
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return text;
}

// Every (context, source) the code marks with a literal: qsTr in QML (the file's name is the
// context), qsTranslate, QCoreApplication::translate and QT_TRANSLATE_NOOP with a literal
// context. tr() in C++ is named by source only (its context is the class).
struct Marked
{
    std::set<std::pair<QString, QString>> withContext;
    std::set<QString> trSources;
};

// Searches the sources as text with regular expressions, without parsing them, so a call is found
// only when its arguments are written as literals right there.
Marked markedTexts()
{
    // Captures what stands between the quotes. A backslash takes the next character with it, so an
    // escaped quote does not end the literal, and a literal cannot run over a line break.
    static const QString literal = QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");
    const QRegularExpression qsTr(QStringLiteral(R"(\bqsTr\(\s*)") + literal);
    // The literal pattern appears twice, giving group 1 for the context and group 2 for the
    // source. The list of function names uses a non-capturing group to keep those numbers.
    const QRegularExpression withContext(
        QStringLiteral(R"(\b(?:qsTranslate|QCoreApplication::translate|QT_TRANSLATE_NOOP)\(\s*)") + literal +
        QStringLiteral(R"(\s*,\s*)") + literal);
    // The look-behind keeps names that merely end in "tr", such as str(, from matching. It also
    // passes over calls qualified with "::".
    const QRegularExpression tr(QStringLiteral(R"((?<![A-Za-z_:])tr\(\s*)") + literal);
    Marked marked;
    for (const char* folder : {"/src", "/app", "/tools"}) {
        QDirIterator files(QStringLiteral(ORVANE_SOURCE_DIR) + QLatin1String(folder),
                           {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            const bool qml = path.endsWith(QLatin1String(".qml"));
            if (qml) {
                const QString context = QFileInfo(path).completeBaseName();
                for (const auto& match : qsTr.globalMatch(text))
                    marked.withContext.insert({context, unescapeLiteral(match.captured(1))});
            } else {
                for (const auto& match : tr.globalMatch(text))
                    marked.trSources.insert(unescapeLiteral(match.captured(1)));
            }
            // Runs on QML and C++ alike, since these calls name their context themselves.
            for (const auto& match : withContext.globalMatch(text))
                marked.withContext.insert({match.captured(1), unescapeLiteral(match.captured(2))});
        }
    }
    return marked;
}

// Looks for characters of the Han script: "主页" matches, "Home" does not. Full-width punctuation is
// not part of that script and goes unnoticed.
bool hasHan(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

TEST(TranslationCatalogue, EveryMarkedTextHasAFinishedEntryInBothLanguages)
{
    const Marked marked = markedTexts();
    // With a wrong source folder nothing would be found and the loops over the marked texts would
    // pass without checking anything.
    ASSERT_FALSE(marked.withContext.empty());
    for (const char* name : {"orvane_en.ts", "orvane_zh_CN.ts"}) {
        const Catalogue catalogue = readCatalogue(QString::fromLatin1(name));
        // Sources without their contexts, for the tr() texts: the scan does not know their class,
        // so an entry under any context will do.
        QSet<QString> sources;
        for (const auto& [key, entry] : catalogue) {
            sources.insert(key.second);
            EXPECT_TRUE(entry.finished && !entry.translation.isEmpty())
                << name << ": unfinished " << key.first.toStdString() << " / " << key.second.toStdString();
        }
        for (const auto& key : marked.withContext)
            EXPECT_TRUE(catalogue.count(key)) << name << ": no entry for " << key.first.toStdString() << " / "
                                              << key.second.toStdString() << " (run the lupdate target)";
        for (const QString& source : marked.trSources)
            EXPECT_TRUE(sources.contains(source))
                << name << ": no entry for tr(" << source.toStdString() << ")";
    }
}

// Compares the keys in both directions, since either file may lack what the other has. The checks
// do not stop the test, so one run lists all the gaps.
TEST(TranslationCatalogue, EnglishShowsNoChineseAndBothCataloguesHoldTheSameTexts)
{
    const Catalogue english = readCatalogue(QStringLiteral("orvane_en.ts"));
    const Catalogue chinese = readCatalogue(QStringLiteral("orvane_zh_CN.ts"));
    for (const auto& [key, entry] : english) {
        EXPECT_FALSE(hasHan(entry.translation))
            << key.second.toStdString() << " -> " << entry.translation.toStdString();
        EXPECT_TRUE(chinese.count(key)) << "only in English: " << key.second.toStdString();
    }
    for (const auto& [key, entry] : chinese)
        EXPECT_TRUE(english.count(key)) << "only in Chinese: " << key.second.toStdString();
}

// What the programs load: the compiled catalogues in the resources.
TEST(TranslationCatalogue, TheProgramCarriesBothCompiledCatalogues)
{
    // These translators are asked directly and not installed, so the language the application has
    // selected plays no part.
    QTranslator english;
    QTranslator chinese;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/orvane_en.qm")));
    ASSERT_TRUE(chinese.load(QStringLiteral(":/i18n/orvane_zh_CN.qm")));
    EXPECT_EQ(english.translate("Orvane", "连接超时"), QStringLiteral("Connection timed out"));
    // QTranslator returns an empty string when it has no entry, so getting the source text back
    // proves the Chinese catalogue really holds it.
    EXPECT_EQ(chinese.translate("Orvane", "连接超时"), QStringLiteral("连接超时"));
    EXPECT_EQ(chinese.translate("Orvane", "home"), QStringLiteral("主页"));
}

} // namespace
} // namespace orvane
