// Image bytes from outside (player photos, downloaded art): decoding must never crash.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    engine::Image image;
    if (image.initWithData(data, size)) {
        // Touch every byte so a short buffer shows up under the sanitizer.
        const uint8_t* p = image.getData();
        unsigned sum = 0;
        for (size_t i = 0; i < image.getDataLen(); ++i)
            sum += p[i];
        if (image.getDataLen() != static_cast<size_t>(image.getWidth()) * image.getHeight() * 4)
            __builtin_trap();
        (void)sum;
    }
    return 0;
}
