#include "pages/DetailPages.h"

#include "model/ORVXMediaModel.h"
#include "shell/MediaItem.h"
#include "shell/RouteDestinations.h"
#include "shell/SeasonPageArgs.h"

namespace orvane {

void registerDetailPages(RouteDestinations& routes)
{
    const QUrl mediaPage(QStringLiteral("qrc:/qt/qml/Orvane/Pages/MediaPage.qml"));
    // Opened from every card: made ahead, so Enter shows it at once. It waits with an empty
    // item, which a route replaces.
    routes.keepReady(RoutePage{mediaPage, {{QStringLiteral("item"), QVariant::fromValue(MediaItem())}}});
    routes.add(QMetaType::fromType<MediaItem>(), [mediaPage](const QVariant& value) {
        return RoutePage{mediaPage, {{QStringLiteral("item"), value}}, true};
    });
    routes.add(QMetaType::fromType<ORVXMediaModel>(), [mediaPage](const QVariant& value) {
        const MediaItem item(value.value<ORVXMediaModel>());
        return RoutePage{mediaPage, {{QStringLiteral("item"), QVariant::fromValue(item)}}, true};
    });
    routes.add(QMetaType::fromType<SeasonPageArgs>(), [](const QVariant& value) {
        return RoutePage{QUrl(QStringLiteral("qrc:/qt/qml/Orvane/Pages/SeasonPage.qml")),
                         {{QStringLiteral("args"), value}},
                         true};
    });
}

} // namespace orvane
