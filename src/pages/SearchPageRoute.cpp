/*
 * Registers the page under the meta type of SearchPageArgs; the handler ignores the value it gets,
 * so each one opens alike.
 */
#include "pages/SearchPageRoute.h"

#include "shell/RouteDestinations.h"
#include "shell/SearchPageArgs.h"

namespace orvane {

void registerSearchPageRoute(RouteDestinations& routes)
{
    routes.add(QMetaType::fromType<SearchPageArgs>(), [](const QVariant&) {
        return RoutePage{QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/SearchPage.qml")), {}, true};
    });
}

} // namespace orvane
