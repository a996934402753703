#pragma once

#include "model/ORVXAlbumModel.h"

#include <QMetaType>
#include <QUuid>

#include <optional>

namespace orvane {

// Stands in for the album page's route value until it lands beside RouteArg: a fresh id for
// every value and the library to show. Two values built separately are never equal.
struct AlbumPageArgsStandIn
{
    AlbumPageArgsStandIn() = default;
    explicit AlbumPageArgsStandIn(std::optional<ORVXAlbumModel> media);

    QUuid id;
    std::optional<ORVXAlbumModel> media;

    friend bool operator==(const AlbumPageArgsStandIn& a, const AlbumPageArgsStandIn& b)
    {
        return a.id == b.id;
    }
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::AlbumPageArgsStandIn)
