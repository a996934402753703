/*
 * Holds the one process-wide registry pointer that shared() reads and installShared() replaces.
 */
#include "engine/ExternalScreenRegistry.h"

#include <QPointer>

namespace orvane {

namespace {

QPointer<ExternalScreenRegistry>& installed()
{
    // QPointer turns null when its object is destroyed, so shared() never returns a dangling
    // pointer.
    static QPointer<ExternalScreenRegistry> registry;
    return registry;
}

} // namespace

ExternalScreenRegistry* ExternalScreenRegistry::shared()
{
    return installed().data();
}

void ExternalScreenRegistry::installShared(ExternalScreenRegistry* registry)
{
    installed() = registry;
}

} // namespace orvane

#include "moc_ExternalScreenRegistry.cpp"
