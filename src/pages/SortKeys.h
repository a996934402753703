#pragma once

#include "model/ORVXMediaModel.h"
#include "pages/SortType.h"

#include <QList>
#include <QStringView>

#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The sort keys of one loaded album list, computed once when the list arrives so that no
// comparison normalises or parses anything: each title and date-added text in canonical
// composition as code points, and each production year as a number. Immutable once made,
// so a worker thread may sort with it while the page keeps it for the next order switch.
class SortKeys
{
public:
    explicit SortKeys(QList<ORVXMediaModel> items);

    const QList<ORVXMediaModel>& items() const { return items_; }

    // The positions of the items in `type`'s order; equal keys keep their loaded order.
    std::vector<qsizetype> order(SortType type) const;
    // A sorted copy of the items; the loaded list is unchanged.
    QList<ORVXMediaModel> sorted(SortType type) const;

    // Text compared by code point after canonical composition; a missing text is empty.
    static std::u32string textKey(const std::optional<QString>& text);
    // An optional sign and one or more ASCII digits within the signed 64-bit range; anything
    // else (empty, blanks, a decimal point, trailing letters, out of range) reads as 0, as
    // does a missing year.
    static qint64 yearKey(const std::optional<QString>& text);

private:
    QList<ORVXMediaModel> items_;
    std::vector<std::u32string> titles_;
    std::vector<std::u32string> dates_;
    std::vector<qint64> years_;
};

} // namespace orvane
