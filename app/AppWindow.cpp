#include "AppWindow.h"

#include "components/FontManager.h"
#include "core/platform/Log.h"
#include "core/platform/UiLanguage.h"
#include "shell/ImageNetworkFactory.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

namespace orvane {

AppWindow::Options AppWindow::parseArguments(const QStringList& arguments)
{
    Options options;
    options.fullScreen = arguments.contains(QStringLiteral("--fullscreen"));
    return options;
}

AppWindow::AppWindow(const Options& options)
{
    // The shipped fonts are there before the first text is laid out.
    FontManager::shared().version();
    // Every image the window loads goes through the shared image loader.
    engine_.setNetworkAccessManagerFactory(&ImageNetworkFactory::shared());
    // Where the modules' QML files are compiled in.
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // A change of language shows at once, without a restart.
    QObject::connect(&UiLanguage::shared(), &UiLanguage::changed, &engine_, &QQmlEngine::retranslate);
    engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvane/App/Main.qml")));
    QQuickWindow* root = window();
    if (!root) {
        ORV_LOG("init()", QStringLiteral("the root window failed to load"));
        return;
    }
    if (options.fullScreen) {
        root->showFullScreen();
    } else {
        const QSize stage(1920, 1080);
        const QSize available = root->screen() ? root->screen()->availableSize() : stage;
        root->resize(stage.scaled(available, Qt::KeepAspectRatio).boundedTo(stage));
        root->show();
    }
    ORV_LOG("init()", QStringLiteral("root page shown"));
}

QQuickWindow* AppWindow::window() const
{
    const auto roots = engine_.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

} // namespace orvane
