/*
 * Puts the frames of a sheet into the engine's frame cache, either by handing the file to the
 * engine's loader or by reading it here. On the second path the file is found, parsed and matched
 * to a texture path, and its frames are then registered under their names. Frames made here carry
 * the texture's path, and the texture is asked for in the background once they are registered. A
 * sheet that fails at one of these steps leaves the cache as it was.
 */
#include "core/ui/SpriteFrameCacheHelper.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// A sheet names its texture beside itself; a name that is absolute or climbs out of the
// sheet's folder is not followed.
bool isNameBesideSheet(const std::string& name) {
    // A backslash is refused at once because the loop below splits at '/' alone and would take
    // "..\a.png" for one harmless part.
    if (name.empty() || engine::FileUtils::isAbsolutePath(name) || name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const size_t end = slash == std::string::npos ? name.size() : slash;
        // A part counts as climbing when it is exactly two dots: "a/../b.png" is refused at its
        // second part, while "a..b.png" passes.
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::string withPngExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "ui.v2/form" becomes "ui.v2/form.png",
    // while "ui/form.plist" becomes "ui/form.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

} // namespace

std::string SpriteFrameCacheHelper::texturePathForSheet(const engine::ValueMap& sheet,
                                                        const std::string& sheetPath) {
    const engine::Value& metadata = engine::valueForKey(sheet, "metadata");
    // The type is checked before the map is opened; a sheet without metadata gives an empty name
    // and falls through to the sheet's own name.
    const std::string name = metadata.getType() == engine::Value::Type::Map
                                 ? engine::valueForKey(metadata.asValueMap(), "textureFileName").asString()
                                 : std::string();
    if (!name.empty()) {
        if (isNameBesideSheet(name)) return engine::FileUtils::resolveRelative(name, sheetPath);
        engine::log(
            "SpriteFrameCacheHelper: %s names the texture \"%s\" outside its folder; using its own name",
            sheetPath.c_str(), name.c_str());
    }
    const std::string texture = withPngExtension(sheetPath);
    engine::logDebug("SpriteFrameCacheHelper: trying texture %s", texture.c_str());
    return texture;
}

void SpriteFrameCacheHelper::addSpriteFramesWithFile(const std::string& sheet, bool useEngineLoader) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (useEngineLoader) {
        frames->addSpriteFramesWithFile(sheet);
        return;
    }
    const std::string path =
        sheet.empty() ? std::string() : engine::FileUtils::getInstance()->fullPathFor(sheet);
    if (path.empty()) {
        engine::log("SpriteFrameCacheHelper: can not find \"%s\"", sheet.c_str());
        return;
    }
    // The engine's loader may have taken this sheet already; its frames are then in place and the
    // file need not be parsed again.
    if (frames->isSheetLoaded(path)) return;
    const engine::ValueMap dictionary = engine::FileUtils::getInstance()->readValueMap(path);
    if (dictionary.empty()) {
        engine::log("SpriteFrameCacheHelper: %s holds no sheet", path.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texturePathForSheet(dictionary, path));
}

void SpriteFrameCacheHelper::addSpriteFramesWithDictionary(const engine::ValueMap& sheet,
                                                           const std::string& textureFile) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    const engine::SheetInfo info = engine::SpriteFrameCache::readSheet(sheet, textureFile);
    if (!info.valid) return; // the reader logged the unsupported format or the missing frames
    for (const engine::SheetFrameInfo& f : info.frames) {
        // Without this test a second sheet could replace a frame that screens already look up by
        // this name.
        if (cache->getSpriteFrameByName(f.name)) continue;
        // This is a warning and no more: the frame is still registered below, with the size it
        // came with.
        if (info.format == 0 && (f.originalSize.width == 0.0f || f.originalSize.height == 0.0f))
            engine::log("SpriteFrameCacheHelper: frame %s of %s has no untrimmed size; its anchor point will "
                        "not work as expected",
                        f.name.c_str(), textureFile.c_str());
        engine::SpriteFrame* frame =
            engine::SpriteFrame::create(textureFile, f.rect, f.rotated, f.offset, f.originalSize);
        if (frame) cache->addSpriteFrame(frame, f.name);
    }
    // Loaded on first use, but decoded ahead in the background so that use finds it ready.
    engine::Director::getInstance()->getTextureCache()->prefetchImage(textureFile);
}
