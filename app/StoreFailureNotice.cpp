/*
 * Shows a message in a QML window and blocks in a local event loop until that window asks to quit.
 * show() first checks for a display, then has create() build the engine and the window, and holds
 * both while it waits.
 */
#include "StoreFailureNotice.h"

#include "core/platform/Log.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace orvane {

bool StoreFailureNotice::hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

void StoreFailureNotice::show(const QString& text)
{
    if (!hasDisplay())
        return;
    Window shown = create(text);
    if (!shown.window)
        return;
    QEventLoop loop;
    // QQuickWindow has no such C++ signal, so the string form looks it up on the object at run
    // time.
    QObject::connect(shown.window.get(), SIGNAL(quitRequested()), &loop, SLOT(quit()));
    loop.exec();
}

StoreFailureNotice::Window StoreFailureNotice::create(const QString& text)
{
    Window shown;
    shown.engine = std::make_unique<QQmlEngine>();
    shown.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(shown.engine.get(),
                            QUrl(QStringLiteral("qrc:/qt/qml/Orvane/App/StoreFailureWindow.qml")));
    QObject* made = component.createWithInitialProperties({{QStringLiteral("text"), text}});
    shown.window.reset(qobject_cast<QQuickWindow*>(made));
    if (!shown.window) {
        // The failed cast left the pointer null, so an object that is no window is still owned
        // here; deleting null does nothing.
        delete made;
        ORV_LOG(QStringLiteral("show(_:)"),
                QStringLiteral("cannot show the window: ") + component.errorString());
    }
    return shown;
}

} // namespace orvane
