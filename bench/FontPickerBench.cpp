// Opening the theme font picker with 1,000 family names against 10: the time from the press
// that opens it to the first frame drawn with the list, medians of interleaved rounds. The
// list makes only the rows in sight, so the two should cost about the same (target: the
// 1,000-name picker within 2x of the 10-name one).
//
//   font_picker_bench [rounds]

#include "BenchClock.h"
#include "settings/AppearancesSettings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace orvane;

namespace {

// `count` names taken in turn from the installed families, so every row draws a real font.
QStringList families(const QStringList& installed, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(installed[i % installed.size()]);
    return names;
}

// Milliseconds from opening the picker to the first frame drawn after it.
double openOnce(QQmlEngine& engine, const QStringList& names)
{
    QQuickWindow window;
    window.resize(1920, 1080);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Settings\n"
                      "FontFamilyPicker { width: 1600; focus: true }\n",
                      QUrl(QStringLiteral("picker.qml")));
    std::unique_ptr<QQuickItem> picker(qobject_cast<QQuickItem*>(component.create()));
    if (!picker) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    picker->setParentItem(window.contentItem());
    picker->setProperty("families", names);
    window.show();
    // Let the closed picker settle on screen first.
    QEventLoop settle;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &settle, &QEventLoop::quit);
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();

    QEventLoop drawn;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &drawn, &QEventLoop::quit);
    QTimer::singleShot(10000, &drawn, [&] {
        std::fprintf(stderr, "no frame after opening\n");
        std::exit(1);
    });
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(picker.get(), "openMenu");
    drawn.exec();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    const QStringList installed = AppearancesSettings::shared().availableFontFamilies();
    if (installed.isEmpty()) {
        std::fprintf(stderr, "no font families installed\n");
        return 1;
    }
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const QStringList few = families(installed, 10);
    const QStringList many = families(installed, 1000);
    openOnce(engine, few); // warm the component cache and the fonts

    std::vector<double> fewTimes, manyTimes;
    for (int round = 0; round < rounds; ++round) {
        fewTimes.push_back(openOnce(engine, few));
        manyTimes.push_back(openOnce(engine, many));
        std::printf("round %d: 10 names %.2f ms, 1000 names %.2f ms\n", round + 1, fewTimes.back(),
                    manyTimes.back());
    }
    std::printf("median: 10 names %.2f ms, 1000 names %.2f ms, ratio %.2fx (target <= 2)\n",
                bench::median(fewTimes), bench::median(manyTimes),
                bench::median(manyTimes) / bench::median(fewTimes));
    return 0;
}
