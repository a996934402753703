/*
 * Keeps a list of external scenes, each paired with the window it owns, and announces every change
 * to that list. The window, scene and content item lists are built afresh on each call, in the
 * order the scenes were added. The pointers they hold are borrowed, and a window's pointer dangles
 * once its scene is removed.
 */
#include "shell/ExternalScreenHelper.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <algorithm>

namespace orvane {

ExternalScreenHelper::ExternalScreenHelper(QObject* parent)
    : ExternalScreenRegistry(parent)
{}

ExternalScreenHelper::~ExternalScreenHelper() = default;

ExternalScreenHelper& ExternalScreenHelper::shared()
{
    static ExternalScreenHelper* const helper = [] {
        // The application object becomes the parent and deletes the helper, so the application
        // must exist before the first call.
        auto* made = new ExternalScreenHelper(qApp);
        installShared(made);
        return made;
    }();
    return *helper;
}

QList<QQuickWindow*> ExternalScreenHelper::windows() const
{
    QList<QQuickWindow*> list;
    for (const Entry& entry : entries_)
        list.append(entry.window.get());
    return list;
}

QList<QObject*> ExternalScreenHelper::scenes() const
{
    QList<QObject*> list;
    for (const Entry& entry : entries_)
        list.append(entry.scene.data());
    return list;
}

void ExternalScreenHelper::add(QObject* scene, std::unique_ptr<QQuickWindow> window)
{
    entries_.push_back({scene, std::move(window)});
    Q_EMIT changed();
}

void ExternalScreenHelper::remove(const QObject* scene)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [scene](const Entry& entry) { return entry.scene == scene; });
    // An unknown scene changes nothing and emits no signal.
    if (found == entries_.end())
        return;
    // Out of the list before it goes, so the view host never sees a window being destroyed.
    const std::unique_ptr<QQuickWindow> window = std::move(found->window);
    // The local `window` now holds the sole ownership, so the window is destroyed on return, after
    // changed() has been emitted.
    entries_.erase(found);
    Q_EMIT changed();
}

QList<QQuickItem*> ExternalScreenHelper::windowContentItems() const
{
    QList<QQuickItem*> items;
    for (const Entry& entry : entries_)
        items.append(entry.window->contentItem());
    return items;
}

int ExternalScreenHelper::sceneCount() const
{
    return int(entries_.size());
}

} // namespace orvane

#include "moc_ExternalScreenHelper.cpp"
