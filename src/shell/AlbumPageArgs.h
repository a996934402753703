#pragma once

#include "model/ORVXActorModel.h"
#include "model/ORVXAlbumModel.h"

#include <QMetaType>
#include <QUuid>

#include <cstddef>
#include <optional>

namespace orvane {

// The route value of the album page: the library (or collection) or the person whose items
// the page lists. Every value built is a new page, so two values for the same library never
// compare equal, while a copy equals the value it was copied from.
class AlbumPageArgs
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)

public:
    AlbumPageArgs(std::optional<ORVXAlbumModel> media = std::nullopt,
                  std::optional<ORVXActorModel> actor = std::nullopt);

    const QUuid& id() const { return id_; }
    const std::optional<ORVXAlbumModel>& media() const { return media_; }
    const std::optional<ORVXActorModel>& actor() const { return actor_; }

    friend bool operator==(const AlbumPageArgs& a, const AlbumPageArgs& b);

private:
    QUuid id_;
    std::optional<ORVXAlbumModel> media_;
    std::optional<ORVXActorModel> actor_;
};

size_t qHash(const AlbumPageArgs& args, size_t seed = 0);

} // namespace orvane

Q_DECLARE_METATYPE(orvane::AlbumPageArgs)
