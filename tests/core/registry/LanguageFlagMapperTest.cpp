/*
 * Checks which flag emoji LanguageFlagMapper::flag answers for a language code. The first test
 * goes through a table of flags with the codes that share them; the second covers spelling, the
 * separate answer for "no", and codes that fall back to the globe. Expected flags are written as
 * Unicode code points and turned into text by one helper, so the source needs no emoji.
 */
#include "core/registry/LanguageFlagMapper.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace orvane;

namespace {

// These code points lie above 0xFFFF, so each takes two UTF-16 units in the QString: a flag made
// of two code points has a length of four.
QString scalars(const std::vector<char32_t>& codePoints)
{
    return QString::fromUcs4(codePoints.data(), qsizetype(codePoints.size()));
}

const QString globe = scalars({0x1F30D});

} // namespace

TEST(LanguageFlagMapper, EveryCodeOfTheTable)
{
    struct Row
    {
        std::vector<char32_t> flag;
        std::vector<const char*> codes;
    };
    // A country flag is a pair of regional indicator letters, counted from 0x1F1E6 for A: G is six
    // letters further, 0x1F1EC, and B one further, 0x1F1E7, which gives the pair in the first row.
    // The two long rows are a black flag followed by tag characters and the closing 0xE007F;
    // leaving out one of these gives another sequence. The plain 0x1F3F4 is an answer of its own,
    // shared by five codes.
    const Row rows[] = {
        {{0x1F1EC, 0x1F1E7}, {"eng", "en", "en-GB"}},
        {{0x1F1FA, 0x1F1F8}, {"en-US"}},
        {{0x1F1E8, 0x1F1F3}, {"chi", "zh", "zh-CN", "zh-Hans", "zh-TW", "zh-Hant", "cht"}},
        {{0x1F1ED, 0x1F1F0}, {"zh-HK", "hk"}},
        {{0x1F1EF, 0x1F1F5}, {"jpn", "ja", "jp"}},
        {{0x1F1F0, 0x1F1F7}, {"kor", "ko", "kr"}},
        {{0x1F1EA, 0x1F1F8}, {"spa", "es", "es-ES"}},
        {{0x1F1F2, 0x1F1FD}, {"es-MX"}},
        {{0x1F1EB, 0x1F1F7}, {"fre", "fr", "fra"}},
        {{0x1F1E9, 0x1F1EA}, {"ger", "de", "deu"}},
        {{0x1F1EE, 0x1F1F9}, {"ita", "it"}},
        {{0x1F1F7, 0x1F1FA}, {"rus", "ru"}},
        {{0x1F1F8, 0x1F1E6}, {"ara", "ar"}},
        {{0x1F1F5, 0x1F1F9}, {"por", "pt"}},
        {{0x1F1E7, 0x1F1F7}, {"pt-BR"}},
        {{0x1F1F3, 0x1F1F1}, {"dut", "nl", "nld"}},
        {{0x1F1F8, 0x1F1EA}, {"swe", "sv"}},
        {{0x1F1E9, 0x1F1F0}, {"dan", "da"}},
        {{0x1F1F3, 0x1F1F4}, {"nor", "no"}},
        {{0x1F1EB, 0x1F1EE}, {"fin", "fi"}},
        {{0x1F1F5, 0x1F1F1}, {"pol", "pl"}},
        {{0x1F1E8, 0x1F1FF}, {"cze", "cs", "ces"}},
        {{0x1F1ED, 0x1F1FA}, {"hun", "hu"}},
        {{0x1F1F9, 0x1F1F7}, {"tur", "tr"}},
        {{0x1F1EC, 0x1F1F7}, {"gre", "el", "ell"}},
        {{0x1F1EE, 0x1F1F1}, {"heb", "he"}},
        {{0x1F1EE, 0x1F1F3}, {"hin", "hi"}},
        {{0x1F1F9, 0x1F1ED}, {"tha", "th"}},
        {{0x1F1FB, 0x1F1F3}, {"vie", "vi"}},
        {{0x1F1F2, 0x1F1FE}, {"may", "ms", "msa"}},
        {{0x1F1EE, 0x1F1E9}, {"ind", "id"}},
        {{0x1F1F5, 0x1F1ED}, {"fil", "tl"}},
        {{0x1F1FA, 0x1F1E6}, {"ukr", "uk"}},
        {{0x1F1E7, 0x1F1EC}, {"bul", "bg"}},
        {{0x1F1F7, 0x1F1F4}, {"rum", "ro", "ron"}},
        {{0x1F1ED, 0x1F1F7}, {"hrv", "hr"}},
        {{0x1F1F7, 0x1F1F8}, {"srp", "sr"}},
        {{0x1F1F8, 0x1F1EE}, {"slv", "sl"}},
        {{0x1F1F8, 0x1F1F0}, {"slk", "sk"}},
        {{0x1F1F1, 0x1F1F9}, {"lit", "lt"}},
        {{0x1F1F1, 0x1F1FB}, {"lav", "lv"}},
        {{0x1F1EA, 0x1F1EA}, {"est", "et"}},
        {{0x1F1EE, 0x1F1F8}, {"ice", "is", "isl"}},
        {{0x1F1EE, 0x1F1EA}, {"gle", "ga"}},
        {{0x1F3F4, 0xE0067, 0xE0062, 0xE0077, 0xE006C, 0xE0073, 0xE007F}, {"wel", "cy", "cym"}},
        {{0x1F3F4, 0xE0067, 0xE0062, 0xE0073, 0xE0063, 0xE0074, 0xE007F}, {"gla", "gd"}},
        {{0x1F3F4}, {"cat", "ca", "baq", "eu", "eus"}},
        {{0x1F30D}, {"unknown", "und", ""}},
    };
    // A set, so a code listed twice counts once and the total below comes out too low.
    std::set<std::string> codes;
    for (const Row& row : rows) {
        for (const char* code : row.codes) {
            codes.insert(code);
            // "no" is answered before the table is read.
            if (std::string_view(code) != "no") {
                // Both sides are compared as UTF-8 bytes, so a missing or additional code point
                // fails even where the two would look alike on screen.
                EXPECT_EQ(LanguageFlagMapper::flag(code).toStdString(), scalars(row.flag).toStdString())
                    << code;
            }
        }
    }
    // Counts the distinct codes listed above, including "no", which is inserted though not
    // compared, and the empty code. Adding a code to the table means raising this number.
    EXPECT_EQ(codes.size(), 115u);
}

TEST(LanguageFlagMapper, SpellingsSpecialCaseAndUnknownCodes)
{
    struct Case
    {
        QString code;
        std::vector<char32_t> flag;
    };
    // Outer white space and letter case do not matter: " EN\n" answers as "en" does, and "\tno "
    // still meets the special case, so the cleaning comes before that check. The separator does
    // matter, as "en_US" gives the globe while "en-US" has a flag. A longer word is not cut to a
    // known prefix either: "english" gives the globe.
    const Case cases[] = {
        {" EN\n", {0x1F1EC, 0x1F1E7}},
        {"en-US", {0x1F1FA, 0x1F1F8}},
        {"EN-us", {0x1F1FA, 0x1F1F8}},
        {"zh-hans", {0x1F1E8, 0x1F1F3}},
        {"zh-HK", {0x1F1ED, 0x1F1F0}},
        {"PT-br", {0x1F1E7, 0x1F1F7}},
        {"no", {0x1F232}},
        {"No", {0x1F232}},
        {"\tno ", {0x1F232}},
        {"nor", {0x1F1F3, 0x1F1F4}},
        {"wel", {0x1F3F4, 0xE0067, 0xE0062, 0xE0077, 0xE006C, 0xE0073, 0xE007F}},
        {"gd", {0x1F3F4, 0xE0067, 0xE0062, 0xE0073, 0xE0063, 0xE0074, 0xE007F}},
        {"eus", {0x1F3F4}},
        {"und", {0x1F30D}},
        {"unknown", {0x1F30D}},
        {"", {0x1F30D}},
        {"   ", {0x1F30D}},
        {"xx", {0x1F30D}},
        {"en_US", {0x1F30D}},
        {"english", {0x1F30D}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(LanguageFlagMapper::flag(test.code).toStdString(), scalars(test.flag).toStdString())
            << test.code.toStdString();
    // A null QString differs from the empty one in the table in isNull(), yet must get the same
    // answer.
    EXPECT_EQ(LanguageFlagMapper::flag(QString()), globe);
}
