#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace orvane {

// Makes a grid look like a single-column table: every cell spans the whole width of its
// view, from x 0, where the grid's own layout put it vertically. Headers, footers and
// decorations keep their frames. A change of the view's size lays everything out again. A QML delegate
// follows the same rule with `x: 0; width: ListView.view.width`.
class ORVXTableFlowLayout
{
public:
    enum class Category
    {
        cell,
        supplementaryView,
        decorationView,
    };
    struct Attributes
    {
        Category category = Category::cell;
        QRectF frame;
    };

    // `viewWidth` is empty while the layout belongs to no view, which makes cells 0 wide.
    static QList<Attributes> layoutAttributes(QList<Attributes> attributes, std::optional<qreal> viewWidth);
};

} // namespace orvane
