#include "model/AnswerJson.h"

#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane::answerjson {

namespace {

// As deep as any answer a server sends, and far below what the stack allows.
constexpr int kMaxDepth = 256;

// Shared texts are short (kinds, names, ids, tags); the table of an answer stays well under
// a megabyte.
constexpr std::size_t kMaxSharedLength = 64;
constexpr std::size_t kMaxSharedTexts = 4096;
// A power of two, as every size of the table.
constexpr std::size_t kFirstSharedSlots = 64;

// The reader each thread keeps between answers.
struct ThreadReader
{
    ondemand::parser parser;
    AnswerTexts texts;
    bool reading = false;
};

thread_local ThreadReader threadReader;
// The texts of the answer being read on this thread.
thread_local AnswerTexts* currentTexts = nullptr;

// A hash for the short texts of the shared table: eight bytes at a time, which for ids and tags
// of a few dozen bytes is several times quicker than the standard library's.
std::uint64_t shortTextHash(std::string_view text)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = text.size() * kMultiplier;
    const char* bytes = text.data();
    std::size_t left = text.size();
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    };
    for (; left >= 8; bytes += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        mix(word);
    }
    if (left > 0 && text.size() >= 8) {
        // The last eight bytes, overlapping the word before: one load instead of a byte loop.
        std::uint64_t word;
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        mix(word);
    } else if (left > 0) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < left; ++i)
            word |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
        mix(word);
    }
    return hash ^ (hash >> 32);
}

// What a slot keeps of a hash: bits the slot's position does not already tell, never 0.
std::uint32_t slotTag(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32) | 1u;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first quote or backslash from `at` on, in a string of the answer. The search reads whole
// blocks, up to fifteen bytes past the string's closing quote: the answer's padding makes those
// bytes readable (see PaddedBody). With SSE2 (every x86-64 processor) sixteen bytes are
// compared at once, which covers most keys in one step; elsewhere eight at a time, where the
// first match of a word is its lowest byte (little-endian), else one byte at a time.
const char* firstQuoteOrEscape(const char* at)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (;; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        if (found)
            return at + std::countr_zero(static_cast<unsigned>(found));
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        // Sets the high bit of the lowest byte of `word` that is zero (and maybe of bytes above
        // it, which the caller never looks at).
        const auto zeroBytes = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
        for (;; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            const std::uint64_t found = zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\\'));
            if (found)
                return at + std::countr_zero(found) / 8;
        }
    } else {
        while (*at != '"' && *at != '\\')
            ++at;
        return at;
    }
#endif
}

// The text of a string value. Most texts of an answer have no escape: they are read where they
// stand between their quotes instead of being copied into the parser's buffer first (their
// UTF-8 and characters were checked with the whole answer before reading began). Anything else,
// an escape or a value that is no string, is left to the parser.
std::string_view stringOf(Value& value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && isJsonSpace(token.back()))
        token.remove_suffix(1);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        const std::string_view inner = token.substr(1, token.size() - 2);
        // The library's search beats a word at a time here: values run to a few dozen bytes and
        // more, keys (see keyOf) to a dozen.
        if (!std::memchr(inner.data(), '\\', inner.size())) {
            // Read as a string all the same, so that the reader moves past it.
            ondemand::raw_json_string(value.get_raw_json_string());
            return inner;
        }
    }
    return value.get_string();
}

void check(Value value, int depth)
{
    if (depth > kMaxDepth)
        giveUp();
    switch (ondemand::json_type(value.type())) {
    case ondemand::json_type::object:
        for (auto field : value.get_object()) {
            Value member = field.value();
            // A key with a broken escape is refused when unescaped.
            keyOf(field);
            check(member, depth + 1);
        }
        break;
    case ondemand::json_type::array:
        for (Value element : value.get_array())
            check(element, depth + 1);
        break;
    case ondemand::json_type::string:
        stringOf(value);
        break;
    case ondemand::json_type::number:
        // Refuses what is not a number, and numbers beyond 64 bits, which the tree keeps as
        // floating-point values: those are left to it.
        ondemand::number(value.get_number());
        break;
    case ondemand::json_type::boolean:
        (void)bool(value.get_bool());
        break;
    case ondemand::json_type::null:
        if (!isNull(value))
            giveUp();
        break;
    }
}

} // namespace

PaddedBody::PaddedBody(const QByteArray& body)
{
    const auto size = static_cast<std::size_t>(body.size());
    // A buffer read into with the padding reserved (as the network layer does) is read in
    // place; the bytes past the end need only exist, their values do not matter.
    const auto capacity = static_cast<std::size_t>(body.capacity());
    if (capacity >= size + simdjson::SIMDJSON_PADDING) {
        view_ = simdjson::padded_string_view(body.constData(), size, capacity);
    } else {
        copy_ = simdjson::padded_string(body.constData(), size);
        view_ = copy_;
    }
}

struct ReaderLease::Owned
{
    ondemand::parser parser;
    AnswerTexts texts;
};

ReaderLease::ReaderLease()
    : previous_(currentTexts)
{
    if (threadReader.reading) {
        owned_ = std::make_unique<Owned>();
        parser_ = &owned_->parser;
        texts_ = &owned_->texts;
    } else {
        threadReader.reading = true;
        parser_ = &threadReader.parser;
        texts_ = &threadReader.texts;
    }
    currentTexts = texts_;
}

ReaderLease::~ReaderLease()
{
    currentTexts = previous_;
    texts_->clear();
    if (owned_)
        return;
    if (threadReader.parser.capacity() > kKeptCapacity)
        threadReader.parser = ondemand::parser();
    threadReader.reading = false;
}

QString AnswerTexts::shared(std::string_view utf8)
{
    bool found = false;
    return lookUp(utf8, found);
}

QString AnswerTexts::sharedIfRepeating(std::string_view utf8, Repeats member)
{
    Trial& trial = trials_[static_cast<std::size_t>(member)];
    if (trial.looked < kTrialTexts) {
        bool found = false;
        QString result = lookUp(utf8, found);
        ++trial.looked;
        trial.found += found ? 1 : 0;
        return result;
    }
    // Shared on when at least a quarter of the trial's texts were repeats.
    if (trial.found * 4 >= trial.looked) {
        bool found = false;
        return lookUp(utf8, found);
    }
    return text(utf8);
}

QString AnswerTexts::lookUp(std::string_view utf8, bool& found)
{
    found = false;
    if (utf8.size() > kMaxSharedLength)
        return text(utf8);
    if (hashes_.empty()) {
        hashes_.resize(kFirstSharedSlots);
        entries_.resize(kFirstSharedSlots);
    }
    const std::uint64_t hash = shortTextHash(utf8);
    const std::uint32_t tag = slotTag(hash);
    const std::size_t mask = hashes_.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        if (hashes_[index] == tag && entries_[index].utf8 == utf8) {
            found = true;
            return handOut(entries_[index]);
        }
        if (hashes_[index] == 0) {
            QString made = text(utf8);
            if (filled_ < kMaxSharedTexts) {
                hashes_[index] = tag;
                entries_[index] = Entry{utf8, made};
                // At most half full, so that every search meets an empty slot soon.
                if (++filled_ * 2 > hashes_.size())
                    grow();
            }
            return made;
        }
    }
}

QString AnswerTexts::handOut(Entry& entry)
{
    QString::DataPointer& kept = entry.text.data_ptr();
    // The empty text has no buffer to count.
    if (!kept.d_ptr())
        return entry.text;
    if (entry.spareReferences == 0) {
        kept.d_ptr()->ref_.fetchAndAddRelaxed(kSpareReferences);
        entry.spareReferences = kSpareReferences;
    }
    --entry.spareReferences;
    return QString(QString::DataPointer(kept.d_ptr(), kept.data(), kept.size));
}

void AnswerTexts::returnSpareReferences()
{
    // The entry's own text keeps each count above zero here.
    for (Entry& entry : entries_) {
        if (entry.spareReferences > 0)
            entry.text.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(entry.spareReferences);
        entry.spareReferences = 0;
    }
}

void AnswerTexts::grow()
{
    std::vector<std::uint32_t> oldHashes(hashes_.size() * 2);
    std::vector<Entry> oldEntries(entries_.size() * 2);
    oldHashes.swap(hashes_);
    oldEntries.swap(entries_);
    const std::size_t mask = hashes_.size() - 1;
    for (std::size_t old = 0; old < oldHashes.size(); ++old) {
        if (oldHashes[old] == 0)
            continue;
        std::size_t index = shortTextHash(oldEntries[old].utf8) & mask;
        while (hashes_[index] != 0)
            index = (index + 1) & mask;
        hashes_[index] = oldHashes[old];
        entries_[index] = std::move(oldEntries[old]);
    }
}

void AnswerTexts::clear()
{
    returnSpareReferences();
    hashes_ = {};
    entries_ = {};
    filled_ = 0;
    trials_ = {};
    arena_.clear();
}

bool isNull(Value& value)
{
    return value.is_null();
}

QString text(Value value)
{
    const std::string_view utf8 = stringOf(value);
    return currentTexts ? currentTexts->text(utf8) : fromUtf8(utf8);
}

bool boolean(Value value)
{
    return value.get_bool();
}

qint64 int64(Value value)
{
    // Whole numbers written with a fraction (8.0) are whole for the tree reader too, but rare
    // enough to leave to it.
    return value.get_int64();
}

double number(Value value)
{
    // Integers beyond 64 bits and numbers beyond the double range are left to the tree
    // reader, which has its own answer for each.
    const ondemand::number parsed = value.get_number();
    switch (parsed.get_number_type()) {
    case ondemand::number_type::signed_integer:
        return static_cast<double>(parsed.get_int64());
    case ondemand::number_type::unsigned_integer:
        return static_cast<double>(parsed.get_uint64());
    case ondemand::number_type::floating_point_number:
        break;
    }
    const double result = parsed.get_double();
    if (!std::isfinite(result))
        giveUp();
    return result;
}

float singleNumber(Value value)
{
    const double result = number(value);
    if (std::fabs(result) > static_cast<double>(std::numeric_limits<float>::max()))
        giveUp();
    return static_cast<float>(result);
}

QString sharedText(Value value)
{
    const std::string_view utf8 = stringOf(value);
    return currentTexts ? currentTexts->shared(utf8) : fromUtf8(utf8);
}

QString sharedIfRepeating(Value value, Repeats member)
{
    const std::string_view utf8 = stringOf(value);
    return currentTexts ? currentTexts->sharedIfRepeating(utf8, member) : fromUtf8(utf8);
}

QStringList textList(Value value)
{
    return list<QString>(value, text);
}

QStringList sharedTextList(Value value)
{
    return list<QString>(value, sharedText);
}

QMap<QString, QString> textMap(Value value)
{
    QMap<QString, QString> map;
    members(value, [&](Key key, Value& member) {
        // QMap keeps the last of duplicate keys, as the tree does.
        map.insert(currentTexts ? currentTexts->shared(key) : fromUtf8(key), text(member));
        return true;
    });
    return map;
}

std::string_view keyOf(simdjson::simdjson_result<ondemand::field>& field)
{
    // The key ends at its first quote, unless an escape comes before it. A page has hundreds of
    // thousands of keys: they are searched many bytes at a time, which costs a fraction of a
    // byte-by-byte loop and of calling out for each of them.
    const char* const start = ondemand::raw_json_string(field.key()).raw();
    if (const char* const stop = firstQuoteOrEscape(start); *stop == '"')
        return std::string_view(start, static_cast<std::size_t>(stop - start));
    return field.unescaped_key();
}

void check(Value value)
{
    check(value, 0);
}

} // namespace orvane::answerjson
