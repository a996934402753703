#pragma once

#include <QString>

namespace orvane {

// The weight to ask of `family` for text meant to be drawn at `weight`: the weight of the
// installed face Qt draws it with. Qt keeps a glyph cache per face and weight asked for, so
// Medium drawn with the Regular face and Regular itself fill two caches with the same shapes;
// asked for with the face's own weight, they share one. Where the family has a face of that
// weight (a Medium face for Medium), the weight stays as asked.
//
// The weight also stays as asked wherever the other would not draw the same: when Qt would
// match another face to it, or when one of the two is Bold or heavier and the face is not bold
// itself (Qt thickens such a face at Bold and above).
int faceWeight(const QString& family, int weight);

} // namespace orvane
