/*
 * Stretches the cells of a finished layout to the view's width and passes other elements through.
 */
#include "components/ORVXTableFlowLayout.h"

namespace orvane {

QList<ORVXTableFlowLayout::Attributes> ORVXTableFlowLayout::layoutAttributes(QList<Attributes> attributes,
                                                                             std::optional<qreal> viewWidth)
{
    // The list was taken by value, so the caller's own copy keeps its frames.
    for (Attributes& element : attributes) {
        if (element.category == Category::cell)
            element.frame = QRectF(0, element.frame.y(), viewWidth.value_or(0), element.frame.height());
    }
    return attributes;
}

} // namespace orvane
