/*
 * Finds the weight of the face Qt matches to a request, then returns it only if asking for that
 * weight picks the same face and no bold thickening could differ.
 */
#include "components/FaceWeight.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>

namespace orvane {

namespace {

QFont familyAtWeight(const QString& family, int weight)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The weight class in the face's OS/2 table (100 to 900); 0 when the face has none.
int os2WeightClass(const QFont& font)
{
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    return os2.size() >= 6 ? qFromBigEndian<quint16>(os2.constData() + 4) : 0;
}

} // namespace

int faceWeight(const QString& family, int weight)
{
    const QFont asked = familyAtWeight(family, weight);
    const QFontInfo face(asked);
    const int own = QFontDatabase::weight(face.family(), face.styleName());
    // With only a Regular face, 500 finds 400 and goes on to the checks below; an unknown weight
    // (0 or less) ends here.
    if (own <= 0 || own == weight)
        return weight;
    const QFontInfo faceAtOwn(familyAtWeight(family, own));
    if (faceAtOwn.family() != face.family() || faceAtOwn.styleName() != face.styleName())
        return weight;
    // Asked for 600 and matched to a face reported as 700 whose table says 600, the answer stays
    // 600.
    if (std::max(own, weight) >= QFont::Bold && os2WeightClass(asked) < QFont::Bold)
        return weight;
    return own;
}

} // namespace orvane
