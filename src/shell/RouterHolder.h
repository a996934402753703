#pragma once

#include "player/INavigator.h"
#include "shell/AppTheme.h"
#include "shell/RouteDestinations.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane {

class Navigator;

// One tab's navigation stack: the path of route values above the tab's root page. The
// tab's StackView follows it through `pushed`, `replaced` and `popped`; pages move through the
// stack's `navigator`. Going back from the root page leaves for the desktop.
class RouterHolder : public QObject, public INavigator
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList path READ path NOTIFY pathChanged)
    Q_PROPERTY(int depth READ depth NOTIFY pathChanged)
    Q_PROPERTY(orvane::Navigator* navigator READ navigator CONSTANT)
    // Told whether the stack shows its root page; the carousel advances only then.
    Q_PROPERTY(orvane::AppTheme* theme READ theme WRITE setTheme NOTIFY themeChanged)

public:
    explicit RouterHolder(QObject* parent = nullptr);
    ~RouterHolder() override;

    QVariantList path() const { return path_; }
    int depth() const { return static_cast<int>(path_.size()); }
    Navigator* navigator() const;
    AppTheme* theme() const { return theme_.data(); }
    void setTheme(AppTheme* theme);

    // What going back from the root page does; by default Application::exitToHome(), and
    // `quitAsked` where that leaves nothing (full screen).
    void setExitAction(std::function<void()> action) { exitAction_ = std::move(action); }
    // The table of pages; by default the shared one.
    void setDestinations(const RouteDestinations* destinations) { destinations_ = destinations; }

    // A value of a type without a page is not pushed. A page that plays is never covered: a
    // value routed while one is on top takes its place (`replaced`), so that its play ends
    // and Back from the new page goes to the page under it.
    Q_INVOKABLE void navigate(const QVariant& route) override;
    Q_INVOKABLE void back() override;

    // The stack is on screen: it becomes the current navigator and its pages' target.
    Q_INVOKABLE void shown();

Q_SIGNALS:
    void pathChanged();
    void themeChanged();
    void pushed(const QUrl& component, const QVariantMap& properties, bool material);
    // The page on top, one that plays, gives its place to this one.
    void replaced(const QUrl& component, const QVariantMap& properties, bool material);
    void popped();
    // Back at the root page of a full-screen app: the viewer is to be asked before it quits.
    void quitAsked();

private:
    void emptinessChanged();
    bool topPlays() const;

    QVariantList path_;
    std::shared_ptr<Navigator> navigator_;
    QPointer<AppTheme> theme_;
    std::function<void()> exitAction_;
    const RouteDestinations* destinations_ = &RouteDestinations::shared();
};

} // namespace orvane
