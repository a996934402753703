/*
 * Reads the two engines' version texts in the background and publishes them to QML. fetch() starts
 * the work on a pool thread, and the result is posted back to this object's own thread, where the
 * members change and the signal is sent.
 */
#include "engine/EngineVersions.h"

#include "engine/ORVXMPVPlayerViewModel.h"
#include "engine/ORVXVLCPlayerViewModel.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QThreadPool>

namespace orvane {

EngineVersions& EngineVersions::shared()
{
    // Held by pointer and not deleted, so it lasts until the process ends.
    static EngineVersions* instance = [] {
        auto* made = new EngineVersions;
        // Made on whichever thread asks first; its signals belong to the interface's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *instance;
}

EngineVersions* EngineVersions::create(QQmlEngine*, QJSEngine*)
{
    EngineVersions& instance = shared();
    // Keeps the QML engine from deleting an object that C++ code also uses.
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

void EngineVersions::fetch()
{
    if (started_)
        return;
    // Not reset later, so further calls do nothing, whether the read is running or done.
    started_ = true;
    QPointer<EngineVersions> self(this);
    QThreadPool::globalInstance()->start([self] {
        const QString mpv = ORVXMPVPlayerViewModel::buildInVersion();
        const QString vlc = ORVXVLCPlayerViewModel::buildInVersion();
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, mpv, vlc] {
                if (!self)
                    return;
                self->mpv_ = mpv;
                self->vlc_ = vlc;
                // Set together with both texts before the signal, so a listener finds all three up
                // to date.
                self->ready_ = true;
                Q_EMIT self->versionsChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvane

#include "moc_EngineVersions.cpp"
