/*
 * Asks the loaded libvlc itself for its version, so no player instance is needed.
 */
#include "engine/ORVXVLCPlayerViewModelHelper.h"

#include <vlc/vlc.h>

namespace orvane {

QString ORVXVLCPlayerViewModelHelper::buildInVersion()
{
    const char* version = libvlc_get_version();
    return version ? QString::asprintf("%s", version) : QString();
}

} // namespace orvane
