#include "shell/RouterHolder.h"

#include "core/platform/Application.h"
#include "core/platform/Log.h"
#include "shell/AppTheme.h"
#include "shell/Navigator.h"

#include <QQmlEngine>

namespace orvane {

RouterHolder::RouterHolder(QObject* parent)
    : QObject(parent)
    , navigator_(std::make_shared<Navigator>())
    , exitAction_([this] {
        if (!Application::shared().exitToHome())
            Q_EMIT quitAsked();
    })
{
    // currentNavigator may keep the navigator after the stack is gone; QML must not own it.
    QQmlEngine::setObjectOwnership(navigator_.get(), QQmlEngine::CppOwnership);
}

RouterHolder::~RouterHolder() = default;

Navigator* RouterHolder::navigator() const
{
    return navigator_.get();
}

void RouterHolder::setTheme(AppTheme* theme)
{
    if (theme_ == theme)
        return;
    theme_ = theme;
    Q_EMIT themeChanged();
}

void RouterHolder::navigate(const QVariant& route)
{
    if (!route.isValid() || route.isNull())
        return;
    const std::optional<RoutePage> page = destinations_->page(route);
    if (!page) {
        ORV_LOG(QStringLiteral("navigate(to:)"),
                QStringLiteral("no page for a route value of type %1; ignored")
                    .arg(QString::fromLatin1(route.typeName())));
        return;
    }
    // Left under the new page, a play would go on unseen beside any new one, and Back would
    // return into it: the new page takes its place, and the stack ends its play first.
    if (topPlays()) {
        path_.last() = route;
        Q_EMIT pathChanged();
        Q_EMIT replaced(page->component, page->properties, page->material);
        return;
    }
    path_.append(route);
    Q_EMIT pathChanged();
    Q_EMIT pushed(page->component, page->properties, page->material);
    if (path_.size() == 1)
        emptinessChanged();
}

void RouterHolder::back()
{
    if (path_.isEmpty()) {
        if (exitAction_)
            exitAction_();
        return;
    }
    path_.removeLast();
    Q_EMIT pathChanged();
    Q_EMIT popped();
    if (path_.isEmpty())
        emptinessChanged();
}

void RouterHolder::shown()
{
    setCurrentNavigator(navigator_);
    navigator_->setTarget(this);
}

bool RouterHolder::topPlays() const
{
    if (path_.isEmpty())
        return false;
    const std::optional<RoutePage> top = destinations_->page(path_.last());
    return top && top->plays;
}

void RouterHolder::emptinessChanged()
{
    if (theme_)
        theme_->setAllowUpdateBackground(path_.isEmpty());
}

} // namespace orvane

#include "moc_RouterHolder.cpp"
