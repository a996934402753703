#pragma once

#include "model/ORVXMediaModel.h"
#include "shell/MediaItem.h"

#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QUuid>
#include <QVariantList>

#include <cstddef>
#include <functional>

namespace orvane {

// The route value of the season page: the season item and the episodes the detail page had
// already loaded for it. Each value built gets a fresh id, so opening the same season twice
// pushes two entries, while a copy equals the value it was copied from.
class SeasonPageArgs
{
    Q_GADGET
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(orvane::MediaItem media READ mediaItem CONSTANT)
    Q_PROPERTY(QVariantList episodes READ episodeItems CONSTANT)

public:
    SeasonPageArgs() = default;
    SeasonPageArgs(ORVXMediaModel media, QList<ORVXMediaModel> episodes);

    const QUuid& id() const { return id_; }
    const ORVXMediaModel& media() const { return media_; }
    const QList<ORVXMediaModel>& episodes() const { return episodes_; }

    MediaItem mediaItem() const { return MediaItem(media_); }
    QVariantList episodeItems() const;

    // The records are copies owned by the value; the id alone tells two values apart.
    friend bool operator==(const SeasonPageArgs& a, const SeasonPageArgs& b) { return a.id_ == b.id_; }

private:
    QUuid id_;
    ORVXMediaModel media_;
    QList<ORVXMediaModel> episodes_;
};

size_t qHash(const SeasonPageArgs& args, size_t seed = 0) noexcept;

} // namespace orvane

Q_DECLARE_METATYPE(orvane::SeasonPageArgs)

template <>
struct std::hash<orvane::SeasonPageArgs>
{
    std::size_t operator()(const orvane::SeasonPageArgs& args) const noexcept { return orvane::qHash(args); }
};
