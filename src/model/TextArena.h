#pragma once

#include <QString>
#include <QStringBuilder>
#include <QStringDecoder>

#include <string_view>

namespace orvane {

// Makes many short texts one after another in shared blocks: each QString points into a block
// and holds a reference to it, so the thousands of ids, names and addresses of a page cost one
// allocation per block instead of one each (and one atomic decrement each to free).
//
// The texts behave as any QString: Qt's copy-on-write copies a text out of its block before it
// is changed while the block is shared, and a block is freed when its last text is. The price is
// that a text kept alive keeps its whole block (at most kBlockUnits characters) alive, so an arena
// is for texts made together and kept together, such as the records of one answer. Blocks start
// small and double, so an answer of a few texts does not hold a large one. Texts longer than
// kLongText get a buffer of their own.
//
// An arena belongs to one thread at a time; the texts it made may go anywhere.
class TextArena
{
public:
    static constexpr qsizetype kFirstBlockUnits = 2048;
    static constexpr qsizetype kBlockUnits = 8192;
    static constexpr qsizetype kLongText = 1024;
    static_assert(kLongText < kFirstBlockUnits, "a shared text always fits a new block");

    TextArena() = default;
    ~TextArena() { clear(); }
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // The text of these UTF-8 bytes, as QString::fromUtf8 reads them.
    QString fromUtf8(std::string_view utf8);

    // The text a string-builder expression (a % b % c) makes.
    template <typename A, typename B>
    QString make(const QStringBuilder<A, B>& builder)
    {
        using Concatenable = QConcatenable<QStringBuilder<A, B>>;
        QChar* const start = room(Concatenable::size(builder));
        if (!start)
            return builder;
        QChar* end = start;
        Concatenable::appendTo(builder, end);
        return commit(start, end);
    }

    // Lets go of the current block: the texts made so far keep it alive, the arena starts the
    // next text in a new one. Texts of the next answer then never share a block with texts
    // already handed on, so a later change to those (once they are alone in their block)
    // cannot meet a write of the arena.
    void clear();

private:
    // Room for `units` characters and the terminating null, or nullptr for a text too long to
    // share a block.
    QChar* room(qsizetype units);
    // The text written at [start, end); its terminating null follows it.
    QString commit(QChar* start, QChar* end);

    // Gives back the references taken for texts the block will not hold.
    void returnSpareReferences();

    QString block_;
    // References to the block taken in one go when it was made, one for each text it could
    // hold, and handed to its texts one by one: a page makes hundreds of thousands of texts, and
    // an atomic increment for each cost more than writing them. Whatever is left is given back
    // when the arena lets go of the block.
    int spareReferences_ = 0;
    qsizetype nextBlockUnits_ = kFirstBlockUnits;
    QChar* next_ = nullptr;
    QChar* limit_ = nullptr;
    // Stateless: each text is decoded on its own, with an initial byte-order mark dropped as
    // QString::fromUtf8 drops it.
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

} // namespace orvane
