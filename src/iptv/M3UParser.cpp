#include "iptv/M3UParser.h"

#include "core/net/BodyDecoder.h"
#include "core/net/CancellationError.h"
#include "core/net/URLError.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <variant>

namespace orvane {

namespace {

using Bytes = QByteArrayView;

const QString unknownChannel = QStringLiteral("Unknown Channel");

// The playlist is parsed as UTF-8 bytes; every other encoding is converted to UTF-8 first.
// Lines break at LF, VT, FF, CR, U+0085, U+2028 and U+2029; white space is that and the
// Unicode space separators.

// Where the lines of a text end. A body read as UTF-8 as it is ends them at every line break
// it writes. A text that another decoding made ends them only at LF, VT, FF and CR, the line
// breaks every charset has: a U+0085, U+2028 or U+2029 that the decoding made of some byte
// (0x85 is U+0085 in the ISO-8859 charsets) is a character of its line, or a UTF-8 list read
// in such a charset would split wherever 0x85 ends a character.
enum class LineBreaks
{
    all,
    fileBytes
};

// Comparisons made for every line or attribute, in place: the library's own go through a
// call or two for the few bytes of a key.
bool sameBytes(Bytes a, Bytes b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

template <size_t N>
bool sameBytes(Bytes text, const char (&literal)[N])
{
    return text.size() == qsizetype(N - 1) && std::memcmp(text.data(), literal, N - 1) == 0;
}

template <size_t N>
bool startsWithBytes(Bytes text, const char (&literal)[N])
{
    return text.size() >= qsizetype(N - 1) && std::memcmp(text.data(), literal, N - 1) == 0;
}

// The length of the line break that starts at p, or 0.
template <LineBreaks breaks>
qsizetype breakAt(const char* p, const char* end)
{
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x0A && c <= 0x0D)
        return 1;
    if constexpr (breaks == LineBreaks::fileBytes)
        return 0;
    if (c == 0xC2)
        return end - p >= 2 && static_cast<unsigned char>(p[1]) == 0x85 ? 2 : 0;
    if (c == 0xE2 && end - p >= 3 && static_cast<unsigned char>(p[1]) == 0x80) {
        const auto last = static_cast<unsigned char>(p[2]);
        return last == 0xA8 || last == 0xA9 ? 3 : 0;
    }
    return 0;
}

// Bytes that may begin a line break.
template <LineBreaks breaks>
constexpr bool mayBreak(unsigned char c)
{
    if constexpr (breaks == LineBreaks::fileBytes)
        return c >= 0x0A && c <= 0x0D;
    return (c >= 0x0A && c <= 0x0D) || c == 0xC2 || c == 0xE2;
}

// Sixteen bytes looked at together; the compiler makes this the target's vector operations.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr qsizetype laneCount = sizeof(Lanes);

// The index of the first lane in which a comparison of Lanes holds, or laneCount.
template <typename Hits>
qsizetype firstLane(const Hits& hits)
{
    static_assert(sizeof(Hits) == sizeof(Lanes));
    quint64 halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    for (int half = 0; half < 2; ++half) {
        if (halves[half] != 0) {
            const int bits = std::endian::native == std::endian::little ? std::countr_zero(halves[half])
                                                                        : std::countl_zero(halves[half]);
            return half * 8 + bits / 8;
        }
    }
    return laneCount;
}

Lanes lanesAt(const char* p)
{
    Lanes bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

// The offset of the first of the sixteen bytes from p that is below 0x0E, 0xC2 or 0xE2: the
// bytes a line break may begin with (and a few others, which breakAt() then turns down).
// laneCount when there is none.
template <LineBreaks breaks>
qsizetype firstBreakCandidate(const char* p)
{
    const Lanes bytes = lanesAt(p);
    if constexpr (breaks == LineBreaks::fileBytes)
        return firstLane(bytes < 0x0E);
    return firstLane((bytes < 0x0E) | (bytes == 0xC2) | (bytes == 0xE2));
}

// Where the line that starts at p ends, and the length of the break there (0 at the end).
// Lines are long and breaks rare, so sixteen bytes are looked at together.
template <LineBreaks breaks>
const char* nextBreak(const char* p, const char* end, qsizetype* breakLength)
{
    while (end - p >= laneCount) {
        const qsizetype offset = firstBreakCandidate<breaks>(p);
        p += offset;
        if (offset == laneCount)
            continue;
        if ((*breakLength = breakAt<breaks>(p, end)) > 0)
            return p;
        ++p;
    }
    for (; p < end; ++p) {
        if (mayBreak<breaks>(static_cast<unsigned char>(*p)) && (*breakLength = breakAt<breaks>(p, end)) > 0)
            return p;
    }
    *breakLength = 0;
    return end;
}

// The length of the line or paragraph separator (U+2028, U+2029) that starts at p, or 0.
// Where a decoding made one, it stays in its line.
qsizetype separatorAt(const char* p, const char* end)
{
    return end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xE2 &&
                   static_cast<unsigned char>(p[1]) == 0x80 &&
                   (static_cast<unsigned char>(p[2]) == 0xA8 || static_cast<unsigned char>(p[2]) == 0xA9)
               ? 3
               : 0;
}

// Whether the address line holds a control character (C0, DEL, C1) or a line or paragraph
// separator, which no address does: a player handed one would go where the playlist did not
// say, and an address is one line. Sixteen bytes are looked at together; a C1 character is
// 0xC2 and a byte below 0xA0, a separator starts with 0xE2.
bool addressHoldsControlOrSeparator(Bytes line)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    const auto isRefused = [end](const char* at) {
        const auto c = static_cast<unsigned char>(*at);
        return c < 0x20 || c == 0x7F ||
               (c == 0xC2 && end - at >= 2 && static_cast<unsigned char>(at[1]) < 0xA0) ||
               separatorAt(at, end) > 0;
    };
    while (end - p >= laneCount) {
        const Lanes bytes = lanesAt(p);
        const qsizetype offset =
            firstLane((bytes < 0x20) | (bytes == 0x7F) | (bytes == 0xC2) | (bytes == 0xE2));
        p += offset;
        if (offset == laneCount)
            continue;
        if (isRefused(p))
            return true;
        ++p;
    }
    for (; p < end; ++p) {
        if (isRefused(p))
            return true;
    }
    return false;
}

// The length of the white-space character that starts at p, or 0.
qsizetype spaceAt(const char* p, const char* end)
{
    const auto c = static_cast<unsigned char>(*p);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c < 0x80)
        return 0;
    const qsizetype left = end - p;
    const auto b1 = left >= 2 ? static_cast<unsigned char>(p[1]) : 0;
    const auto b2 = left >= 3 ? static_cast<unsigned char>(p[2]) : 0;
    switch (c) {
    case 0xC2: // U+0085, U+00A0
        return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
    case 0xE1: // U+1680
        return b1 == 0x9A && b2 == 0x80 ? 3 : 0;
    case 0xE2: // U+2000–U+200A, U+2028, U+2029, U+202F, U+205F
        if (b1 == 0x80)
            return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
        return b1 == 0x81 && b2 == 0x9F ? 3 : 0;
    case 0xE3: // U+3000
        return b1 == 0x80 && b2 == 0x80 ? 3 : 0;
    default:
        return 0;
    }
}

// The length of the white-space character that ends at end, or 0.
qsizetype spaceBefore(const char* begin, const char* end)
{
    const auto last = static_cast<unsigned char>(end[-1]);
    if (last < 0x80)
        return spaceAt(end - 1, end);
    for (qsizetype length : {2, 3}) {
        if (end - begin >= length && spaceAt(end - length, end) == length)
            return length;
    }
    return 0;
}

Bytes trimmed(Bytes text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end) {
        const qsizetype length = spaceAt(begin, end);
        if (length == 0)
            break;
        begin += length;
    }
    while (end > begin) {
        const qsizetype length = spaceBefore(begin, end);
        if (length == 0)
            break;
        end -= length;
    }
    return Bytes(begin, end - begin);
}

// The converter drops a byte-order mark that opens a text, so one at the front of a line or
// name would leave it empty or starting with white space: such marks read as nothing.
Bytes withoutLeadingMarks(Bytes text)
{
    while (startsWithBytes(text, "\xEF\xBB\xBF"))
        text = trimmed(text.sliced(3));
    return text;
}

// The code point at p of valid UTF-8, and its length.
char32_t codePointAt(const char* p, const char* end, qsizetype* length)
{
    const auto c = static_cast<unsigned char>(*p);
    const auto cont = [&](qsizetype i) {
        return p + i < end ? char32_t(static_cast<unsigned char>(p[i]) & 0x3F) : char32_t(0);
    };
    if (c < 0x80) {
        *length = 1;
        return c;
    }
    if (c < 0xE0) {
        *length = 2;
        return char32_t(c & 0x1F) << 6 | cont(1);
    }
    if (c < 0xF0) {
        *length = 3;
        return char32_t(c & 0x0F) << 12 | cont(1) << 6 | cont(2);
    }
    *length = 4;
    return char32_t(c & 0x07) << 18 | cont(1) << 12 | cont(2) << 6 | cont(3);
}

// A word character as regular expressions see one: letters, marks, decimal digits, letter
// numbers, connector punctuation and the two joiners.
bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (c == 0x200C || c == 0x200D)
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// The code point of valid UTF-8 that ends at end, and its length. Anything else reads as a
// character that is no word character.
char32_t codePointBefore(const char* begin, const char* end, qsizetype* length)
{
    const char* p = end - 1;
    while (p > begin && end - p < 4 && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        --p;
    const char32_t c = codePointAt(p, end, length);
    if (*length != end - p) {
        *length = 1;
        return U' ';
    }
    return c;
}

// Where the run of word characters that ends at end starts (end itself when there is none).
const char* wordRunStart(const char* begin, const char* end)
{
    while (end > begin) {
        const auto last = static_cast<unsigned char>(end[-1]);
        if (last < 0x80) {
            if (!isWordCharacter(last))
                break;
            --end;
            continue;
        }
        qsizetype length = 0;
        if (!isWordCharacter(codePointBefore(begin, end, &length)))
            break;
        end -= length;
    }
    return end;
}

// Where the longest key that ends at end starts: word runs joined by single hyphens (end
// itself when there is none).
const char* keyStart(const char* begin, const char* end)
{
    const char* start = wordRunStart(begin, end);
    while (start != end && start - begin >= 2 && start[-1] == '-') {
        const char* const before = wordRunStart(begin, start - 1);
        if (before == start - 1)
            break;
        start = before;
    }
    return start;
}

// The attributes of an "#EXTINF" line that become fields. Each is matched as
// `(\w+(?:-\w+)*)="([^"]*)`: a key of word runs joined by single hyphens, then `="`, then
// the value up to the next quote or the end of the line. A key given twice keeps its last
// value.
struct Attributes
{
    std::optional<Bytes> logo;
    std::optional<Bytes> group;
    std::optional<Bytes> id;
    std::optional<Bytes> guideName;

    void take(Bytes key, Bytes value)
    {
        if (sameBytes(key, "tvg-logo"))
            logo = value;
        else if (sameBytes(key, "group-title"))
            group = value;
        else if (sameBytes(key, "tvg-id"))
            id = value;
        else if (sameBytes(key, "tvg-name"))
            guideName = value;
    }
};

// Every match has an `="` of its own, and a key holds neither "=" nor a quote, so the matches
// are found from the `="` on: the key is the longest that ends there and starts no earlier
// than where the search stands (the line's start or the end of the previous value, which is
// a quote, so the key cannot reach back past it anyway). Only these few places are looked at
// closely; the rest of the line is skipped with memchr.
Attributes readAttributes(Bytes line)
{
    Attributes attributes;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (const void* found = std::memchr(p, '=', size_t(end - p))) {
        const char* const equals = static_cast<const char*>(found);
        const char* const start = end - equals >= 2 && equals[1] == '"' ? keyStart(p, equals) : equals;
        if (start == equals) {
            p = equals + 1;
            continue;
        }
        const char* const valueStart = equals + 2;
        const void* const quote = std::memchr(valueStart, '"', size_t(end - valueStart));
        const char* const valueEnd = quote ? static_cast<const char*>(quote) : end;
        attributes.take(Bytes(start, equals - start), Bytes(valueStart, valueEnd - valueStart));
        // The closing quote is not part of the match: the next one may start there.
        p = valueEnd;
    }
    return attributes;
}

// A character a shown text loses starts at p: its length, or 0. Those are the control
// characters (C0 but tab, DEL, C1) and the line and paragraph separators a decoding left in
// their line, so that a shown text is one line. The text is valid UTF-8; the file's own line
// breaks never reach a field.
qsizetype playlistDroppedAt(const char* p, const char* end)
{
    const auto c = static_cast<unsigned char>(*p);
    if ((c < 0x20 && c != '\t') || c == 0x7F)
        return 1;
    if (c == 0xC2 && end - p >= 2 && static_cast<unsigned char>(p[1]) < 0xA0)
        return 2;
    return separatorAt(p, end);
}

// Where the text would have to be cut to hold at most `bound` bytes: at the start of a
// character, never inside one.
qsizetype playlistFieldCut(Bytes utf8, qsizetype bound)
{
    if (utf8.size() <= bound)
        return utf8.size();
    qsizetype at = bound;
    while (at > 0 && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// A field's bytes as they are kept: control characters and separators dropped (for the
// texts that are shown) and cut to the bound. Most fields need neither, and stay a view of
// the playlist.
class PlaylistFieldBytes
{
public:
    PlaylistFieldBytes(Bytes utf8, bool dropUnshown)
        : bytes_(utf8)
    {
        if (dropUnshown && holdsDropped(utf8)) {
            owned_.reserve(utf8.size());
            const char* p = utf8.data();
            const char* const end = p + utf8.size();
            while (p < end) {
                if (const qsizetype dropped = playlistDroppedAt(p, end)) {
                    p += dropped;
                    continue;
                }
                owned_.append(*p++);
            }
            bytes_ = owned_;
        }
        if (bytes_.size() > M3UParser::maxFieldSize) {
            if (owned_.isNull())
                owned_ = bytes_.toByteArray();
            owned_.truncate(playlistFieldCut(owned_, M3UParser::maxFieldSize));
            bytes_ = owned_;
        }
    }
    PlaylistFieldBytes(const PlaylistFieldBytes&) = delete;
    PlaylistFieldBytes& operator=(const PlaylistFieldBytes&) = delete;

    // Valid while this lives.
    Bytes bytes() const { return bytes_; }
    // The playlist's bytes as written.
    bool unchanged() const { return owned_.isNull(); }

private:
    static bool holdsDropped(Bytes utf8)
    {
        const char* const end = utf8.data() + utf8.size();
        for (const char* p = utf8.data(); p < end; ++p) {
            if (playlistDroppedAt(p, end) > 0)
                return true;
        }
        return false;
    }

    Bytes bytes_;
    QByteArray owned_;
};

// The texts of a playlist's channels, converted into a few large blocks. Each text handed
// out is a QString whose data starts inside a block and holds a reference to it, so a
// playlist of 100,000 channels costs some hundred allocations instead of half a million;
// a block is freed with the last of its texts. Qt strings may start anywhere inside their
// block (a string with its front removed does too); each text ends with the NUL that
// every QString keeps after its last character. Blocks are small enough for the allocator
// to reuse freed ones rather than map fresh memory every time.
class SharedTexts
{
public:
    static constexpr qsizetype blockUnits = 256 * 1024;

    QString text(Bytes utf8)
    {
        // An empty text needs no room; fromUtf8 gives the same empty (not null) string.
        if (utf8.isEmpty())
            return QString::fromUtf8(utf8);
        // No UTF-8 byte makes more than one UTF-16 code unit.
        if (end_ - next_ < utf8.size() + 1)
            startBlock(std::max(utf8.size() + 1, blockUnits));
        QString::DataPointer shared = block_.data_ptr(); // one more reference to the block
        qsizetype length = widenAscii(utf8, next_);
        if (length != utf8.size())
            length = copyConverted(utf8, next_);
        next_[length] = u'\0';
        shared.ptr = next_;
        shared.size = length;
        next_ += length + 1;
        return QString(std::move(shared));
    }

    // A field that is not shown (an address, an identifier): cut to the bound only.
    std::optional<QString> text(const std::optional<Bytes>& utf8)
    {
        if (!utf8)
            return std::nullopt;
        return text(utf8->first(playlistFieldCut(*utf8, M3UParser::maxFieldSize)));
    }

private:
    // Widens the text into UTF-16 units as far as it is ASCII, sixteen bytes at a time, and
    // tells how far that is.
    static qsizetype widenAscii(Bytes utf8, char16_t* out)
    {
        using Units = char16_t __attribute__((vector_size(2 * sizeof(Lanes))));
        const char* const in = utf8.data();
        const qsizetype size = utf8.size();
        qsizetype i = 0;
        for (; size - i >= laneCount; i += laneCount) {
            Lanes bytes;
            std::memcpy(&bytes, in + i, sizeof bytes);
            quint64 halves[2];
            std::memcpy(halves, &bytes, sizeof halves);
            if (((halves[0] | halves[1]) & 0x8080808080808080ULL) != 0)
                return i;
            const Units units = __builtin_convertvector(bytes, Units);
            std::memcpy(out + i, &units, sizeof units);
        }
        for (; i < size; ++i) {
            const auto c = static_cast<unsigned char>(in[i]);
            if (c >= 0x80)
                return i;
            out[i] = c;
        }
        return size;
    }

    // Other texts are read by QString::fromUtf8 itself (byte-order marks and broken
    // sequences as it reads them); they are the fewer.
    static qsizetype copyConverted(Bytes utf8, char16_t* out)
    {
        const QString converted = QString::fromUtf8(utf8);
        std::memcpy(out, converted.utf16(), size_t(converted.size()) * sizeof(char16_t));
        return converted.size();
    }

    // The texts of the blocks before keep them alive.
    void startBlock(qsizetype units)
    {
        block_ = QString(units, Qt::Uninitialized);
        // Written through these only: block_.data() would copy the block once it is shared.
        next_ = reinterpret_cast<char16_t*>(block_.data());
        end_ = next_ + units;
    }

    QString block_;
    char16_t* next_ = nullptr;
    char16_t* end_ = nullptr;
};

// Group titles repeat from channel to channel: each distinct one is converted once and its
// text shared by every channel that has it.
class GroupTexts
{
public:
    QString text(Bytes bytes)
    {
        if (lastBytes_ && sameBytes(bytes, *lastBytes_))
            return lastText_;
        auto found = texts_.constFind(bytes);
        if (found == texts_.cend())
            found = texts_.insert(bytes, QString::fromUtf8(PlaylistFieldBytes(bytes, true).bytes()));
        lastBytes_ = bytes;
        lastText_ = found.value();
        return lastText_;
    }

private:
    // The keys are views of the playlist's bytes, which outlive the parse.
    QHash<Bytes, QString> texts_;
    // Playlists mostly list a group's channels together: the group of the channel before.
    std::optional<Bytes> lastBytes_;
    QString lastText_;
};

// Fills a channel just made in place in the list (moving records into it costs more than
// making them). Its fields are empty, so shared texts are constructed in them rather than
// assigned.
void fillChannel(M3UChannel& channel, Bytes extinf, Bytes address, SharedTexts& texts, GroupTexts& groups)
{
    const Attributes attributes = readAttributes(extinf);
    const qsizetype comma = extinf.lastIndexOf(',');
    const std::optional<Bytes> name =
        comma < 0 ? std::nullopt : std::optional(withoutLeadingMarks(trimmed(extinf.sliced(comma + 1))));
    bool nameAsWritten = false;
    if (name) {
        const PlaylistFieldBytes shown(*name, true);
        nameAsWritten = shown.unchanged();
        // What was dropped or cut may leave blanks at either end.
        channel.name =
            texts.text(nameAsWritten ? shown.bytes() : withoutLeadingMarks(trimmed(shown.bytes())));
    } else {
        channel.name = unknownChannel;
    }
    channel.streamUrl = texts.text(address);
    channel.logoUrl = texts.text(attributes.logo);
    if (attributes.group) {
        channel.groupTitle = groups.text(*attributes.group);
        channel.category.emplace(*channel.groupTitle);
    }
    channel.tvgId = texts.text(attributes.id);
    // The guide name is often the shown name again; then both share one text. It is shown
    // when the name is empty, so it loses its control characters as the name does.
    if (attributes.guideName && nameAsWritten && sameBytes(*attributes.guideName, *name)) {
        channel.tvgName.emplace(channel.name);
    } else if (attributes.guideName) {
        const PlaylistFieldBytes guide(*attributes.guideName, true);
        channel.tvgName = texts.text(guide.bytes());
    }
}

// A name made from a decoded address: one trimmed line without control characters.
QString playlistAddressName(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if ((unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029)
            shown.append(QLatin1Char(' '));
        else if (!((unit < 0x20 && unit != u'\t') || (unit >= 0x7F && unit < 0xA0)))
            shown.append(c);
    }
    return shown.trimmed();
}

// An address without an "#EXTINF" line is named after the last part of its path, or else
// its host.
M3UChannel channelFrom(Bytes address)
{
    M3UChannel channel;
    channel.streamUrl = QString::fromUtf8(address);
    const QUrl url(channel.streamUrl);
    channel.name = unknownChannel;
    if (!url.isValid())
        return channel;
    const QString path = url.path(QUrl::FullyDecoded);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A decoded path may hold spaces and line breaks ("a%0A", "a "): a name is one trimmed line.
    if (const QString last = parts.isEmpty() ? QString() : playlistAddressName(parts.last()); !last.isEmpty())
        channel.name = last;
    else if (!url.host().isEmpty())
        channel.name = url.host();
    return channel;
}

// The number of lines: about one channel in two. Room made at once spares moving every
// record each time the list grows.
qsizetype lineCount(Bytes text)
{
    qsizetype lines = 1;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* found = p < end ? std::memchr(p, '\n', size_t(end - p)) : nullptr) {
        ++lines;
        p = static_cast<const char*>(found) + 1;
    }
    return lines;
}

QList<M3UChannel> parseUtf8(Bytes text, LineBreaks breaks)
{
    const qsizetype lines = lineCount(text);
    QList<M3UChannel> channels;
    channels.reserve(lines / 2 + 1);
    SharedTexts texts;
    std::optional<Bytes> pending;
    GroupTexts groups;
    bool firstLine = true;
    bool accepted = false;
    bool anyLine = false;

    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        qsizetype breakLength = 0;
        const char* const lineEnd = breaks == LineBreaks::all
                                        ? nextBreak<LineBreaks::all>(p, end, &breakLength)
                                        : nextBreak<LineBreaks::fileBytes>(p, end, &breakLength);
        const Bytes line = withoutLeadingMarks(trimmed(Bytes(p, lineEnd - p)));
        p = lineEnd + breakLength;
        if (line.isEmpty())
            continue;
        anyLine = true;

        if (!line.startsWith('#') &&
            (line.size() > M3UParser::maxFieldSize || addressHoldsControlOrSeparator(line))) {
            // An address cut short, or holding a control character or a separator, would lead
            // elsewhere: the channel is left out.
            pending.reset();
        } else if (startsWithBytes(line, "#EXTINF")) {
            accepted = true;
            pending = line;
        } else if (line.startsWith('#')) {
            if (firstLine && startsWithBytes(line, "#EXTM3U"))
                accepted = true;
        } else if (pending) {
            fillChannel(channels.emplaceBack(), *pending, line, texts, groups);
            pending.reset();
        } else {
            channels.append(channelFrom(line));
        }
        firstLine = false;
    }
    if (!anyLine)
        throw M3UParserError::emptyContent();
    if (!accepted)
        throw M3UParserError::invalidFormat();
    return channels;
}

Bytes withoutByteOrderMark(Bytes body)
{
    return body.startsWith("\xEF\xBB\xBF") ? body.sliced(3) : body;
}

// The text as UTF-8 when the charset reads it without error; nothing otherwise.
std::optional<QByteArray> convertedToUtf8(Bytes body, const QByteArray& charset)
{
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString decoded = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return decoded.toUtf8();
}

bool namesUtf8(Bytes charset)
{
    return charset.compare("utf-8", Qt::CaseInsensitive) == 0 ||
           charset.compare("utf8", Qt::CaseInsensitive) == 0;
}

// ISO Latin-1 and Windows-1252 under their usual labels. Either reads any bytes, so neither
// can tell that a body is not written in it: a UTF-8 list served as ISO-8859-1 read as
// Latin-1, and byte 0x85 (in 光 公 关 六 入 共 兴) became U+0085, a line break.
bool namesLatin1OrWindows1252(Bytes charset)
{
    QByteArray label;
    for (const char c : charset)
        if (c != '-' && c != '_')
            label.append(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    static const QByteArrayView labels[] = {"iso88591",    "iso88591:1987", "latin1",   "l1",
                                            "cp819",       "ibm819",        "isoir100", "csisolatin1",
                                            "windows1252", "cp1252",        "xcp1252"};
    return std::find(std::begin(labels), std::end(labels), QByteArrayView(label)) != std::end(labels);
}

// LF, VT, FF and CR: the line breaks every charset read here writes as these bytes.
bool isPlaylistBreakByte(char c)
{
    return static_cast<unsigned char>(c) >= 0x0A && static_cast<unsigned char>(c) <= 0x0D;
}

// A charset whose decoder reads ASCII as ASCII: its lines end at the same bytes as in UTF-8
// (a line break byte is never part of another character in such a charset).
bool charsetKeepsAscii(QStringDecoder& decoder)
{
    QByteArray ascii;
    for (char c = ' '; c < 0x7F; ++c)
        ascii.append(c);
    ascii.append("\t\n\v\f\r");
    const QString decoded = decoder.decode(ascii);
    const bool same = !decoder.hasError() && decoded == QLatin1StringView(ascii);
    decoder.resetState();
    return same;
}

// A line that no charset reads, as Windows-1252 reads it: ISO Latin-1 but for 0x80–0x9F,
// which Latin-1 makes C1 controls of. One of them, U+0085, is a line break, and byte 0x85
// is the second byte of many CJK characters in UTF-8 (光 公 关 六 入): read as Latin-1, a
// line of a UTF-8 list with one broken byte split in two. The five bytes Windows-1252
// leaves unused become blanks.
QString playlistFallbackDecoded(Bytes line)
{
    static constexpr char16_t from0x80[32] = {
        u'\u20AC', u' ',      u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u' ',      u'\u017D', u' ',
        u' ',      u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u' ',      u'\u017E', u'\u0178'};
    QString text(line.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char each : line) {
        const auto c = static_cast<unsigned char>(each);
        *out++ = c >= 0x80 && c < 0xA0 ? from0x80[c - 0x80] : char16_t(c);
    }
    return text;
}

// A line kept as the UTF-8 it is written in ends where UTF-8 writes a line break (U+0085,
// U+2028, U+2029), as it would in a body that is UTF-8 throughout: each such break becomes a
// LF, which the text's parse then ends the line at.
void appendWithItsBreaks(QByteArray& utf8, Bytes line)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    while (true) {
        qsizetype breakLength = 0;
        const char* const lineEnd = nextBreak<LineBreaks::all>(p, end, &breakLength);
        utf8.append(p, lineEnd - p);
        if (breakLength == 0)
            return;
        utf8.append('\n');
        p = lineEnd + breakLength;
    }
}

// A body that no single encoding reads whole, converted to UTF-8 line by line: a line that
// is valid UTF-8 stays as it is, another one is read in the declared charset when it can be
// and else as Windows-1252, so one broken byte changes only its own line. UTF-8 goes first
// here: the declared charset did not read the body, and bytes that happen to be valid UTF-8
// are far rarer than ones that happen to be valid in a double-byte charset.
QByteArray playlistDecodedByLine(Bytes body, Bytes charset)
{
    std::optional<QStringDecoder> declared;
    if (!charset.isEmpty() && !namesUtf8(charset)) {
        declared.emplace(charset.toByteArray().constData(), QStringDecoder::Flag::Stateless);
        if (!declared->isValid() || !charsetKeepsAscii(*declared))
            declared.reset();
    }
    QByteArray utf8;
    utf8.reserve(body.size() + body.size() / 4);
    const char* p = body.data();
    const char* const end = p + body.size();
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && !isPlaylistBreakByte(*lineEnd))
            ++lineEnd;
        const Bytes line(p, lineEnd - p);
        if (line.isValidUtf8()) {
            appendWithItsBreaks(utf8, line);
        } else {
            QString decoded = declared ? declared->decode(line) : QString();
            if (!declared || declared->hasError()) {
                // A decoder keeps its error through resetState(): the next line gets a new one.
                if (declared)
                    declared.emplace(charset.toByteArray().constData(), QStringDecoder::Flag::Stateless);
                decoded = playlistFallbackDecoded(line);
            }
            utf8.append(decoded.toUtf8());
        }
        if (lineEnd == end)
            break;
        utf8.append(*lineEnd);
        p = lineEnd + 1;
    }
    return utf8;
}

using ParseResult = std::variant<QList<M3UChannel>, M3UParserError>;

ParseResult parseDownload(const QByteArray& body, const QByteArray& charset)
{
    try {
        return M3UParser::parseBody(body, charset);
    } catch (const M3UParserError& error) {
        return error;
    }
}

} // namespace

QList<M3UChannel> M3UParser::parseBody(QByteArrayView body, QByteArrayView declaredCharset)
{
    body = withoutByteOrderMark(body);
    const bool validUtf8 = body.isValidUtf8();
    // A Latin-1 label goes after UTF-8, as the bytes' own test: valid UTF-8 is read as UTF-8,
    // and any other line as Windows-1252 (as browsers read that label), whose 0x80–0x9F are
    // characters rather than C1 controls.
    if (namesLatin1OrWindows1252(declaredCharset))
        declaredCharset = {};
    if (!declaredCharset.isEmpty() && !namesUtf8(declaredCharset)) {
        // Any other single-byte label goes after UTF-8 too: bytes that happen to be valid UTF-8
        // are rare in a list written in such a charset, while a UTF-8 list read in one came
        // out garbled and split ("х" is D1 85, and 0x85 U+0085 in the ISO-8859 charsets). A
        // multi-byte charset tells a list that is not written in it, and goes first.
        const QByteArray charset = declaredCharset.toByteArray();
        if (!validUtf8 || !isSingleByteCharset(charset)) {
            if (const auto converted = convertedToUtf8(body, charset))
                return parseUtf8(*converted, LineBreaks::fileBytes);
        }
    }
    // ASCII is UTF-8; ISO Latin-1 reads any bytes, so Windows-1252 and the encoding error are
    // never reached.
    if (validUtf8)
        return parseUtf8(body, LineBreaks::all);
    return parseUtf8(playlistDecodedByLine(body, declaredCharset), LineBreaks::fileBytes);
}

QList<M3UChannel> M3UParser::parseContent(const QString& text)
{
    return parseUtf8(text.toUtf8(), LineBreaks::all);
}

QCoro::Task<QList<M3UChannel>> M3UParser::parsePlaylist(QString url)
{
    return parsePlaylist(std::move(url), NetworkUtility::FetchOptions{});
}

QCoro::Task<QList<M3UChannel>> M3UParser::parsePlaylist(QString url, NetworkUtility::FetchOptions options)
{
    QCoro::Task<ReadPlaylist> reading = readPlaylist(std::move(url), std::move(options));
    ReadPlaylist read = co_await std::move(reading);
    co_return std::move(read.channels);
}

QCoro::Task<M3UParser::ReadPlaylist> M3UParser::readPlaylist(QString url,
                                                             NetworkUtility::FetchOptions options)
{
    if (!NetworkUtility::isValidURL(url))
        throw M3UParserError::networkError(M3UParserError::localizedText("m3u.error.invalid_url"));
    options.maxBodySize =
        options.maxBodySize > 0 ? std::min(options.maxBodySize, maxPlaylistSize) : maxPlaylistSize;

    NetworkUtility::Download download;
    try {
        auto fetch = NetworkUtility::fetchDownload(std::move(url), 3, std::move(options));
        download = co_await std::move(fetch);
    } catch (const URLError& error) {
        // Stopped as it went past the bound: the network did nothing wrong.
        if (error.code() == URLError::Code::dataLengthExceedsMaximum)
            throw M3UParserError::tooLarge();
        throw M3UParserError::networkError(error);
    } catch (const std::exception& error) {
        throw M3UParserError::networkError(QString::fromUtf8(error.what()));
    }

    const qint64 bytes = download.body.size();
    QFuture<ParseResult> parsing =
        QtConcurrent::run(&parseDownload, std::move(download.body), std::move(download.charset));
    ParseResult result = co_await std::move(parsing);
    if (auto* error = std::get_if<M3UParserError>(&result))
        throw *error;
    co_return ReadPlaylist{.channels = std::get<QList<M3UChannel>>(std::move(result)), .bytes = bytes};
}

} // namespace orvane
