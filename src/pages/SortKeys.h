#pragma once

#include "model/ORVXMediaModel.h"
#include "pages/SortType.h"

#include <QList>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// A text as the album orders compare it: in canonical composition (NFC), by code point. The
// first three code points are packed into `head` (each plus one, so that a shorter text sorts
// first), which settles most comparisons with one integer compare; `rest` holds the others.
struct SortTextKey
{
    quint64 head = 0;
    std::u32string rest;

    friend bool operator<(const SortTextKey& a, const SortTextKey& b)
    {
        return a.head != b.head ? a.head < b.head : a.rest < b.rest;
    }
};

// The sort keys of one loaded album list. Each kind of key (titles, dates added, years) is
// computed once, the first time an order needs it, so no comparison normalises or parses
// anything. Safe to use from several threads at once: a worker may sort with it while the
// page keeps it for the next switch of order.
class SortKeys
{
public:
    explicit SortKeys(QList<ORVXMediaModel> items);

    const QList<ORVXMediaModel>& items() const { return items_; }

    // The positions of the items in `type`'s order; equal keys keep their loaded order.
    std::vector<qsizetype> order(SortType type) const;
    // A sorted copy of the items; the loaded list is unchanged.
    QList<ORVXMediaModel> sorted(SortType type) const;

    // A missing text is the empty text, which comes before every other.
    static SortTextKey textKey(const std::optional<QString>& text);
    // An optional sign and one or more ASCII digits within the signed 64-bit range; anything
    // else (empty, blanks, a decimal point, trailing letters, out of range) reads as 0, as
    // does a missing year.
    static qint64 yearKey(const std::optional<QString>& text);

private:
    const std::vector<SortTextKey>& titles() const;
    const std::vector<SortTextKey>& dates() const;
    const std::vector<qint64>& years() const;

    QList<ORVXMediaModel> items_;
    mutable std::once_flag titlesOnce_;
    mutable std::once_flag datesOnce_;
    mutable std::once_flag yearsOnce_;
    mutable std::vector<SortTextKey> titles_;
    mutable std::vector<SortTextKey> dates_;
    mutable std::vector<qint64> years_;
};

} // namespace orvane
