#pragma once
// Registers the frames of a sprite sheet (a ".plist" description and its texture) in the
// engine's frame cache, in one of two ways:
// - through the engine's loader, which marks the sheet loaded and takes a texture already in
//   the texture cache (the scene manager loads those ahead in the background);
// - through our own reader, which registers every frame by the texture's file name, so the
//   texture loads only when a frame is first drawn, and leaves the sheet unmarked: after the
//   caches are purged at a scene switch, the next call registers the frames again.
// Sheet formats 0 to 3 (see engine/scene/SpriteFrameCache.h for their fields). Nothing here
// fails loudly: missing sheets and unsupported formats are logged, frames already present
// are kept. Game thread only.
#include <string>

#include "engine/base/Value.h"

class SpriteFrameCacheHelper {
public:
    // `sheet` is the file name with its extension ("form.plist").
    static void addSpriteFramesWithFile(const std::string& sheet, bool useEngineLoader);
    // The frames of an already parsed sheet; a frame name already in the cache is skipped (the
    // first registration of a name wins). `textureFile` is what the frames load on first use.
    static void addSpriteFramesWithDictionary(const engine::ValueMap& sheet, const std::string& textureFile);

    // The texture our reader gives the frames of a sheet at `sheetPath`: the metadata's
    // "textureFileName" beside the sheet, or the sheet's path with ".png" for its extension.
    static std::string texturePathForSheet(const engine::ValueMap& sheet, const std::string& sheetPath);

    SpriteFrameCacheHelper() = delete;
};
