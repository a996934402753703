// Shows one video full screen through the player's view host, with the engine and render
// path that the settings name, so that both engines can be tried by hand:
//
//     orvane-try-video [--windowed] <network stream URL>
//
// Engines play network streams only (http, https, rtsp, rtmp, udp, ...). A local file can
// be served from its folder first, for example with `python3 -m http.server -b 127.0.0.1`.
//
// Space pauses and resumes, Left and Right jump 10 s, Escape (or Back) or Q quits.
#include "EventPrinter.h"

#include "engine/EdgePin.h"
#include "engine/MetalLayerRepresentable.h"
#include "engine/NetworkStreamURL.h"
#include "engine/ORVXMPVPlayerViewModel.h"
#include "settings/VideoSettings.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QUrl>

#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>

using namespace orvane;

namespace {

// The keys of the window: the engine's own commands, and an orderly quit.
class Keys final : public QObject
{
public:
    explicit Keys(MetalLayerRepresentable* host)
        : host_(host)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const std::shared_ptr<ORVXVideoPlayer> player = host_->player();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
            if (player)
                player->isPlaying() ? player->pause() : player->resume();
            return true;
        case Qt::Key_Left:
            if (player)
                player->jumpBackward(10);
            return true;
        case Qt::Key_Right:
            if (player)
                player->jumpForward(10);
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Back:
        case Qt::Key_Q:
            quit(player);
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // The player page's teardown, then the end of the program once libmpv has let go.
    void quit(const std::shared_ptr<ORVXVideoPlayer>& player)
    {
        if (!player) {
            QGuiApplication::quit();
            return;
        }
        player->stop();
        player->quit();
        const auto mpv = std::dynamic_pointer_cast<ORVXMPVPlayerViewModel>(player);
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [mpv] {
            if (!mpv || !mpv->hasHandle())
                QGuiApplication::quit();
        });
        poll->start(20);
    }

    MetalLayerRepresentable* host_;
};

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvane-try-video"));
    // libmpv needs the C numeric locale; Qt has just set the user's.
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays a video with the engine and render path of the settings."));
    parser.addHelpOption();
    const QCommandLineOption windowed(QStringLiteral("windowed"),
                                      QStringLiteral("Show a window, not the full screen."));
    parser.addOption(windowed);
    parser.addPositionalArgument(QStringLiteral("media"),
                                 QStringLiteral("A network stream URL (http, https, rtsp, rtmp, udp, ...)."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const std::optional<QUrl> url = NetworkStreamURL::parse(parser.positionalArguments().constFirst());
    if (!url) {
        std::fprintf(stderr,
                     "Only network stream URLs can be played (%s). To play a local file, serve its "
                     "folder first, for example with: python3 -m http.server -b 127.0.0.1\n",
                     qPrintable(NetworkStreamURL::schemes().join(QStringLiteral(", "))));
        return 2;
    }
    const QString location = NetworkStreamURL::engineText(*url);

    // The OpenGL views need Qt Quick on OpenGL; the software view works on it too.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    const VideoSettings& settings = VideoSettings::shared();
    std::printf("engine: %s, render path: %s\n", qPrintable(rawValue(settings.defaultPlayer())),
                qPrintable(rawValue(settings.defaultRenderBackend())));

    QQuickWindow window;
    window.setColor(Qt::black);
    window.setTitle(QStringLiteral("Orvane: %1").arg(location));
    window.resize(1280, 720);
    auto* host = new MetalLayerRepresentable(window.contentItem());
    host->setDelegate(std::make_shared<EventPrinter>());
    host->setVideoURL(location);
    EdgePin::pin(host, window.contentItem());
    Keys keys(host);
    window.installEventFilter(&keys);
    if (parser.isSet(windowed))
        window.show();
    else
        window.showFullScreen();
    return QGuiApplication::exec();
}
