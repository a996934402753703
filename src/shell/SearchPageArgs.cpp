/*
 * Gives each search route value a random id and hashes by it alone, as equality does.
 */
#include "shell/SearchPageArgs.h"

#include <QHashFunctions>

namespace orvane {

SearchPageArgs::SearchPageArgs()
    : id_(QUuid::createUuid())
{}

size_t qHash(const SearchPageArgs& args, size_t seed) noexcept
{
    return qHash(args.id(), seed);
}

} // namespace orvane

#include "moc_SearchPageArgs.cpp"
