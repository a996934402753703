#pragma once

namespace orvane {

// Keeps the scene graph's texture atlas (where Qt Quick packs small pictures so that they draw
// in one batch) 1,024 lines high unless QSG_ATLAS_HEIGHT says otherwise; called once at start,
// before the application object.
//
// Qt sizes the atlas to the next powers of two above the window's size, so a 1,080-line window
// gets a 2,048 × 2,048 atlas: 16 MiB, all of it resident under a software rasteriser (Mesa's
// llvmpipe keeps textures in main memory and clears them when made), of which the home page
// fills less than half. A 2,048 × 1,024 atlas holds the same pictures at rest: which pictures
// may go into it follows its longer side, so every card poster that went in still does, and
// one that finds the atlas full gets a texture of its own, as larger pictures already do.
void limitTextureAtlasHeight();

} // namespace orvane
