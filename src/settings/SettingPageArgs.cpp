/*
 * Builds a settings route from its path and hashes it over the same two fields that equality
 * compares.
 */
#include "settings/SettingPageArgs.h"

#include <QHashFunctions>

namespace orvane {

SettingPageArgs::SettingPageArgs(QString path)
    : path(std::move(path))
{}

size_t qHash(const SettingPageArgs& args, size_t seed)
{
    return qHashMulti(seed, args.id, args.path);
}

} // namespace orvane

#include "moc_SettingPageArgs.cpp"
