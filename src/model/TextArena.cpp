#include "model/TextArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvane {

namespace {

// Eight bytes at a time: the texts of an answer are checked byte by byte otherwise.
bool isAscii(std::string_view bytes)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::uint64_t seen = 0;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        seen |= word;
    }
    for (; at < bytes.size(); ++at)
        seen |= static_cast<unsigned char>(bytes[at]);
    return (seen & kHighBits) == 0;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes `utf8` into `out` when it is plainly valid and needs no more than 16 bits a
// character, which is what names and overviews are (accents, other alphabets, dashes and
// quotes); nullptr for anything else: a byte-order mark at the start, a character beyond 16
// bits, an overlong or broken sequence, a surrogate. Those go to Qt's decoder, whose answers
// for them are the ones to give. Qt's decoder costs several times this for each text.
char16_t* decodeBasicUtf8(std::string_view utf8, char16_t* out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = bytes + utf8.size();
    if (utf8.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return nullptr;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    while (bytes < end) {
        // The run of ASCII up to the next other character: found eight bytes at a time, and
        // widened by Qt's Latin-1 conversion, which works on many bytes at once.
        const auto* const run = bytes;
        for (std::uint64_t word = 0; end - bytes >= 8; bytes += 8) {
            std::memcpy(&word, bytes, 8);
            if (word & kHighBits)
                break;
        }
        while (bytes < end && *bytes < 0x80)
            ++bytes;
        if (bytes > run) {
            QChar* widened = reinterpret_cast<QChar*>(out);
            QConcatenable<QLatin1StringView>::appendTo(
                QLatin1StringView(reinterpret_cast<const char*>(run), bytes - run), widened);
            out = reinterpret_cast<char16_t*>(widened);
        }
        if (bytes == end)
            break;
        const unsigned char lead = *bytes;
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (end - bytes < 2 || !isContinuation(bytes[1]))
                return nullptr;
            *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[1] & 0x3F));
            bytes += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (end - bytes < 3 || !isContinuation(bytes[1]) || !isContinuation(bytes[2]))
                return nullptr;
            const auto character =
                static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
            // Overlong forms and surrogates are not characters; noncharacters are left to Qt's
            // decoder too, so that its view of them holds.
            if (character < 0x800 || (character >= 0xD800 && character <= 0xDFFF) ||
                (character >= 0xFDD0 && character <= 0xFDEF) || character >= 0xFFFE)
                return nullptr;
            *out++ = character;
            bytes += 3;
        } else {
            return nullptr;
        }
    }
    return out;
}

} // namespace

QString TextArena::fromUtf8(std::string_view utf8)
{
    const auto size = static_cast<qsizetype>(utf8.size());
    // UTF-16 never takes more characters than UTF-8 takes bytes, so the bytes' count is room
    // enough. The empty text allocates nothing either way.
    QChar* const start = size > 0 ? room(size) : nullptr;
    if (!start)
        return QString::fromUtf8(utf8.data(), size);
    // Ids, tags, dates and most names are ASCII, which is simply widened (as Latin-1, which it
    // is too); the decoder's setup for each text costs more than that.
    if (isAscii(utf8)) {
        QChar* end = start;
        QConcatenable<QLatin1StringView>::appendTo(QLatin1StringView(utf8.data(), size), end);
        return commit(start, end);
    }
    if (char16_t* const end = decodeBasicUtf8(utf8, reinterpret_cast<char16_t*>(start)))
        return commit(start, reinterpret_cast<QChar*>(end));
    return commit(start, decoder_.appendToBuffer(start, QByteArrayView(utf8.data(), size)));
}

void TextArena::returnSpareReferences()
{
    // The arena's own reference keeps the count above zero here.
    if (spareReferences_ > 0)
        block_.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(spareReferences_);
    spareReferences_ = 0;
}

void TextArena::clear()
{
    returnSpareReferences();
    block_.clear();
    next_ = limit_ = nullptr;
    nextBlockUnits_ = kFirstBlockUnits;
}

QChar* TextArena::room(qsizetype units)
{
    if (units <= 0 || units > kLongText)
        return nullptr;
    if (limit_ - next_ <= units) {
        // The block is written only while the arena holds it: then every text in it is shared,
        // so none of them writes into the room left at its end.
        const qsizetype blockUnits = nextBlockUnits_;
        nextBlockUnits_ = std::min(blockUnits * 2, kBlockUnits);
        returnSpareReferences();
        block_ = QString(blockUnits, Qt::Uninitialized);
        next_ = block_.data();
        limit_ = next_ + blockUnits;
        // Each text takes at least one character and its null. Taken once the block is written
        // to through the arena's own text: a shared text would be copied first.
        spareReferences_ = static_cast<int>(blockUnits / 2);
        block_.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(spareReferences_);
    }
    return next_;
}

QString TextArena::commit(QChar* start, QChar* end)
{
    // QString keeps a null after its last character (utf16() hands the buffer out as is).
    *end = QChar(0);
    next_ = end + 1;
    QString::DataPointer& block = block_.data_ptr();
    if (spareReferences_ > 0)
        --spareReferences_;
    else
        block.d_ptr()->ref();
    return QString(QString::DataPointer(block.d_ptr(), reinterpret_cast<char16_t*>(start), end - start));
}

} // namespace orvane
