#include "model/ServerImageAddress.h"

#include "model/ORVXEmbyActorModel.h"
#include "settings/OtherSettings.h"

#include <QUrl>

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane::serverimage {

namespace {

// The characters a path segment or query value carries unescaped, by ASCII code.
constexpr std::array<bool, 128> kUnreserved = [] {
    std::array<bool, 128> table{};
    for (char16_t u = 0; u < 128; ++u) {
        table[u] = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                   u == u'-' || u == u'.' || u == u'_' || u == u'~';
    }
    return table;
}();

// Whether the four UTF-16 characters packed in `word` are all ASCII letters and digits, which
// is what server ids and tags are made of. Each test works on all four at once: a character
// below 128 plus a constant below 0x8000 never carries into its neighbour, and the sum's top
// bit tells whether it reached the bound.
bool alphanumeric(std::uint64_t word)
{
    constexpr std::uint64_t kEach = 0x0001000100010001ull;
    constexpr std::uint64_t kTopBits = kEach * 0x8000;
    if (word & (kEach * 0xFF80))
        return false;
    const auto between = [](std::uint64_t characters, std::uint64_t low, std::uint64_t high) {
        const std::uint64_t atLeastLow = characters + kEach * (0x8000 - low);
        const std::uint64_t aboveHigh = characters + kEach * (0x8000 - high - 1);
        return atLeastLow & ~aboveHigh & kTopBits;
    };
    // Setting bit 5 turns capitals into small letters (and nothing else into one).
    return (between(word, '0', '9') | between(word | (kEach * 0x20), 'a', 'z')) == kTopBits;
}

#if defined(__SSE2__)
// Whether the eight UTF-16 characters at `characters` are all unreserved. Compared as signed
// 16-bit numbers, a character from U+8000 on is negative and so below every bound.
bool eightUnreserved(const QChar* characters)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters));
    const auto between = [](__m128i values, char16_t low, char16_t high) {
        return _mm_and_si128(_mm_cmpgt_epi16(values, _mm_set1_epi16(static_cast<short>(low - 1))),
                             _mm_cmplt_epi16(values, _mm_set1_epi16(static_cast<short>(high + 1))));
    };
    const auto is = [&units](char16_t c) {
        return _mm_cmpeq_epi16(units, _mm_set1_epi16(static_cast<short>(c)));
    };
    // Setting bit 5 turns capitals into small letters (and nothing else into one).
    const __m128i letters = between(_mm_or_si128(units, _mm_set1_epi16(0x20)), u'a', u'z');
    const __m128i accepted =
        _mm_or_si128(_mm_or_si128(letters, between(units, u'0', u'9')),
                     _mm_or_si128(_mm_or_si128(is(u'-'), is(u'.')), _mm_or_si128(is(u'_'), is(u'~'))));
    return _mm_movemask_epi8(accepted) == 0xFFFF;
}
#endif

bool allUnreserved(const QString& value)
{
    const QChar* const characters = value.constData();
    const qsizetype size = value.size();
    qsizetype at = 0;
#if defined(__SSE2__)
    // Eight characters at a time where the processor compares them at once (every x86-64).
    for (; at + 8 <= size; at += 8) {
        if (!eightUnreserved(characters + at))
            return false;
    }
#endif
    // A page checks a few hundred thousand ids and tags: four characters at a time while they
    // are letters and digits, then one by one.
    for (std::uint64_t word = 0; at + 4 <= size; at += 4) {
        std::memcpy(&word, characters + at, sizeof word);
        if (!alphanumeric(word))
            break;
    }
    // Without a branch per character: a branch on every character costs more than looking each
    // one up.
    bool reserved = false;
    for (; at < size; ++at) {
        const char16_t u = characters[at].unicode();
        reserved |= u >= 128 || !kUnreserved[u & 127];
    }
    return !reserved;
}

QString escaped(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString root(const QString& url, const QString& prefix)
{
    QString result = url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
    if (prefix.isEmpty())
        return result;
    // Only the path may end with the prefix: "http://emby" names a host.
    const qsizetype scheme = result.indexOf(QLatin1String("://"));
    const qsizetype pathStart = result.indexOf(QLatin1Char('/'), scheme < 0 ? 0 : scheme + 3);
    const QStringView path = pathStart < 0 ? QStringView() : QStringView(result).mid(pathStart);
    if (path.size() > prefix.size() && path[path.size() - prefix.size() - 1] == QLatin1Char('/') &&
        path.endsWith(prefix, Qt::CaseInsensitive))
        return result;
    return result + QLatin1Char('/') + prefix;
}

QString qualityQuery(PictureQuality quality)
{
    switch (quality) {
    case PictureQuality::High:
        return QStringLiteral("maxHeight=720&quality=90");
    case PictureQuality::Normal:
        return QStringLiteral("maxHeight=338&maxWidth=600&quality=90");
    case PictureQuality::Low:
        return QStringLiteral("maxHeight=338&maxWidth=600&quality=70");
    }
    return {};
}

QString currentQualityQuery()
{
    return qualityQuery(OtherSettings::shared().pictureQuality());
}

namespace {

// "?<query>&tag=": what follows a picture kind (and a backdrop's index) up to the tag.
QString queryAndTag(const QString& query)
{
    return QLatin1Char('?') + query + QLatin1String("&tag=");
}

} // namespace

ItemAddresses::ItemAddresses(const QString& url, const QString& prefix)
    : items(root(url, prefix) + QLatin1String("/Items/"))
    , indexedBackdrop(queryAndTag(currentQualityQuery()))
    , primary(QLatin1String("/Images/Primary") + indexedBackdrop)
    , logo(QLatin1String("/Images/Logo") + indexedBackdrop)
    , thumb(QLatin1String("/Images/Thumb") + indexedBackdrop)
    , backdrop(QLatin1String("/Images/Backdrop") + indexedBackdrop)
    , personPrimary(personPicturePath())
{}

QString personPicturePath()
{
    return QLatin1String("/Images/Primary") +
           queryAndTag(QString::fromLatin1(ORVXEmbyActorModel::kPersonPictureQuery));
}

QString component(const QString& value)
{
    // Every id and tag a server sends passes unchanged, without a copy.
    return allUnreserved(value) ? value : escaped(value);
}

Component::Component(const QString& value)
{
    if (allUnreserved(value)) {
        view_ = value;
    } else {
        escaped_ = escaped(value);
        view_ = escaped_;
    }
}

} // namespace orvane::serverimage
