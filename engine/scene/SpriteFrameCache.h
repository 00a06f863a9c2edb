#pragma once
// The named sprite frames of the game, filled from sprite sheets.
//
// A sheet is a property list: "frames" maps frame names to frame dictionaries,
// an optional "metadata" gives "format" (0 to 3; 0 without metadata) and
// "textureFileName". Field rules per format (pixels; brace notation):
//   0: floats "x", "y", "width", "height", "offsetX", "offsetY"; integers
//      "originalWidth", "originalHeight"; never rotated
//   1: "frame", "offset", "sourceSize"; never rotated
//   2: as 1, plus bool "rotated"
//   3: origin of "textureRect" with size "spriteSize", bool "textureRotated",
//      "spriteOffset", "spriteSourceSize"
// Untrimmed sizes are taken as their absolute values. The texture is named
// relative to the sheet's folder (default: the sheet's name with ".png") and is
// loaded only when a frame's texture is first asked for. Game thread only.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;

// What a sheet says, before any frame is made (also the fuzz target's view).
struct SheetFrameInfo {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct SheetInfo {
    bool valid = false; // false: unsupported format or no "frames"
    int format = 0;
    std::string textureFileName;        // as written in the metadata, "" when absent
    std::vector<SheetFrameInfo> frames; // in key order
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Registers every frame of the sheet (a frame name already present is
    // replaced) and marks the sheet loaded; a loaded sheet is not read again.
    // A missing or malformed sheet registers nothing, with one log line.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given (a full path or a name to look up).
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The same for a sheet read already from `plistPath` (a full path, FileUtils::readValueMap):
    // the reading can happen in an earlier frame than the registering.
    void addSpriteFramesWithDictionary(const ValueMap& sheet, const std::string& plistPath);
    bool isSheetLoaded(const std::string& plist) const;

    SpriteFrame* getSpriteFrameByName(const std::string& name) const; // null when unknown
    // Replaces a frame of that name; the frame is retained. The name also becomes
    // the frame's own name when it has none yet.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Removes the sheet's frame names whoever added them, and clears its mark.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames nothing but the cache holds, then the textures they leave unused;
    // a sheet that loses frames is no longer marked loaded.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames(); // and every loaded mark
    size_t getSpriteFrameCount() const { return _frames.size(); }

    // The sheet reader; `what` names the source in log lines.
    static SheetInfo readSheet(const ValueMap& sheet, const std::string& what);

private:
    SpriteFrameCache();
    void addSheet(const std::string& plistPath, const ValueMap& sheet, const std::string& texturePath);
    void forgetSheetOf(const std::string& name);
    static std::string defaultTexturePath(const std::string& plistPath, const std::string& textureFileName);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::set<std::string> _loadedSheets; // full paths
    // The sheet each name was registered from: a purge that drops some of a sheet's
    // frames clears its mark, so registering the sheet again brings them back.
    std::unordered_map<std::string, std::string> _sheetOfName;
};

} // namespace engine
