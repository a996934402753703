#include "pages/DetailPages.h"

#include "model/ORVXMediaModel.h"
#include "shell/MediaItem.h"
#include "shell/RouteDestinations.h"
#include "shell/SeasonPageArgs.h"

namespace orvane {

namespace {

MediaItem waitingItem()
{
    ORVXMediaModel item;
    item.genres = QStringList{QString()};
    item.image = std::make_shared<ORVXImageModel>();
    item.image->backdrops = QStringList{QStringLiteral("waiting")};
    item.actors = QList<ORVXActorModel>{ORVXActorModel{}};
    return MediaItem(item);
}

} // namespace

void registerDetailPages(RouteDestinations& routes)
{
    const QUrl mediaPage(QStringLiteral("qrc:/qt/qml/Orvane/Pages/MediaPage.qml"));
    // Opened from every card: made ahead, so Enter shows it at once. It waits with a stand-in
    // item that has one of each of the header's and cast row's cards, so their types are made
    // before the first Enter too; it has no address to fetch, and a route replaces it.
    routes.keepReady(RoutePage{mediaPage, {{QStringLiteral("item"), QVariant::fromValue(waitingItem())}}});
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
