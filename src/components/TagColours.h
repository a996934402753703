#pragma once

#include "components/ORVXColorModel.h"
#include "settings/SettingsTypes.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <functional>

namespace orvane {

// The colours of one tag chip.
struct TagColours
{
    QColor text;
    QColor fill;
    QColor border;
    // 1 in pure mode, 0 (no border) in colorful mode, fallback colours included.
    qreal borderWidth = 0;

    bool operator==(const TagColours&) const = default;
};

// Gives an index below `count` (count > 0), every index equally likely.
using RandomIndex = std::function<qsizetype(qsizetype count)>;

// Pure mode takes the "volcano" set; colorful mode one set of the table drawn by `random`.
// A missing "volcano" set or an empty table gives black text on red with a blue border.
TagColours chooseColours(const QMap<QString, ORVXColorModel>& table, TagColorStyle style,
                         const RandomIndex& random);

} // namespace orvane
