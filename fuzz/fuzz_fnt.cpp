// The .fnt reader on arbitrary bytes, then a layout in whatever font came out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    auto* font =
        engine::BitmapFont::createWithData(reinterpret_cast<const char*>(data), size, "fuzz.fnt", "f");
    if (font) {
        font->retain();
        std::u32string text;
        // Layout text is capped at 64 bytes of the input, which keeps each run short whatever the
        // input's size.
        engine::BitmapFont::decodeUtf8(
            std::string(reinterpret_cast<const char*>(data), size > 64 ? 64 : size), text);
        // The fixed tail gives the layout a newline, a non-ASCII letter and a trailing space to
        // handle even when the input decodes to nothing.
        text += U"AV av\n\u00E9 ";
        engine::TextLayout layout;
        font->layout(text, 30.0f, engine::TextHAlignment::Center, layout);
        font->layout(text, 0.0f, engine::TextHAlignment::Right, layout);
        font->release();
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
