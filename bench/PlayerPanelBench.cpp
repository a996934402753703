// Time to the first drawn frame of the player's playlist panel and of the options menu's
// font list, each with 1,000 entries against 10. Lists build only their visible rows, so
// the long list should cost at most twice the short one.
//
// player_panel_bench [rounds]
#include "BenchClock.h"
#include "core/storage/UserDefaults.h"
#include "model/ORVXMediaModel.h"
#include "player/PlayerMediaState.h"
#include "player/PlayerViewModel.h"
#include "settings/LanguageSettings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

// The root declares model as a required property, so the item can only be created when firstFrame
// passes a value for it; viewModel is then bound to that value.
constexpr auto playlistPanel = R"(
import QtQuick
import Orvane.Player
SidePanel {
    required property var model
    width: 1920; height: 1080
    type: "playlist"; viewModel: model; isVisible: true
}
)";

// Setting submenu from the start puts the font list into the first frame without any simulated
// click.
constexpr auto fontList = R"(
import QtQuick
import Orvane.Player
PlayerContextMenu {
    required property var model
    required property var families
    width: 520; height: 700
    playbackState: model.playbackState; mediaState: model.mediaState
    uiState: model.uiState; settingsState: model.settingsState
    fontFamilies: families
    submenu: "subtitleFont"
}
)";

// Milliseconds from making the view to its first frame on screen.
double firstFrame(QQmlEngine& engine, const char* qml, const QVariantMap& properties)
{
    // Locals are destroyed in reverse order, so the window outlives the item shown in it. The
    // window is also shown, and the QML text set, before the timer starts, which keeps both out of
    // the result.
    QQuickWindow window;
    window.resize(1920, 1080);
    window.show();
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("bench.qml")));
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    // Bounds the wait if no frame arrives; such a run comes back as roughly 10000 ms.
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    // Null when creation failed or the root is not a visual item; -1 cannot be mistaken for a
    // measured time.
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    // This sets only the visual parent, which is what makes the item part of the drawn scene; root
    // still owns it.
    item->setParentItem(window.contentItem());
    loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // Both variables must be set before QGuiApplication is constructed, because the platform
    // plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    // atoi yields 0 for text that is not a number, which max raises to one round, so the medians
    // have a sample.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QTemporaryDir folder;
    UserDefaults prefs(folder.filePath(QStringLiteral("prefs.json")));
    LanguageSettings language(prefs);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    for (const char* what : {"playlist panel", "font list"}) {
        std::vector<double> small, large;
        for (int round = 0; round < rounds; ++round) {
            // Both sizes run in every round, so a slow spell of the machine affects both sets of
            // samples.
            for (const int count : {10, 1000}) {
                // A fresh model per sample keeps state from carrying over. It outlives the QML
                // root, which firstFrame destroys before returning.
                PlayerViewModel model(language);
                QList<ORVXMediaModel> items;
                QStringList families;
                for (int i = 0; i < count; ++i) {
                    ORVXMediaModel item;
                    item.id = QString::number(i);
                    item.title = QStringLiteral("Episode %1").arg(i + 1);
                    item.overview = QStringLiteral("What happens in episode %1.").arg(i + 1);
                    items.append(item);
                    families.append(QStringLiteral("Family %1").arg(i));
                }
                model.mediaState()->setPlaylist(items);
                // The first letter tells the two cases apart; only the font list declares
                // families.
                const bool playlist = what[0] == 'p';
                QVariantMap properties{{"model", QVariant::fromValue<QObject*>(&model)}};
                if (!playlist)
                    properties.insert("families", families);
                const double ms = firstFrame(engine, playlist ? playlistPanel : fontList, properties);
                (count == 10 ? small : large).push_back(ms);
            }
        }
        // Medians of 12 ms and 18 ms would print a ratio of 1.50x. The target is only printed and
        // does not affect the exit code.
        std::printf(
            "%s: 10 entries %.1f ms, 1000 entries %.1f ms (medians of %d), ratio %.2fx (target <= 2)\n", what,
            bench::median(small), bench::median(large), rounds, bench::median(large) / bench::median(small));
    }
    return 0;
}
