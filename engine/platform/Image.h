#pragma once
// Decoded pictures: PNG or JPEG bytes turned into RGBA8888 pixels, straight
// (not premultiplied) alpha, rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Pixels decoded off the game thread; plain data, no reference counts, so a
// loader thread may make and hand it over freely.
struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes
    bool empty() const { return rgba.empty(); }
};

class Image : public Ref {
public:
    // Larger pictures are refused before decoding: no sheet of ours needs more,
    // and a forged header must not make the decoder allocate gigabytes.
    static constexpr int kMaxSide = 4096;

    Image() = default;

    static Image* create(); // autoreleased, empty

    // A name is looked up through the search paths; an absolute path is used as it is.
    bool initWithFile(const std::string& path);
    // PNG or JPEG bytes; anything else, truncated or oversized is refused with one log line.
    bool initWithData(const uint8_t* bytes, size_t size);
    // Copies width * height * 4 bytes of RGBA.
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    bool initWithPixels(DecodedPixels pixels);

    int getWidth() const { return _pixels.width; }
    int getHeight() const { return _pixels.height; }
    const uint8_t* getData() const { return _pixels.rgba.empty() ? nullptr : _pixels.rgba.data(); }
    size_t getDataLen() const { return _pixels.rgba.size(); }
    const DecodedPixels& getPixels() const { return _pixels; }
    DecodedPixels takePixels(); // leaves the image empty

    // Writes a PNG, or a JPEG when the name ends in ".jpg"/".jpeg"; false (and
    // one log line) when the file cannot be written.
    bool saveToFile(const std::string& path) const;
    // The same for width * height RGBA pixels, rows top to bottom. The picture is encoded
    // in memory and replaces `path` whole (writeFileAtomically): a full disk or a file-size
    // limit fails with the old file kept and no temporary left.
    static bool writePixels(const uint8_t* rgba, int width, int height, const std::string& path);

    // Decoding for initWithData, initWithFile and the texture loader thread; safe
    // on any thread.
    // `what` names the source in the log line. Empty pixels on failure.
    static DecodedPixels decode(const uint8_t* bytes, size_t size, const std::string& what);
    static DecodedPixels decodeFile(const std::string& path);

private:
    DecodedPixels _pixels;
};

} // namespace engine
