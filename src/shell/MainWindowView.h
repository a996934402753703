#pragma once

#include "shell/AppTheme.h"
#include "shell/RootPageArgs.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The stage that fills the window and holds the root tab page: a focus scope, so the page's
// focus survives the window losing and regaining it. When made inside a window it resets the
// status-bar and home-indicator heights, records its own size as the theme's viewport and
// logs the window's safe-area insets. The pages reach the tab state, the layout metrics and
// the focus manager as QML singletons. GUI thread only.
class MainWindowView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // No title bar is drawn over the stage: always 0.
    Q_PROPERTY(qreal titleBarHeight READ titleBarHeight CONSTANT)
    // What the root page is made with: new for every stage.
    Q_PROPERTY(orvane::RootPageArgs rootPageArgs READ rootPageArgs CONSTANT)
    // The shared theme unless another is given before the view is complete.
    Q_PROPERTY(orvane::AppTheme* theme READ theme WRITE setTheme NOTIFY themeChanged)

public:
    explicit MainWindowView(QQuickItem* parent = nullptr);

    qreal titleBarHeight() const { return 0; }
    RootPageArgs rootPageArgs() const { return rootPageArgs_; }
    AppTheme* theme() const { return theme_.data(); }
    void setTheme(AppTheme* theme);

    // Does nothing while the view is in no window.
    void calculateTitleBarHeight();

Q_SIGNALS:
    void themeChanged();

protected:
    void componentComplete() override;

private:
    const RootPageArgs rootPageArgs_;
    QPointer<AppTheme> theme_;
};

} // namespace orvane
