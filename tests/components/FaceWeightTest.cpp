#include "components/FaceWeight.h"
#include "QuickStage.h"
#include "components/ThemeFont.h"
#include "settings/AppearancesSettings.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtEndian>

using namespace orvane;

namespace {

// A name table holding the family, the style and the names built from them (Windows, US English).
QByteArray nameTable(const QString& family, const QString& style)
{
    const QString postscript = QString(family + u'-' + style).remove(u' ');
    const QList<std::pair<int, QString>> names{
        {1, family}, {2, style}, {4, family + u' ' + style}, {6, postscript}};
    const int header = 6 + 12 * int(names.size());
    QByteArray table(header, '\0');
    QByteArray strings;
    qToBigEndian<quint16>(quint16(names.size()), table.data() + 2);
    qToBigEndian<quint16>(quint16(header), table.data() + 4);
    for (int i = 0; i < names.size(); ++i) {
        const QString& text = names[i].second;
        const quint16 record[] = {
            3, 1, 0x409, quint16(names[i].first), quint16(text.size() * 2), quint16(strings.size())};
        qToBigEndian<quint16>(record, 6, table.data() + 6 + 12 * i);
        for (const QChar c : text) {
            strings.append(char(c.unicode() >> 8));
            strings.append(char(c.unicode() & 0xff));
        }
    }
    return table + strings;
}

// An installed Noto Sans file under another family and style, with another OS/2 weight class:
// the families the table needs (with Medium and SemiBold faces; with no Regular or Bold face)
// are not installed everywhere. The font machinery reads the new name table from the end of
// the file; table checksums are not checked.
QByteArray renamedFace(const char* file, const QString& family, const QString& style, int weightClass)
{
    QFile source(QStringLiteral("/usr/share/fonts/truetype/noto/") + QString::fromLatin1(file));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = source.readAll();
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const int record = 12 + 16 * i; // tag, checksum, offset, length
        const QByteArray tag = font.mid(record, 4);
        if (tag == "OS/2") {
            const quint32 offset = qFromBigEndian<quint32>(font.constData() + record + 8);
            qToBigEndian<quint16>(quint16(weightClass), font.data() + offset + 4);
        } else if (tag == "name") {
            font.append(QByteArray((4 - font.size() % 4) % 4, '\0'));
            const QByteArray names = nameTable(family, style);
            qToBigEndian<quint32>(quint32(font.size()), font.data() + record + 8);
            qToBigEndian<quint32>(quint32(names.size()), font.data() + record + 12);
            font.append(names);
        }
    }
    return font;
}

const QString twoFaces = QStringLiteral("Orvane Two Faces");
const QString fourFaces = QStringLiteral("Orvane Four Faces");
const QString lightAndSemi = QStringLiteral("Orvane Light And Semi");

// Registers the three families once for the process.
bool registerFamilies()
{
    static const bool registered = [] {
        const struct
        {
            const char* file;
            const QString& family;
            const char* style;
            int weightClass;
        } faces[] = {
            {"NotoSans-Regular.ttf", twoFaces, "Regular", 400},
            {"NotoSans-Bold.ttf", twoFaces, "Bold", 700},
            {"NotoSans-Regular.ttf", fourFaces, "Regular", 400},
            {"NotoSans-Regular.ttf", fourFaces, "Medium", 500},
            {"NotoSans-Bold.ttf", fourFaces, "SemiBold", 600},
            {"NotoSans-Bold.ttf", fourFaces, "Bold", 700},
            {"NotoSans-Regular.ttf", lightAndSemi, "Light", 300},
            {"NotoSans-Regular.ttf", lightAndSemi, "SemiBold", 600},
        };
        bool all = true;
        for (const auto& face : faces) {
            const QByteArray bytes =
                renamedFace(face.file, face.family, QString::fromLatin1(face.style), face.weightClass);
            all = all && QFontDatabase::addApplicationFontFromData(bytes) >= 0;
        }
        return all;
    }();
    return registered;
}

QFontInfo drawn(const QString& family, int weight)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    return QFontInfo(font);
}

} // namespace

// Each weight asked for, against the faces installed: the weight the text asks of the family,
// and that it is drawn with the same face as before.
TEST(FaceWeight, AskedWeightAndFacesGiveTheWeightUsed)
{
    ASSERT_TRUE(registerFamilies());
    const QString system = QGuiApplication::font().family(); // Noto Sans: Regular and Bold
    const struct
    {
        QString family;
        int asked;
        int used;
        const char* why;
    } cases[] = {
        {twoFaces, 400, 400, "the Regular face's own"},
        {twoFaces, 500, 400, "Medium is drawn with the Regular face"},
        {twoFaces, 600, 700, "SemiBold is drawn with the Bold face"},
        {twoFaces, 700, 700, "the Bold face's own"},
        {fourFaces, 500, 500, "a Medium face of its own"},
        {fourFaces, 600, 600, "a SemiBold face of its own"},
        {lightAndSemi, 400, 300, "Regular is drawn with the Light face"},
        {lightAndSemi, 500, 600, "Medium is drawn with the SemiBold face"},
        {lightAndSemi, 700, 700, "kept: Qt thickens the SemiBold face at Bold"},
        {system, 500, 400, "the system font"},
        {system, 600, 700, "the system font"},
        {QStringLiteral("No Such Family"), 500, 400, "the family Qt falls back to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family.toStdString() + " " + std::to_string(c.asked) + ": " + c.why);
        const int used = faceWeight(c.family, c.asked);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(drawn(c.family, used).styleName(), drawn(c.family, c.asked).styleName());
        EXPECT_EQ(drawn(c.family, used).family(), drawn(c.family, c.asked).family());
    }
}

// The weights the texts bind follow the theme font, and a bound text takes the new one at once.
TEST(FaceWeight, ThemeFontWeightsFollowTheFamily)
{
    ASSERT_TRUE(registerFamilies());
    AppearancesSettings& settings = AppearancesSettings::shared();
    const ThemeFont& fonts = ThemeFont::shared();
    settings.setThemeFontName({});
    EXPECT_EQ(fonts.medium(), QFont::Normal);
    EXPECT_EQ(fonts.demiBold(), QFont::Bold);
    EXPECT_EQ(fonts.defaultMedium(), QFont::Normal);
    EXPECT_EQ(fonts.defaultDemiBold(), QFont::Bold);

    test::QuickStage stage(R"(
Text {
    objectName: "label"
    text: "Semi-bold in the theme font"
    font.family: ThemeFont.family
    font.weight: ThemeFont.demiBold
})");
    ASSERT_NE(stage.root(), nullptr);
    EXPECT_EQ(stage.root()->property("font").value<QFont>().weight(), QFont::Bold);

    settings.setThemeFontName(fourFaces);
    EXPECT_EQ(fonts.medium(), QFont::Medium);
    EXPECT_EQ(fonts.demiBold(), QFont::DemiBold);
    EXPECT_EQ(fonts.themeFontOfSize(20, int(QFont::Medium)).weight(), QFont::Medium);
    EXPECT_EQ(fonts.defaultMedium(), QFont::Normal) << "the app's font stays as it was";
    EXPECT_EQ(stage.root()->property("font").value<QFont>().weight(), QFont::DemiBold);

    settings.setThemeFontName(twoFaces);
    EXPECT_EQ(fonts.themeFontOfSize(20, int(QFont::Medium)).weight(), QFont::Normal);
    EXPECT_EQ(stage.root()->property("font").value<QFont>().weight(), QFont::Bold);
    settings.setThemeFontName({});
}

namespace {

// One QML object's `font.` settings, as written.
struct FontLines
{
    QString family;                         // empty: none set
    QList<std::pair<int, QString>> weights; // line, value
};

// The objects of a QML file that set a font weight. Braces in strings and comments are skipped.
QList<FontLines> fontWeightObjects(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression setting(QStringLiteral(R"(^\s*font\.(family|weight)\s*:\s*(.*?)\s*$)"));
    QList<FontLines> open, done;
    int number = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++number;
        QString code; // the line without strings and comment
        QChar quote;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (!quote.isNull()) {
                if (c == u'\\')
                    ++i;
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'/' && i + 1 < line.size() && line[i + 1] == u'/')
                break;
            if (c == u'"' || c == u'\'')
                quote = c;
            code.append(c);
        }
        const QRegularExpressionMatch match = setting.match(code);
        if (match.hasMatch() && !open.isEmpty()) {
            if (match.captured(1) == u"family")
                open.last().family = match.captured(2);
            else
                open.last().weights.append({number, match.captured(2)});
        }
        for (const QChar c : code) {
            if (c == u'{') {
                open.append(FontLines{});
            } else if (c == u'}' && !open.isEmpty()) {
                const FontLines object = open.takeLast();
                if (!object.weights.isEmpty())
                    done.append(object);
            }
        }
    }
    return done;
}

} // namespace

// A text asks for a weight only through ThemeFont, and through the pair for the family it is
// drawn in: a weight named directly (Font.Medium) or resolved for another family would ask the
// face with a weight of its own, which fills a glyph cache of its own.
TEST(FaceWeight, TheInterfaceAsksForWeightsThroughThemeFont)
{
    static const QRegularExpression named(
        QStringLiteral(R"(\bFont\.(Thin|ExtraLight|Light|Medium|DemiBold|ExtraBold|Black)\b)"));
    static const QRegularExpression number(QStringLiteral(R"(^\s*font\.weight\s*:\s*\d)"));
    static const QRegularExpression themePair(QStringLiteral(R"(\bThemeFont\.(medium|demiBold)\b)"));
    static const QRegularExpression defaultPair(
        QStringLiteral(R"(\bThemeFont\.(defaultMedium|defaultDemiBold)\b)"));
    int files = 0;
    // Orvane.Core sits below Orvane.Components and cannot read ThemeFont: its two medium labels
    // (the alert buttons, the storage warning) keep a glyph cache of their own when they show.
    const QString core = QStringLiteral(ORVANE_SOURCE_DIR "/src/core/qml/");
    for (const char* folder : {"/src", "/app"}) {
        QDirIterator it(QStringLiteral(ORVANE_SOURCE_DIR) + QString::fromLatin1(folder),
                        {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            if (path.startsWith(core))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString source = QString::fromUtf8(file.readAll());
            EXPECT_TRUE(!source.contains(u"ThemeFont.") || source.contains(u"import Orvane.Components"))
                << path.toStdString() << ": ThemeFont without its module";
            int line = 0;
            for (const QString& text : source.split(u'\n')) {
                ++line;
                EXPECT_FALSE(named.match(text).hasMatch() || number.match(text).hasMatch())
                    << path.toStdString() << ":" << line << ": a weight named directly";
            }
            for (const FontLines& object : fontWeightObjects(path)) {
                for (const auto& [at, weight] : object.weights) {
                    const std::string where = path.toStdString() + ":" + std::to_string(at);
                    if (themePair.match(weight).hasMatch())
                        EXPECT_TRUE(object.family == u"ThemeFont.family")
                            << where << ": not in the theme font";
                    if (defaultPair.match(weight).hasMatch())
                        EXPECT_TRUE(object.family.isEmpty()) << where << ": not in the app's font";
                }
            }
        }
    }
    EXPECT_GT(files, 100) << "the QML sources were not found";
}
