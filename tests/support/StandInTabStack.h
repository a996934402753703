#pragma once

#include "support/QuickItems.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <functional>
#include <initializer_list>

namespace orvane::test {

// What holds a page in the app, reduced to what matters for the remote: an arrow that nothing
// in the page took moves the focus to the tab bar, as the tab stack does at a page's edge
// (Up, or Left in the sidebar style; here every arrow, so either style is covered). The bar is
// a focusable item named "standInTabBar".
class StandInTabStack : public QQuickItem
{
public:
    explicit StandInTabStack(QQuickWindow& window)
        : QQuickItem(window.contentItem())
    {
        setSize(window.contentItem()->size());
        bar_.setObjectName(QStringLiteral("standInTabBar"));
        bar_.setFlag(ItemIsFocusScope);
        bar_.setParentItem(window.contentItem());
    }

    // Puts the page under the stack and gives it the remote.
    void hold(QQuickItem* page)
    {
        page->setParentItem(this);
        page->forceActiveFocus();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            bar_.forceActiveFocus();
            event->accept();
            break;
        default:
            event->ignore();
        }
    }

private:
    QQuickItem bar_;
};

// A layer of a page for a table of arrow checks: its name, how the test opens it, and the
// controls at its edges that arrowsOutOf() presses each arrow from.
struct ArrowLayer
{
    const char* layer;
    std::function<void()> open;
    std::initializer_list<const char*> edges;
};

// Each arrow pressed from each of the named controls inside `layer` (a sheet, a question, an
// alert): the ones that took the focus out of the layer, as "from <control>, <arrow> to
// <where it went>". Empty when the layer kept the focus every time.
inline QStringList arrowsOutOf(QQuickWindow& window, QQuickItem* layer,
                               std::initializer_list<const char*> controls)
{
    if (!layer)
        return {QStringLiteral("no layer is open")};
    const auto inLayer = [&] {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
            if (at == layer)
                return true;
        return false;
    };
    QStringList out;
    for (const char* name : controls) {
        QQuickItem* control = findItem(layer, QString::fromLatin1(name));
        for (const Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
            if (control)
                control->forceActiveFocus();
            if (!control || !control->hasActiveFocus()) {
                out.append(QStringLiteral("%1 cannot take the focus").arg(QLatin1String(name)));
                break;
            }
            QTest::keyClick(&window, arrow);
            if (!inLayer()) {
                QQuickItem* focused = window.activeFocusItem();
                out.append(QStringLiteral("from %1, %2 to %3")
                               .arg(QLatin1String(name), QKeySequence(arrow).toString(),
                                    focused ? focused->objectName() : QStringLiteral("nothing")));
            }
        }
    }
    return out;
}

} // namespace orvane::test
