#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace orvane::ApiDef {

// Scores of one item keyed by rating source ("imdb", "tmdb", ...), one map per item asked for.
// Apart from the rating client, so that the lists holding the ratings need not see the
// request machinery.
using RatingList = QList<QMap<QString, float>>;

} // namespace orvane::ApiDef
