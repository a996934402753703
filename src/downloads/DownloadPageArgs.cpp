/*
 * Gives each newly built value its own UUID and hashes by it, in agreement with operator==.
 */
#include "downloads/DownloadPageArgs.h"

#include <QHashFunctions>

namespace orvane {

DownloadPageArgs::DownloadPageArgs()
    : id_(QUuid::createUuid())
{}

size_t qHash(const DownloadPageArgs& args, size_t seed) noexcept
{
    return qHash(args.id(), seed);
}

} // namespace orvane

#include "moc_DownloadPageArgs.cpp"
