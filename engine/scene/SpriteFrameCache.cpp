/*
 * Turns sprite sheets into named, reference-counted frames and remembers which sheet each name
 * came from. The loaders settle on a sheet path and a texture path, then meet in addSheet, which
 * parses with readSheet, registers the frames and marks the sheet. The frames, the loaded marks
 * and the sheet of each name have to change together: a mark makes a later load of that sheet
 * return early, so the purge clears it when it drops a frame. Textures are not loaded here, at
 * most requested ahead.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace {

Size absolute(const Size& s) {
    return Size(std::fabs(s.width), std::fabs(s.height));
}

float number(const ValueMap& map, const char* key) {
    return valueForKey(map, key).asFloat();
}

// A sheet names its texture beside itself; a name that climbs out of the
// sheet's folder or is absolute is not followed.
bool isPlainRelativeName(const std::string& name) {
    if (name.empty() || FileUtils::isAbsolutePath(name) || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    // Each piece between separators is compared whole, so "a/../b" is refused while "a..b" passes.
    // The last piece sets `end` to the size and `start` one past it, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

SpriteFrameCache::SpriteFrameCache() {
    // The hooks capture `this`, which holds because the one instance is a function-local static
    // that lives until program exit.
    Director::getInstance()->addCacheHooks(
        "spriteFrames", [this] { removeUnusedSpriteFrames(); }, [this] { removeAllSpriteFrames(); });
}

SheetInfo SpriteFrameCache::readSheet(const ValueMap& sheet, const std::string& what) {
    SheetInfo info;
    const Value& frames = valueForKey(sheet, "frames");
    if (frames.getType() != Value::Type::Map) {
        log("SpriteFrameCache: %s has no \"frames\"", what.c_str());
        return info;
    }
    const Value& metadata = valueForKey(sheet, "metadata");
    if (metadata.getType() == Value::Type::Map) {
        info.format = valueForKey(metadata.asValueMap(), "format").asInt();
        info.textureFileName = valueForKey(metadata.asValueMap(), "textureFileName").asString();
    }
    if (info.format < 0 || info.format > 3) {
        log("SpriteFrameCache: %s has the unsupported format %d", what.c_str(), info.format);
        return info;
    }
    info.valid = true;

    int skipped = 0;
    info.frames.reserve(frames.asValueMap().size());
    for (const auto& entry : frames.asValueMap()) {
        if (entry.second.getType() != Value::Type::Map) {
            ++skipped;
            continue;
        }
        const ValueMap& f = entry.second.asValueMap();
        SheetFrameInfo frame;
        frame.name = entry.first;
        switch (info.format) {
        case 0:
            frame.rect = Rect(number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height"));
            frame.offset = Vec2(number(f, "offsetX"), number(f, "offsetY"));
            frame.originalSize = Size(static_cast<float>(valueForKey(f, "originalWidth").asInt()),
                                      static_cast<float>(valueForKey(f, "originalHeight").asInt()));
            break;
        case 1:
        case 2:
            frame.rect = rectFromString(valueForKey(f, "frame").asString());
            frame.rotated = info.format == 2 && valueForKey(f, "rotated").asBool();
            frame.offset = pointFromString(valueForKey(f, "offset").asString());
            frame.originalSize = sizeFromString(valueForKey(f, "sourceSize").asString());
            break;
        default:
            // The size inside "textureRect" is dropped in favour of "spriteSize":
            // {{10,20},{30,40}} with {28,36} gives a 28 by 36 rect at 10,20. Formats outside 0 to
            // 3 were refused above, so this branch means 3.
            frame.rect = Rect(rectFromString(valueForKey(f, "textureRect").asString()).origin,
                              sizeFromString(valueForKey(f, "spriteSize").asString()));
            frame.rotated = valueForKey(f, "textureRotated").asBool();
            frame.offset = pointFromString(valueForKey(f, "spriteOffset").asString());
            frame.originalSize = sizeFromString(valueForKey(f, "spriteSourceSize").asString());
            break;
        }
        frame.originalSize = absolute(frame.originalSize);
        info.frames.push_back(std::move(frame));
    }
    if (skipped > 0)
        log("SpriteFrameCache: %s: %d frame entries are not dictionaries", what.c_str(), skipped);
    return info;
}

std::string SpriteFrameCache::defaultTexturePath(const std::string& plistPath,
                                                 const std::string& textureFileName) {
    if (!textureFileName.empty()) {
        if (isPlainRelativeName(textureFileName))
            return FileUtils::resolveRelative(textureFileName, plistPath);
        log("SpriteFrameCache: %s names the texture \"%s\" outside its folder; using its own name",
            plistPath.c_str(), textureFileName.c_str());
    }
    // A dot counts as the start of an extension when it follows the last slash: "ui/form.plist"
    // gives "ui/form.png", while in "a/b.c/sheet" the dot at 3 lies before the slash at 5, so
    // ".png" is appended to the whole path.
    const size_t slash = plistPath.find_last_of('/');
    const size_t dot = plistPath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string path = FileUtils::getInstance()->fullPathFor(plist);
    if (path.empty()) {
        log("SpriteFrameCache: can not find \"%s\"", plist.c_str());
        return;
    }
    if (_loadedSheets.count(path)) return;
    // An empty result: the reader logged what was wrong.
    addSpriteFramesWithDictionary(FileUtils::getInstance()->readValueMap(path), path);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, const std::string& plistPath) {
    // An empty sheet returns unmarked, so a failed read can be tried again later. The mark is
    // tested here too, since callers may come with a dictionary directly.
    if (_loadedSheets.count(plistPath) || sheet.empty()) return;
    const std::string textureFileName =
        valueForKey(valueForKey(sheet, "metadata").asValueMap(), "textureFileName").asString();
    addSheet(plistPath, sheet, defaultTexturePath(plistPath, textureFileName));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string path = FileUtils::getInstance()->fullPathFor(plist);
    if (path.empty()) {
        log("SpriteFrameCache: can not find \"%s\"", plist.c_str());
        return;
    }
    if (_loadedSheets.count(path)) return;
    ValueMap sheet = FileUtils::getInstance()->readValueMap(path);
    if (sheet.empty()) return;
    std::string texturePath = FileUtils::getInstance()->fullPathFor(textureFile);
    addSheet(path, sheet, texturePath.empty() ? textureFile : texturePath);
}

void SpriteFrameCache::addSheet(const std::string& plistPath, const ValueMap& sheet,
                                const std::string& texturePath) {
    SheetInfo info = readSheet(sheet, plistPath);
    if (!info.valid) return;
    // A texture loaded ahead (in the background) is taken at once; otherwise
    // nothing is loaded until a frame is first drawn.
    TextureCache* textures = Director::getInstance()->getTextureCache();
    Texture* cached = textures->getTextureForKey(texturePath);
    // What is registered this way is what a scene's own objects show first (a vehicle, an
    // avatar): decoded ahead before the sheets merely listed.
    if (!cached) textures->prefetchImage(texturePath, TextureCache::PrefetchOrder::First);
    for (const SheetFrameInfo& f : info.frames) {
        SpriteFrame* frame = SpriteFrame::create(texturePath, f.rect, f.rotated, f.offset, f.originalSize);
        // A frame that can't be made is left out; the rest of the sheet is still registered and
        // marked.
        if (!frame) continue;
        if (cached) frame->attachTexture(cached);
        addSpriteFrame(frame, f.name);
        // Must come after addSpriteFrame, which erases the name's sheet entry. In the other order
        // the purge could not find the sheet to unmark, and loading it again would not bring the
        // frame back.
        _sheetOfName[f.name] = plistPath;
    }
    _loadedSheets.insert(plistPath);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    if (_loadedSheets.count(plist)) return true;
    const std::string path = FileUtils::getInstance()->fullPathFor(plist);
    return !path.empty() && _loadedSheets.count(path) > 0;
}

// The pointer is borrowed: a caller that keeps it past a removal or purge must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        log("SpriteFrameCache: no frame to add as \"%s\"", name.c_str());
        return;
    }
    // A frame added under a second name keeps its first; both entries then hold a reference, which
    // removeUnusedSpriteFrames counts.
    if (frame->getName().empty()) frame->setName(name);
    _frames[name] = frame;
    _sheetOfName.erase(name); // no longer the sheet's frame
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    // Holds the frame until return, so it is released after both maps are updated and a `name`
    // that belongs to the frame itself can still be read by the second erase.
    RefPtr<SpriteFrame> keep = std::move(it->second);
    _frames.erase(it);
    _sheetOfName.erase(name); // asked for by name: the sheet stays marked
}

void SpriteFrameCache::forgetSheetOf(const std::string& name) {
    auto it = _sheetOfName.find(name);
    if (it == _sheetOfName.end()) return;
    // The mark goes first because `it->second` is its key and dies with the entry. The sheet's
    // other names keep their entries.
    _loadedSheets.erase(it->second);
    _sheetOfName.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string path = FileUtils::getInstance()->fullPathFor(plist);
    if (path.empty()) {
        log("SpriteFrameCache: can not find \"%s\"", plist.c_str());
        // Without the file the sheet's names are unknown, so its frames stay and just a mark under
        // the given string goes.
        _loadedSheets.erase(plist);
        return;
    }
    ValueMap sheet = FileUtils::getInstance()->readValueMap(path);
    // Frames are moved here so that their release waits for the return, after the maps and the
    // mark are up to date.
    std::vector<RefPtr<SpriteFrame>> dropped;
    for (const auto& entry : valueForKey(sheet, "frames").asValueMap()) {
        auto it = _frames.find(entry.first);
        if (it == _frames.end()) continue;
        dropped.push_back(std::move(it->second));
        _frames.erase(it);
        _sheetOfName.erase(entry.first);
    }
    _loadedSheets.erase(path);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame listed under several names is held once per name.
    std::unordered_map<SpriteFrame*, unsigned> listed;
    for (const auto& entry : _frames)
        ++listed[entry.second.get()];

    std::vector<RefPtr<Texture>> textures; // each once, held here until checked
    for (auto it = _frames.begin(); it != _frames.end();) {
        SpriteFrame* frame = it->second.get();
        // Equal counts mean that the cache holds every reference. A frame under two names with
        // count 2 goes; with count 3 someone else uses it and both names stay.
        if (frame->getReferenceCount() == listed[frame]) {
            // Asking getTexture of a frame that has not loaded its texture would start a load in
            // the middle of a purge, hence the test first.
            if (Texture* t = frame->isTextureLoaded() ? frame->getTexture() : nullptr) {
                bool seen = false;
                for (const auto& held : textures)
                    seen = seen || held.get() == t;
                if (!seen) textures.emplace_back(t);
            }
            listed[frame] = 0; // its other names go too
            forgetSheetOf(it->first);
            it = _frames.erase(it);
        } else if (listed[frame] == 0) {
            // Erasing the first name lowered the reference count, so a second name fails the
            // equality (1 against 0) and is recognised by the zero instead.
            forgetSheetOf(it->first);
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    // Only the textures these frames leave unused go; others that nothing holds
    // (loaded ahead for the next scene) stay for their own purge.
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const RefPtr<Texture>& texture : textures) {
        Texture* t = texture.get();
        // The count of 2 is this vector's reference plus the cache's, which is why each texture is
        // listed once above; the lookup confirms that the cache is the other holder. A remaining
        // frame that holds the texture makes it 3, and it stays.
        if (t->getReferenceCount() == 2 && cache->getTextureForKey(t->getKey()) == t) cache->removeTexture(t);
    }
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // Frames are released when `old` goes at return, with all three containers already empty. The
    // clear is needed because a moved-from map is left in an unspecified state.
    auto old = std::move(_frames);
    _frames.clear();
    _loadedSheets.clear();
    _sheetOfName.clear();
}

} // namespace engine
