/*
 * Keeps the installed handler in one function-local weak pointer, so whoever installs it must also
 * keep it alive.
 */
#include "shell/DriveLinkHandler.h"

namespace orvane {

namespace {

std::weak_ptr<DriveLinkHandler>& installed()
{
    static std::weak_ptr<DriveLinkHandler> handler;
    return handler;
}

} // namespace

std::shared_ptr<DriveLinkHandler> DriveLinkHandler::shared()
{
    return installed().lock();
}

void DriveLinkHandler::installShared(std::weak_ptr<DriveLinkHandler> handler)
{
    installed() = std::move(handler);
}

} // namespace orvane
