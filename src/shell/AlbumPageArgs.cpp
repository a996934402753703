#include "shell/AlbumPageArgs.h"

#include <QHashFunctions>

#include <tuple>

namespace orvane {

namespace {

// Library records carry no identity of their own here: they are values, so two of them are
// the same library when every field agrees.
auto albumFields(const ORVXAlbumModel& album)
{
    return std::tie(album.id, album.url, album.title, album.type, album.backdrop);
}

size_t albumHash(const ORVXAlbumModel& album, size_t seed)
{
    const auto text = [](const std::optional<QString>& field) { return field.value_or(QString()); };
    return qHashMulti(seed, album.id.has_value(), text(album.id), album.url.has_value(), text(album.url),
                      album.title.has_value(), text(album.title), album.type.has_value(), text(album.type),
                      album.backdrop.has_value(), text(album.backdrop));
}

} // namespace

AlbumPageArgs::AlbumPageArgs(std::optional<ORVXAlbumModel> media, std::optional<ORVXActorModel> actor)
    : id_(QUuid::createUuid())
    , media_(std::move(media))
    , actor_(std::move(actor))
{}

bool operator==(const AlbumPageArgs& a, const AlbumPageArgs& b)
{
    if (a.id_ != b.id_ || a.media_.has_value() != b.media_.has_value() || a.actor_ != b.actor_)
        return false;
    return !a.media_ || albumFields(*a.media_) == albumFields(*b.media_);
}

// The id first, then for the library and then the person a 0 when absent, else a 1 and
// the record's own hash.
size_t qHash(const AlbumPageArgs& args, size_t seed)
{
    size_t hash = qHash(args.id(), seed);
    hash = qHashMulti(hash, args.media().has_value());
    if (args.media())
        hash = albumHash(*args.media(), hash);
    hash = qHashMulti(hash, args.actor().has_value());
    if (args.actor())
        hash = qHashMulti(hash, args.actor()->hash());
    return hash;
}

} // namespace orvane

#include "moc_AlbumPageArgs.cpp"
