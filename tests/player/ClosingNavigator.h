#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace orvane::test {

// A navigation stack's navigator as far as a page sees it: going back closes the page.
class ClosingNavigator : public QObject
{
    Q_OBJECT

public:
    QPointer<QQuickItem> page;

    Q_INVOKABLE void back()
    {
        if (page)
            page->deleteLater();
    }
};

} // namespace orvane::test
