/*
 * Builds the value with a random id that its copies share.
 */
#include "pages/AlbumPageArgsStandIn.h"

namespace orvane {

AlbumPageArgsStandIn::AlbumPageArgsStandIn(std::optional<ORVXAlbumModel> media)
    : id(QUuid::createUuid())
    , media(std::move(media))
{}

} // namespace orvane
