// The icon glyph table against the font's mapping: its shape as a whole, its telling rows,
// and the font shipped beside it.
#include "icons/IconRows.h"
#include "icons/Icons.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QRawFont>
#include <QRegularExpression>

#include <map>
#include <set>

using namespace orvane;

namespace {

// Holds the compiled icon table against three references: its own shape, the JSON mapping and the
// font file, the last two read from the source tree. The first test walks all rows and counts them
// by size and code point range. The next two look names up through Icons, as a caller would, and
// the last asks the font whether it can draw each row's character. The table, the mapping and the
// font have to change together, along with the counts and end points written here.
const QString fontFolder = QStringLiteral(ORVANE_SOURCE_DIR "/resources/fonts/");

// Passes the length explicitly, so the row's name need not end in a null character.
QString name(const IconRow& row)
{
    return QString::fromLatin1(row.name.data(), qsizetype(row.name.size()));
}

// Tells the two ranges apart by the 16-bit one alone: 0xF8FF is inside, 0xF0000 is not. A false
// result does not prove that the value lies in the second range; the tests check those limits
// separately.
bool inFirstRange(char32_t codePoint)
{
    return codePoint >= 0xE000 && codePoint <= 0xF8FF;
}

TEST(Icons, WholeTable)
{
    // Static, so the pattern is compiled once. The size is taken from the end of the name, which
    // matters when the base holds numbers too: ic_fluent_battery_0_20_filled splits into base
    // battery_0 and size 20.
    static const QRegularExpression form(
        QStringLiteral("^ic_fluent_([a-z0-9_]+)_(10|12|16|20|24|28|32|48)_filled$"));
    // The defaulted comparison lets the whole map of counts be checked in one step.
    struct Count
    {
        int all = 0, first = 0, second = 0;
        bool operator==(const Count&) const = default;
    };
    std::map<int, Count> perSize;
    std::map<QString, std::set<int>> sizesOfBase;
    std::set<char32_t> codePoints;
    std::set<QString> names;
    for (const IconRow& row : iconRows) {
        const QRegularExpressionMatch match = form.match(name(row));
        ASSERT_TRUE(match.hasMatch()) << name(row).toStdString();
        const int size = match.captured(2).toInt();
        sizesOfBase[match.captured(1)].insert(size);
        // The first row of a size creates its entry with all counts at zero.
        Count& count = perSize[size];
        ++count.all;
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the map. For every size, first and second add up to all, as in 1820 + 428 =
        // 2248 for size 24.
        ++(inFirstRange(row.codePoint) ? count.first : count.second);
        // insert() reports false in second when the value was there already, which makes the set a
        // check for duplicates.
        EXPECT_TRUE(codePoints.insert(row.codePoint).second)
            << "code point twice: " << name(row).toStdString();
        EXPECT_TRUE(names.insert(name(row)).second) << "name twice: " << name(row).toStdString();

        // The value is one scalar: one UTF-16 unit in the first range, a surrogate pair beyond.
        const std::optional<QString> glyph = Icons::named(name(row));
        // Has to stop the test when the name is not found, as the lines below dereference the
        // result.
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->size(), inFirstRange(row.codePoint) ? 1 : 2);
        EXPECT_EQ(glyph->toUcs4(), QList<uint>{uint(row.codePoint)});
        // Closes the circle: from the row's name to text and back to the same code point.
        EXPECT_EQ(Icons::codePoint(glyph->toStdU16String()), row.codePoint);
    }
    // Each entry lists all, first range and second range. The first-range column sums to 6400 and
    // the second to 1887, together the 8287 rows expected below.
    const std::map<int, Count> expected = {
        {10, {4, 4, 0}},         {12, {165, 140, 25}},  {16, {1451, 1040, 411}}, {20, {2556, 2139, 417}},
        {24, {2248, 1820, 428}}, {28, {698, 518, 180}}, {32, {621, 344, 277}},   {48, {544, 395, 149}},
    };
    EXPECT_EQ(perSize, expected);
    EXPECT_EQ(iconRows.size(), 8287u);
    EXPECT_EQ(sizesOfBase.size(), 2650u);
    for (const auto& [base, sizes] : sizesOfBase)
        EXPECT_LT(sizes.size(), 8u) << base.toStdString() << " has all eight sizes";

    // Both ranges filled without a hole, nothing beyond.
    ASSERT_EQ(codePoints.size(), 8287u);
    EXPECT_EQ(*codePoints.begin(), 0xE000u);
    EXPECT_EQ(*codePoints.rbegin(), 0xF075Eu);
    // 0xE000 to 0xF8FF is 6400 values and 0xF0000 to 0xF075E is 1887. With 8287 distinct code
    // points in the set, filling both ranges leaves none over for anywhere else.
    for (char32_t c = 0xE000; c <= 0xF8FF; ++c)
        EXPECT_TRUE(codePoints.count(c)) << std::hex << unsigned(c);
    for (char32_t c = 0xF0000; c <= 0xF075E; ++c)
        EXPECT_TRUE(codePoints.count(c)) << std::hex << unsigned(c);
}

TEST(Icons, EqualsTheCommittedMapping)
{
    QFile file(fontFolder + QStringLiteral("FluentSystemIcons-Filled.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The ordered variant keeps the file's order of keys, which the checks on the first and last
    // key need; the plain json type would sort them.
    const nlohmann::ordered_json mapping = nlohmann::ordered_json::parse(file.readAll().toStdString());
    // Equal sizes cover the opposite direction: the loop finds each mapped name in the table, and
    // an extra row would make the table longer.
    ASSERT_EQ(mapping.size(), iconRows.size());
    for (const auto& [key, value] : mapping.items()) {
        const std::optional<QString> glyph = Icons::named(QString::fromStdString(key));
        ASSERT_TRUE(glyph) << key;
        // value(0) gives 0 for an empty list instead of reading past its end, so a bad glyph fails
        // the comparison and does not crash.
        EXPECT_EQ(glyph->toUcs4().value(0), value.get<uint>()) << key;
    }
    EXPECT_EQ(mapping.begin().key(), "ic_fluent_access_time_24_filled");
    EXPECT_EQ((--mapping.end()).key(), "ic_fluent_video_usb_48_filled");
}

TEST(Icons, TellingRowsAndConstants)
{
    struct Case
    {
        const char* name;
        char32_t codePoint;
        // Left empty for rows whose compile-time constant is not compared; the loop then checks
        // the lookup by name alone.
        QStringView constant = {};
    };
    // Holds the ends of both ranges and rows showing that code points do not follow the names:
    // access_time is 0xE000 at size 20 but 0xF101 at size 24. A value can therefore not be derived
    // from a neighbouring row.
    const Case cases[] = {
        {"ic_fluent_access_time_20_filled", 0xE000, Icons::ic_fluent_access_time_20_filled},
        {"ic_fluent_play_multiple_16_filled", 0xF100},
        {"ic_fluent_access_time_24_filled", 0xF101},
        {"ic_fluent_accessibility_16_filled", 0xF102},
        {"ic_fluent_accessibility_28_filled", 0xF105},
        {"ic_fluent_animal_cat_16_filled", 0xF106},
        {"ic_fluent_add_12_filled", 0xF107},
        {"ic_fluent_accessibility_32_filled", 0xE001},
        {"ic_fluent_arrow_redo_48_filled", 0xF8FF, Icons::ic_fluent_arrow_redo_48_filled},
        {"ic_fluent_clover_20_filled", 0xF0000, Icons::ic_fluent_clover_20_filled},
        {"ic_fluent_clover_24_filled", 0xF0001},
        {"ic_fluent_battery_0_20_filled", 0xF1BB},
        {"ic_fluent_battery_0_28_filled", 0xF06C7},
        {"ic_fluent_presence_available_10_filled", 0xF620},
        {"ic_fluent_presence_away_10_filled", 0xF623},
        {"ic_fluent_presence_busy_10_filled", 0xF626},
        {"ic_fluent_presence_dnd_10_filled", 0xF629},
        {"ic_fluent_video_usb_48_filled", 0xF075E, Icons::ic_fluent_video_usb_48_filled},
        {"ic_fluent_multiplier_1_2x_20_filled", 0xE83B},
        {"ic_fluent_multiplier_1x_24_filled", 0xE84B, Icons::ic_fluent_multiplier_1x_24_filled},
        {"ic_fluent_multiplier_1_2x_24_filled", 0xE83C, Icons::ic_fluent_multiplier_1_2x_24_filled},
        {"ic_fluent_multiplier_1_5x_24_filled", 0xE841, Icons::ic_fluent_multiplier_1_5x_24_filled},
        {"ic_fluent_multiplier_1_8x_24_filled", 0xE846, Icons::ic_fluent_multiplier_1_8x_24_filled},
        {"ic_fluent_multiplier_2x_24_filled", 0xE850, Icons::ic_fluent_multiplier_2x_24_filled},
        {"ic_fluent_multiplier_5x_24_filled", 0xE855, Icons::ic_fluent_multiplier_5x_24_filled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the text from one 32-bit value, so 0xF0000 becomes a surrogate pair and 0xF8FF a
        // single unit.
        const QString expected = QString::fromUcs4(&c.codePoint, 1);
        // An empty optional is unequal to any string, so a name that is not found fails here
        // without being dereferenced.
        EXPECT_EQ(Icons::named(QString::fromLatin1(c.name)), expected);
        if (!c.constant.isEmpty()) {
            EXPECT_EQ(c.constant.toString(), expected);
        }
    }
    // The plane-15 value: 4 bytes of UTF-8, one character of two UTF-16 units.
    EXPECT_EQ(QStringView(Icons::ic_fluent_clover_20_filled).toUtf8().size(), 4);
    EXPECT_EQ(QStringView(Icons::ic_fluent_arrow_redo_48_filled).toUtf8().size(), 3);

    // Names the mapping does not hold have no entry and no fallback.
    for (const char* missing :
         {"", "ic_fluent_multiplier_0_5x_24_filled", "ic_fluent_rectangle_portrait_24_filled",
          "IC_FLUENT_ADD_12_FILLED", "ic_fluent_add_12_regular", "ic_fluent_add_12_filled ",
          "ic_fluent_add_12_filled\xc3\xa9", "add"})
        EXPECT_EQ(Icons::named(QString::fromUtf8(missing)), std::nullopt) << missing;
}

TEST(Icons, TheShippedFontDrawsEveryEntry)
{
    // Loads the file directly, without registering it, so the result cannot come from a font
    // installed on the machine.
    const QRawFont font(fontFolder + QStringLiteral("FluentSystemIcons-Filled.ttf"), 24);
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QStringLiteral("FluentSystemIcons-Filled"));
    // Gathers all gaps first, so that one failure lists every missing icon.
    QStringList missing;
    for (const IconRow& row : iconRows) {
        // Takes the full 32-bit code point, so plane 15 needs no surrogate pair here.
        if (!font.supportsCharacter(uint(row.codePoint)))
            missing.append(name(row));
    }
    EXPECT_EQ(missing, QStringList()) << "a font of another release";
}

} // namespace
