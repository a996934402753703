#pragma once

#include "model/ORVXMediaModel.h"
#include "pages/SortType.h"

#include <QList>

#include <mutex>
#include <optional>
#include <vector>

namespace orvane {

// One kind of key (titles, dates added or years) for every item of a list, laid out so that
// sorting moves small records and compares integers and bytes only.
//
// A text is compared as the code points of its canonical composition (NFC). QString's own
// order is by UTF-16 unit, which puts characters beyond the basic plane before U+E000–U+FFFF;
// each unit is shifted so that surrogates rank above every other unit, which makes the order
// of the units the order of the code points. Unpaired surrogates read as U+FFFD, as toUcs4()
// reads them. The shifted units are stored big-endian one text after another, so memcmp
// orders two texts; the first six go into `head` and `next` as well, which settles most
// comparisons without reading the buffer, even among titles that share a first word.
class SortColumn
{
public:
    struct Entry
    {
        quint64 head = 0;
        // Fills what would otherwise be padding of the 16-byte entry.
        quint32 next = 0;
        // The item's position in the loaded list.
        quint32 position = 0;
    };

    // A missing text is the empty text, which comes before every other.
    static SortColumn texts(const QList<ORVXMediaModel>& items,
                            std::optional<QString> ORVXMediaModel::*field);
    static SortColumn years(const QList<ORVXMediaModel>& items);

    // In loaded order.
    const std::vector<Entry>& entries() const { return entries_; }

    bool less(const Entry& a, const Entry& b) const
    {
        if (a.head != b.head)
            return a.head < b.head;
        return a.next != b.next ? a.next < b.next : textLess(a.position, b.position);
    }

private:
    void appendText(const std::optional<QString>& text);
    bool textLess(quint32 a, quint32 b) const;

    std::vector<Entry> entries_;
    std::vector<unsigned char> units_;
    // Text i spans units_[starts_[i]] up to units_[starts_[i + 1]]; empty for years.
    std::vector<size_t> starts_;
};

// The sort keys of one loaded album list. Each kind of key is computed once, the first time
// an order needs it, so no comparison normalises or parses anything. Safe to use from several
// threads at once: a worker may sort with it while the page keeps it for the next switch.
class SortKeys
{
public:
    explicit SortKeys(QList<ORVXMediaModel> items);

    const QList<ORVXMediaModel>& items() const { return items_; }

    // The positions of the items in `type`'s order; equal keys keep their loaded order.
    std::vector<qsizetype> order(SortType type) const;
    // A sorted copy of the items; the loaded list is unchanged.
    QList<ORVXMediaModel> sorted(SortType type) const;
    // The keys the order sorts by, and whether it puts the larger first.
    const SortColumn& column(SortType type) const;
    static bool isDescending(SortType type);

    // An optional sign and one or more ASCII digits within the signed 64-bit range; anything
    // else (empty, blanks, a decimal point, trailing letters, out of range) reads as 0, as
    // does a missing year.
    static qint64 yearKey(const std::optional<QString>& text);

private:
    QList<ORVXMediaModel> items_;
    mutable std::once_flag titlesOnce_;
    mutable std::once_flag datesOnce_;
    mutable std::once_flag yearsOnce_;
    mutable SortColumn titles_;
    mutable SortColumn dates_;
    mutable SortColumn years_;
};

} // namespace orvane
