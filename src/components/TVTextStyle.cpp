/*
 * Turns a text style into a font by setting a size and weight on the platform's general font,
 * whose family is kept.
 */
#include "components/TVTextStyle.h"

#include <QFontDatabase>

namespace orvane {

QFont tvTextStyleFont(TVTextStyle style)
{
    struct Look
    {
        int size;
        QFont::Weight weight;
    };
    // This start value also serves a number cast to TVTextStyle that matches no case.
    Look look{29, QFont::Normal};
    switch (style) {
    case TVTextStyle::Heading:
        look = {48, QFont::Bold};
        break;
    case TVTextStyle::Title:
        look = {38, QFont::DemiBold};
        break;
    case TVTextStyle::Body:
        look = {29, QFont::Normal};
        break;
    case TVTextStyle::Caption:
        look = {24, QFont::Normal};
        break;
    case TVTextStyle::Button:
        look = {38, QFont::Medium};
        break;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Pixels, unlike points, do not vary with the screen's DPI.
    font.setPixelSize(look.size);
    font.setWeight(look.weight);
    return font;
}

} // namespace orvane

#include "moc_TVTextStyle.cpp"
