// Sprite-sheet descriptions from bytes: the property-list reader, then the
// sheet reader and the frames it would make. Nothing may crash or produce
// non-finite geometry.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    engine::ValueMap sheet = engine::FileUtils::getInstance()->parseValueMap(data, size);
    engine::SheetInfo info = engine::SpriteFrameCache::readSheet(sheet, "fuzz");
    // A refused sheet comes back with no frames, so the loop has nothing to do.
    for (const engine::SheetFrameInfo& f : info.frames) {
        engine::SpriteFrame* frame =
            engine::SpriteFrame::create("fuzz.png", f.rect, f.rotated, f.offset, f.originalSize);
        if (!frame) continue;
        const engine::Rect& r = frame->getRectInPixels();
        const engine::Size& o = frame->getOriginalSizeInPixels();
        // One test on the sum covers all six values: a NaN or an infinity in any of them carries
        // through, and opposite infinities give NaN rather than cancel. Sizes are then checked for
        // sign one by one.
        if (!std::isfinite(r.origin.x + r.origin.y + r.size.width + r.size.height + o.width + o.height) ||
            r.size.width < 0 || r.size.height < 0 || o.width < 0 || o.height < 0)
            __builtin_trap();
    }
    // Drained on each run, so autoreleased objects do not pile up over many inputs.
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
