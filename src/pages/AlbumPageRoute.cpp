/*
 * Ties the AlbumPageArgs metatype to a builder that passes the routed value on unchanged to
 * AlbumPage.qml under the name "args".
 */
#include "pages/AlbumPageRoute.h"

#include "shell/AlbumPageArgs.h"
#include "shell/RouteDestinations.h"

namespace orvane {

void registerAlbumPage(RouteDestinations& routes)
{
    routes.add(QMetaType::fromType<AlbumPageArgs>(), [](const QVariant& value) {
        return RoutePage{QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/AlbumPage.qml")),
                         {{QStringLiteral("args"), value}},
                         true};
    });
}

} // namespace orvane
