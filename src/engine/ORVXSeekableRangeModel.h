#pragma once

#include <QList>
#include <QString>

namespace orvane {

// A stretch of the media, in seconds, that can be sought without new network reads.
struct ORVXSeekableRangeModel
{
    double start = 0;
    double end = 0;

    // "%.2lf-%.2lf"
    QString description() const;

    bool operator==(const ORVXSeekableRangeModel&) const = default;
};

using ORVXSeekableRangeList = QList<ORVXSeekableRangeModel>;

} // namespace orvane
