#include "player/PlayerPageArgs.h"

#include <bit>

namespace orvane {

PlayerPageArgs::PlayerPageArgs(QString videoURL, Source source, std::optional<double> startPosition,
                               PlayLaunchOptions options)
    : id_(QUuid::createUuid())
    , videoURL_(std::move(videoURL))
    , source_(std::move(source))
    , startPosition_(startPosition)
    , options_(std::move(options))
{}

size_t qHash(const PlayerPageArgs& args, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, args.id());
    seed = combine(seed, args.videoURL());
    // A present value is marked so that "absent" and a value hashing to 0 stay apart.
    if (const auto& source = args.source()) {
        seed = combine(seed, 1);
        seed = combine(seed, source.get());
    } else {
        seed = combine(seed, 0);
    }
    if (const std::optional<double> start = args.startPosition()) {
        // -0 equals +0, so both must hash alike.
        const double folded = *start == 0 ? 0.0 : *start;
        seed = combine(seed, 1);
        seed = combine(seed, std::bit_cast<quint64>(folded));
    } else {
        seed = combine(seed, 0);
    }
    return seed;
}

} // namespace orvane
