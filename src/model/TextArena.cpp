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
