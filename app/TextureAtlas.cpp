/*
 * Puts a default atlas height in the environment; a variable already set, even to nothing, stays.
 */
#include "TextureAtlas.h"

#include <QtGlobal>

namespace orvane {

void limitTextureAtlasHeight()
{
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", "1024");
}

} // namespace orvane
