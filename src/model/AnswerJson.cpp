#include "model/AnswerJson.h"

#include <cmath>
#include <functional>
#include <limits>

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

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void check(Value value, int depth)
{
    if (depth > kMaxDepth)
        giveUp();
    switch (ondemand::json_type(value.type())) {
    case ondemand::json_type::object:
        for (auto field : value.get_object()) {
            // A key with a broken escape is refused when unescaped.
            std::string_view(field.unescaped_key());
            check(field.value(), depth + 1);
        }
        break;
    case ondemand::json_type::array:
        for (Value element : value.get_array())
            check(element, depth + 1);
        break;
    case ondemand::json_type::string:
        std::string_view(value.get_string());
        break;
    case ondemand::json_type::number:
        // Refuses what is not a number, and numbers beyond 64 bits, which the tree keeps as
        // floating-point values: those are left to it.
        ondemand::number(value.get_number());
        break;
    case ondemand::json_type::boolean:
        bool(value.get_bool());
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
    if (utf8.size() > kMaxSharedLength)
        return text(utf8);
    if (slots_.empty())
        slots_.resize(kFirstSharedSlots);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = std::hash<std::string_view>{}(utf8)&mask;; index = (index + 1) & mask) {
        Slot& slot = slots_[index];
        if (slot.filled && slot.utf8 == utf8)
            return slot.text;
        if (!slot.filled) {
            QString made = text(utf8);
            if (filled_ < kMaxSharedTexts) {
                slot = Slot{utf8, made, true};
                // At most half full, so that every search meets an empty slot soon.
                if (++filled_ * 2 > slots_.size())
                    grow();
            }
            return made;
        }
    }
}

void AnswerTexts::grow()
{
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Slot& slot : old) {
        if (!slot.filled)
            continue;
        std::size_t index = std::hash<std::string_view>{}(slot.utf8) & mask;
        while (slots_[index].filled)
            index = (index + 1) & mask;
        slots_[index] = std::move(slot);
    }
}

void AnswerTexts::clear()
{
    slots_ = {};
    filled_ = 0;
    arena_.clear();
}

bool isNull(Value& value)
{
    return value.is_null();
}

QString text(Value value)
{
    const std::string_view utf8 = value.get_string();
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
    const std::string_view utf8 = value.get_string();
    return currentTexts ? currentTexts->shared(utf8) : fromUtf8(utf8);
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

void check(Value value)
{
    check(value, 0);
}

} // namespace orvane::answerjson
