// What start_bench compares the app with: a bare Qt Quick window, as small as Qt Quick allows,
// on the same display and renderer.
//
//   bare_window picture <address>          one picture at a poster card's size
//   bare_window grid <server> <count>      a grid of <count> posters from the demo server,
//                                          laid out as the album page lays out its grid
//
// The pictures are fetched from the same server as the app's, asked at the size the app asks
// for them, decoded asynchronously at the card's size. The probe preloaded by start_bench
// measures it; alone it simply shows the window.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane::bench {
namespace {

QByteArray pictureWindow(const QString& address)
{
    return QStringLiteral("import QtQuick\n"
                          "Window { width: 1920; height: 1080; color: 'black'; visible: true\n"
                          "  Image { objectName: 'artworkImage'; x: 80; y: 600; width: 219; height: 332\n"
                          "    asynchronous: true; fillMode: Image.PreserveAspectCrop\n"
                          "    sourceSize: Qt.size(219, 332); source: '%1' }\n"
                          "}\n")
        .arg(address)
        .toUtf8();
}

// The album page's grid without the page: the same margins, cells, highlight and poster size;
// a title under each poster and a ring on the current one.
QByteArray gridWindow(const QString& server, int count)
{
    return QStringLiteral(
               "import QtQuick\n"
               "Window { width: 1920; height: 1080; color: 'black'; visible: true\n"
               "  GridView { id: grid; objectName: 'bareGrid'; focus: true; clip: true\n"
               "    anchors.fill: parent; anchors.topMargin: 136; anchors.leftMargin: 72\n"
               "    anchors.rightMargin: 72; topMargin: 22; bottomMargin: 60\n"
               "    cellWidth: Math.floor(width / 7); cellHeight: 420\n"
               "    highlightMoveDuration: 200; highlightRangeMode: GridView.ApplyRange\n"
               "    preferredHighlightBegin: 24; preferredHighlightEnd: height - 24\n"
               "    model: %2\n"
               "    delegate: Item { width: grid.cellWidth; height: grid.cellHeight\n"
               "      required property int index\n"
               "      Image { id: poster; objectName: 'artworkImage'; width: 219; height: 332\n"
               "        asynchronous: true; fillMode: Image.PreserveAspectCrop\n"
               "        sourceSize: Qt.size(219, 332)\n"
               "        source: '%1/Items/' + (1001 + index) + "
               "'/Images/Primary?maxHeight=338&maxWidth=600&quality=90' }\n"
               "      Rectangle { anchors.fill: poster; color: 'transparent'; radius: 12; border.width: 5\n"
               "        border.color: parent.GridView.isCurrentItem ? 'white' : 'transparent' }\n"
               "      Text { anchors.top: poster.bottom; anchors.topMargin: 8; width: 219; elide: "
               "Text.ElideRight\n"
               "        color: 'white'; font.pixelSize: 24; text: 'Item ' + (index + 1) }\n"
               "    }\n"
               "  }\n"
               "}\n")
        .arg(server)
        .arg(count)
        .toUtf8();
}

} // namespace
} // namespace orvane::bench

int main(int argc, char* argv[])
{
    const bool picture = argc == 3 && std::strcmp(argv[1], "picture") == 0;
    const bool grid = argc == 4 && std::strcmp(argv[1], "grid") == 0;
    if (!picture && !grid) {
        std::fprintf(stderr, "usage: bare_window picture <address> | bare_window grid <server> <count>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(picture ? orvane::bench::pictureWindow(QString::fromUtf8(argv[2]))
                            : orvane::bench::gridWindow(QString::fromUtf8(argv[2]), std::atoi(argv[3])));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
