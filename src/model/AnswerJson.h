#pragma once

// The fast reader of server answers: simdjson's On-Demand reader filling the wire records
// straight from the bytes, with no tree between.
//
// It only ever answers what the tree reader of ModelJson would answer for the same bytes.
// Whatever it cannot be sure of (a syntax error, a member of the wrong type, a whole number
// written as 8.0, a key only stored records carry, nesting deeper than it walks) makes it
// give up, and the tree reader decides: its record, or its error with the text the callers
// and the log already know. Malformed answers therefore cost what they cost before, and
// well-formed ones a fraction of it.

#include "model/TextArena.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvane::answerjson {

namespace ondemand = simdjson::ondemand;
using Value = ondemand::value;

// Thrown by a reader that cannot be sure of its answer; readDocument turns it into nothing.
struct GiveUp
{};

[[noreturn]] inline void giveUp()
{
    throw GiveUp{};
}

// JSON null. A token that merely starts like null is not null (and not anything else either,
// so reading it as a value gives up).
bool isNull(Value& value);

QString text(Value value);
// The same for texts that repeat from record to record (kinds, genres, provider names, people): within
// one answer, equal texts share one string instead of each holding a copy.
QString sharedText(Value value);

// Members whose texts repeat through some answers and hardly at all through others: a person's
// id and picture tag recur on every episode of a series, and seldom across a film library.
enum class Repeats : std::uint8_t
{
    personId,
    personPicture,
};
// The same as sharedText while the member's texts turn out to repeat: once the answer's first
// AnswerTexts::kTrialTexts of them show that few do, its texts are made as plain ones. A search of the table
// per text that is never found costs more than sharing the few that are saves, and such texts
// would fill the table's room for those that do repeat.
QString sharedIfRepeating(Value value, Repeats member);
bool boolean(Value value);
qint64 int64(Value value);
double number(Value value);
float singleNumber(Value value);
QStringList textList(Value value);
QStringList sharedTextList(Value value);
QMap<QString, QString> textMap(Value value);

// Walks a value nobody reads, checking it the way the tree reader's parse would; skipping it
// unread would let a broken literal or number through unseen.
void check(Value value);

// The key of a member. Compared with a literal, its length is known when compiling, so the
// comparison is a few instructions instead of a call: an item's keys are compared thousands of
// times a page.
struct Key
{
    std::string_view text;

    template <std::size_t N>
    bool operator==(const char (&literal)[N]) const
    {
        return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
    }
    operator std::string_view() const { return text; }
};

// The key of `field`: read where it stands in the answer, or unescaped into the parser's buffer
// when it has an escape.
std::string_view keyOf(simdjson::simdjson_result<ondemand::field>& field);

// Calls read(key, value) for each member of the object `value`, in order; read answers
// whether it took the value. A member it did not take is checked and dropped. Later
// duplicates of a key overwrite earlier ones, as they do in the tree.
template <typename Read>
void members(Value value, Read&& read)
{
    for (auto field : value.get_object()) {
        Value member = field.value();
        const Key key{keyOf(field)};
        if (!read(key, member))
            check(member);
    }
}

// The member's value read with `read`, or nothing for null.
template <typename T, typename Read>
void assign(std::optional<T>& target, Value& value, Read read)
{
    if (isNull(value))
        target.reset();
    else
        target = read(value);
}

inline void assign(std::optional<QString>& target, Value& value)
{
    assign(target, value, text);
}

// A flag the record keeps as false when the answer has none.
inline bool flagOrFalse(Value& value)
{
    return isNull(value) ? false : boolean(value);
}

// A member only stored records carry: rarely in an answer, and then left to the tree reader.
inline void storedOnly(Value& value)
{
    if (!isNull(value))
        giveUp();
}

// The most elements a list reserves room for before they are read.
inline constexpr std::size_t kMaxReserved = 16'384;
// The fewest bytes a record of a page's list is guessed to take in an answer.
inline constexpr std::size_t kGuessedRecordBytes = 512;

// The records of a list of `answerBytes` in all, in the room a list reserves before reading them:
// a guess, since counting them first means walking the whole answer once more.
inline std::size_t guessedRecords(std::size_t answerBytes)
{
    return answerBytes / kGuessedRecordBytes + 1;
}

// Reads the elements of the array `value` with `readElement`, which either gives an element or
// fills a new one, (Value, T&). Room for `expected` elements is
// reserved first, or for as many as the array holds when nothing is expected.
template <typename T, typename ReadElement>
QList<T> list(Value value, ReadElement readElement, std::optional<std::size_t> expected = std::nullopt)
{
    QList<T> result;
    ondemand::array array = value.get_array();
    // Counting first is a quick pass over a short array and spares moving large records around
    // as the list grows. The count is the answer's word, so it reserves no more than a large
    // page needs: a list of a million empty elements must not reserve a million records.
    const std::size_t reserved = expected ? *expected : array.count_elements();
    result.reserve(static_cast<qsizetype>(std::min(reserved, kMaxReserved)));
    for (Value element : array) {
        // A reader that fills a record in place spares moving each record into the list.
        if constexpr (std::is_invocable_v<ReadElement&, Value, T&>)
            readElement(element, result.emplaceBack());
        else
            result.append(readElement(element));
    }
    return result;
}

// The first `kept` elements of the array `value`, read with `readElement` as list() reads them;
// the elements after them are only passed over, and room is reserved for `expected`.
template <typename T, typename ReadElement>
QList<T> leadingOfList(Value value, ReadElement readElement, std::size_t kept, std::size_t expected)
{
    QList<T> result;
    ondemand::array array = value.get_array();
    result.reserve(static_cast<qsizetype>(std::min(expected, kMaxReserved)));
    for (Value element : array) {
        if (static_cast<std::size_t>(result.size()) >= kept) {
            // Not kept, but checked: a broken answer is refused as when every element is read.
            check(element);
            continue;
        }
        if constexpr (std::is_invocable_v<ReadElement&, Value, T&>)
            readElement(element, result.emplaceBack());
        else
            result.append(readElement(element));
    }
    return result;
}

// How the bytes are handed to the reader: in place when the buffer behind them has the
// reader's padding already, else copied once into a padded buffer.
class PaddedBody
{
public:
    explicit PaddedBody(const QByteArray& body);
    simdjson::padded_string_view view() const { return view_; }

private:
    simdjson::padded_string copy_;
    simdjson::padded_string_view view_;
};

// The texts of one answer: all made in the answer's own blocks (see TextArena), and those
// sharedText has made kept by their bytes, so that a repeat is the same string. The keys point
// into the parser's buffer, so the table lives no longer than the answer it serves.
class AnswerTexts
{
public:
    AnswerTexts() = default;
    ~AnswerTexts() { returnSpareReferences(); }
    AnswerTexts(const AnswerTexts&) = delete;
    AnswerTexts& operator=(const AnswerTexts&) = delete;

    QString text(std::string_view utf8) { return arena_.fromUtf8(utf8); }
    QString shared(std::string_view utf8);
    QString sharedIfRepeating(std::string_view utf8, Repeats member);
    void clear();

    // How many of a member's first texts decide whether sharing it pays.
    static constexpr std::uint32_t kTrialTexts = 256;

private:
    // An open-addressing table: a page looks up hundreds of thousands of texts, and a hash map
    // with a node per entry spent more on finding them than making them cost. The search runs
    // over a compact array of hashes (a few hundred kilobytes of entries would not stay in the
    // cache) and reads an entry only when its hash matches.
    struct Entry
    {
        std::string_view utf8;
        QString text;
        // References to the text's buffer taken ahead, not yet handed out (see handOut).
        int spareReferences = 0;
    };

    // A copy of the entry's text. Its references are taken kSpareReferences at a time and
    // handed out one by one, as TextArena does with its blocks: a page finds shared texts a few
    // hundred thousand times, and an atomic increment for each was a good part of finding them.
    QString handOut(Entry& entry);
    // Gives back the references taken ahead and not handed out.
    void returnSpareReferences();
    static constexpr int kSpareReferences = 32;

    // Each member that sharedIfRepeating tries: how many of its texts were looked up while on
    // trial, and how many of those were found.
    struct Trial
    {
        std::uint32_t looked = 0;
        std::uint32_t found = 0;
    };

    // The text shared under these bytes, made and kept when there is none; `found` tells which.
    QString lookUp(std::string_view utf8, bool& found);
    void grow();

    TextArena arena_;
    std::array<Trial, 2> trials_{};
    // Per slot, the upper half of the text's hash with its lowest bit set, or 0 for an empty slot.
    std::vector<std::uint32_t> hashes_;
    std::vector<Entry> entries_;
    std::size_t filled_ = 0;
};

// The parser and texts one answer is read with: the thread's own, reused from answer
// to answer so that its buffers are not allocated and faulted in again for each one, unless
// the thread is already reading (then a pair of the lease's own). The buffers of an answer
// beyond kKeptCapacity are released when it is read: a pool thread must not hold five times
// the largest page it ever read.
class ReaderLease
{
public:
    static constexpr std::size_t kKeptCapacity = 4u << 20;

    ReaderLease();
    ~ReaderLease();
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    ondemand::parser& parser() { return *parser_; }

private:
    struct Owned;

    ondemand::parser* parser_ = nullptr;
    AnswerTexts* texts_ = nullptr;
    AnswerTexts* previous_ = nullptr;
    std::unique_ptr<Owned> owned_;
};

// Reads one answer whose root readRoot reads; nothing when the fast reader gives up.
template <typename T, typename ReadRoot>
std::optional<T> readDocument(const QByteArray& body, ReadRoot readRoot)
{
    try {
        const PaddedBody padded(body);
        ReaderLease lease;
        ondemand::document document = lease.parser().iterate(padded.view());
        T result = readRoot(Value(document.get_value()));
        // Anything after the root makes the answer unreadable: the reader must stand at the end.
        const char* rest = nullptr;
        if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
            return std::nullopt;
        return result;
    } catch (const simdjson::simdjson_error&) {
        return std::nullopt;
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}

} // namespace orvane::answerjson
