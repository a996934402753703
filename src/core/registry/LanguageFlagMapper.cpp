/*
 * Turns a language code into an emoji flag through a fixed list of code and flag pairs. The list
 * becomes a hash with lower-cased keys the first time it is needed, and flag() folds its argument
 * the same way, so both sides meet in one spelling. The match is on the whole code, with no step
 * back from a region tag to its language: "en-US" has its own row, while "en-AU" has none and ends
 * at the globe. One code, "no", is answered before the hash is asked.
 */
#include "core/registry/LanguageFlagMapper.h"

#include <QHash>

namespace orvane {

namespace {

// The pointers refer to string literals, which live as long as the program, so a row owns nothing.
struct Pair
{
    // May be in mixed case, as in "zh-Hans": table() lower-cases it before it becomes a key.
    const char16_t* code;
    // Zero-terminated UTF-16. Each symbol used lies beyond U+FFFF and takes two units, so the
    // British flag, U+1F1EC U+1F1E7, is four units long.
    const char16_t* flag;
};

// Grouped by flag. Wales and Scotland are a black flag followed by tag characters.
constexpr Pair pairs[] = {
    {u"eng", u"\U0001F1EC\U0001F1E7"},
    {u"en", u"\U0001F1EC\U0001F1E7"},
    {u"en-GB", u"\U0001F1EC\U0001F1E7"},
    {u"en-US", u"\U0001F1FA\U0001F1F8"},
    {u"chi", u"\U0001F1E8\U0001F1F3"},
    {u"zh", u"\U0001F1E8\U0001F1F3"},
    {u"zh-CN", u"\U0001F1E8\U0001F1F3"},
    {u"zh-Hans", u"\U0001F1E8\U0001F1F3"},
    {u"zh-TW", u"\U0001F1E8\U0001F1F3"},
    {u"zh-Hant", u"\U0001F1E8\U0001F1F3"},
    {u"cht", u"\U0001F1E8\U0001F1F3"},
    {u"zh-HK", u"\U0001F1ED\U0001F1F0"},
    {u"hk", u"\U0001F1ED\U0001F1F0"},
    {u"jpn", u"\U0001F1EF\U0001F1F5"},
    {u"ja", u"\U0001F1EF\U0001F1F5"},
    {u"jp", u"\U0001F1EF\U0001F1F5"},
    {u"kor", u"\U0001F1F0\U0001F1F7"},
    {u"ko", u"\U0001F1F0\U0001F1F7"},
    {u"kr", u"\U0001F1F0\U0001F1F7"},
    {u"spa", u"\U0001F1EA\U0001F1F8"},
    {u"es", u"\U0001F1EA\U0001F1F8"},
    {u"es-ES", u"\U0001F1EA\U0001F1F8"},
    {u"es-MX", u"\U0001F1F2\U0001F1FD"},
    {u"fre", u"\U0001F1EB\U0001F1F7"},
    {u"fr", u"\U0001F1EB\U0001F1F7"},
    {u"fra", u"\U0001F1EB\U0001F1F7"},
    {u"ger", u"\U0001F1E9\U0001F1EA"},
    {u"de", u"\U0001F1E9\U0001F1EA"},
    {u"deu", u"\U0001F1E9\U0001F1EA"},
    {u"ita", u"\U0001F1EE\U0001F1F9"},
    {u"it", u"\U0001F1EE\U0001F1F9"},
    {u"rus", u"\U0001F1F7\U0001F1FA"},
    {u"ru", u"\U0001F1F7\U0001F1FA"},
    {u"ara", u"\U0001F1F8\U0001F1E6"},
    {u"ar", u"\U0001F1F8\U0001F1E6"},
    {u"por", u"\U0001F1F5\U0001F1F9"},
    {u"pt", u"\U0001F1F5\U0001F1F9"},
    {u"pt-BR", u"\U0001F1E7\U0001F1F7"},
    {u"dut", u"\U0001F1F3\U0001F1F1"},
    {u"nl", u"\U0001F1F3\U0001F1F1"},
    {u"nld", u"\U0001F1F3\U0001F1F1"},
    {u"swe", u"\U0001F1F8\U0001F1EA"},
    {u"sv", u"\U0001F1F8\U0001F1EA"},
    {u"dan", u"\U0001F1E9\U0001F1F0"},
    {u"da", u"\U0001F1E9\U0001F1F0"},
    {u"nor", u"\U0001F1F3\U0001F1F4"},
    {u"no", u"\U0001F1F3\U0001F1F4"},
    {u"fin", u"\U0001F1EB\U0001F1EE"},
    {u"fi", u"\U0001F1EB\U0001F1EE"},
    {u"pol", u"\U0001F1F5\U0001F1F1"},
    {u"pl", u"\U0001F1F5\U0001F1F1"},
    {u"cze", u"\U0001F1E8\U0001F1FF"},
    {u"cs", u"\U0001F1E8\U0001F1FF"},
    {u"ces", u"\U0001F1E8\U0001F1FF"},
    {u"hun", u"\U0001F1ED\U0001F1FA"},
    {u"hu", u"\U0001F1ED\U0001F1FA"},
    {u"tur", u"\U0001F1F9\U0001F1F7"},
    {u"tr", u"\U0001F1F9\U0001F1F7"},
    {u"gre", u"\U0001F1EC\U0001F1F7"},
    {u"el", u"\U0001F1EC\U0001F1F7"},
    {u"ell", u"\U0001F1EC\U0001F1F7"},
    {u"heb", u"\U0001F1EE\U0001F1F1"},
    {u"he", u"\U0001F1EE\U0001F1F1"},
    {u"hin", u"\U0001F1EE\U0001F1F3"},
    {u"hi", u"\U0001F1EE\U0001F1F3"},
    {u"tha", u"\U0001F1F9\U0001F1ED"},
    {u"th", u"\U0001F1F9\U0001F1ED"},
    {u"vie", u"\U0001F1FB\U0001F1F3"},
    {u"vi", u"\U0001F1FB\U0001F1F3"},
    {u"may", u"\U0001F1F2\U0001F1FE"},
    {u"ms", u"\U0001F1F2\U0001F1FE"},
    {u"msa", u"\U0001F1F2\U0001F1FE"},
    {u"ind", u"\U0001F1EE\U0001F1E9"},
    {u"id", u"\U0001F1EE\U0001F1E9"},
    {u"fil", u"\U0001F1F5\U0001F1ED"},
    {u"tl", u"\U0001F1F5\U0001F1ED"},
    {u"ukr", u"\U0001F1FA\U0001F1E6"},
    {u"uk", u"\U0001F1FA\U0001F1E6"},
    {u"bul", u"\U0001F1E7\U0001F1EC"},
    {u"bg", u"\U0001F1E7\U0001F1EC"},
    {u"rum", u"\U0001F1F7\U0001F1F4"},
    {u"ro", u"\U0001F1F7\U0001F1F4"},
    {u"ron", u"\U0001F1F7\U0001F1F4"},
    {u"hrv", u"\U0001F1ED\U0001F1F7"},
    {u"hr", u"\U0001F1ED\U0001F1F7"},
    {u"srp", u"\U0001F1F7\U0001F1F8"},
    {u"sr", u"\U0001F1F7\U0001F1F8"},
    {u"slv", u"\U0001F1F8\U0001F1EE"},
    {u"sl", u"\U0001F1F8\U0001F1EE"},
    {u"slk", u"\U0001F1F8\U0001F1F0"},
    {u"sk", u"\U0001F1F8\U0001F1F0"},
    {u"lit", u"\U0001F1F1\U0001F1F9"},
    {u"lt", u"\U0001F1F1\U0001F1F9"},
    {u"lav", u"\U0001F1F1\U0001F1FB"},
    {u"lv", u"\U0001F1F1\U0001F1FB"},
    {u"est", u"\U0001F1EA\U0001F1EA"},
    {u"et", u"\U0001F1EA\U0001F1EA"},
    {u"ice", u"\U0001F1EE\U0001F1F8"},
    {u"is", u"\U0001F1EE\U0001F1F8"},
    {u"isl", u"\U0001F1EE\U0001F1F8"},
    {u"gle", u"\U0001F1EE\U0001F1EA"},
    {u"ga", u"\U0001F1EE\U0001F1EA"},
    {u"wel", u"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F"},
    {u"cy", u"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F"},
    {u"cym", u"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F"},
    {u"gla", u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
    {u"gd", u"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
    {u"cat", u"\U0001F3F4"},
    {u"ca", u"\U0001F3F4"},
    {u"baq", u"\U0001F3F4"},
    {u"eu", u"\U0001F3F4"},
    {u"eus", u"\U0001F3F4"},
    {u"unknown", u"\U0001F30D"},
    {u"und", u"\U0001F30D"},
    {u"", u"\U0001F30D"},
};

// Hands out a const reference, so a lookup does not copy the hash and nobody can change it after
// it is built.
const QHash<QString, QString>& table()
{
    // A function-local static is built on first use, and C++ makes concurrent first callers wait
    // until that one build is done.
    static const QHash<QString, QString> byCode = [] {
        QHash<QString, QString> result;
        // insert() replaces the value of a key already present, so of two rows whose codes differ
        // only in case the later one would win. fromUtf16() without a length reads up to the
        // terminating zero.
        for (const Pair& pair : pairs)
            result.insert(QString::fromUtf16(pair.code).toLower(), QString::fromUtf16(pair.flag));
        return result;
    }();
    return byCode;
}

} // namespace

QString LanguageFlagMapper::flag(const QString& code)
{
    // The same folding as in table(): " ZH-hant " becomes "zh-hant" and finds the row written
    // "zh-Hant". Separators stay as they are, so "en_US" does not match "en-US".
    const QString key = code.toLower().trimmed();
    // Checked before the table, which also lists "no" (for Norway).
    if (key == u"no")
        return QString::fromUtf16(u"\U0001F232");
    // The second argument is the answer for a missing key, so callers need no test for an empty
    // result. "nor" is not caught by the test above and gets Norway's flag here.
    return table().value(key, QString::fromUtf16(u"\U0001F30D"));
}

} // namespace orvane
