#pragma once
// A picture in memory, ready to draw: RGBA8888 pixels with straight alpha, rows
// top to bottom. There is no GPU; the SDL backend uploads the pixels on first
// draw and again whenever the generation changes.
//
// A texture read from a file may give its pixels up once a backend holds a whole copy
// of them (releasePixels): the copy is then the only one, and the pixels are decoded
// from the file again should a backend need them once more (restorePixels).
//
// Sizes: getPixelSize() in pixels, getContentSize() in points (pixels divided
// by the director's content scale factor). Game thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/Image.h"

namespace engine {

// Frees a large pixel buffer on a thread of its own (giving megabytes back to the system
// takes a while); small ones are freed at once. Any thread.
void releasePixelsInBackground(std::vector<uint8_t>&& pixels);

class Texture : public Ref {
public:
    ~Texture() override; // large pixel buffers are freed off the game thread; backends are told

    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    // Autoreleased; null (one log line) for an empty image. The key names the
    // texture in caches and recorded frames: a file's full path, or what the
    // caller chose for pictures made in memory.
    static Texture* createWithImage(const Image* image, const std::string& key);
    static Texture* createWithPixels(DecodedPixels pixels, const std::string& key);
    // A texture of known size whose pixels live elsewhere (a render target):
    // getPixels() is null until replacePixels.
    static Texture* createEmpty(int width, int height, const std::string& key);

    Size getPixelSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const; // points
    const uint8_t* getPixels() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    const std::string& getKey() const { return _key; }

    void setFiltering(Filter filter) { _filter = filter; }
    Filter getFiltering() const { return _filter; }
    void setWrap(Wrap wrap) { _wrap = wrap; }
    Wrap getWrap() const { return _wrap; }
    bool hasPremultipliedAlpha() const { return false; }

    // New content of the same or another size (a render target's result, a
    // rewritten file). Refused, keeping the old content, when the pixels do not
    // match their size. Each accepted call advances the generation.
    bool replacePixels(DecodedPixels pixels);
    uint32_t getGeneration() const { return _generation; }

    // The file the pixels were decoded from (set by the texture cache); empty for pictures
    // made in memory, render targets and pixels replaced since.
    void setSourceFile(const std::string& path) { _sourceFile = path; }
    const std::string& getSourceFile() const { return _sourceFile; }
    // A backend holds a whole copy: the pixels here are freed (off the game thread) and
    // getPixels() is null until restorePixels. False, keeping them, for a texture with no
    // source file. The pixels are a copy of the file's, so these two count as const.
    bool releasePixels() const;
    bool arePixelsReleased() const { return _released; }
    // The pixels given up, decoded from the source file again on the calling thread; false
    // (one log line) when the file can no longer be read or no longer matches the size.
    bool restorePixels() const;

private:
    Texture() = default;
    bool initWithPixels(DecodedPixels pixels, const std::string& key);
    bool initEmpty(int width, int height, const std::string& key);

    std::string _key;
    int _width = 0;
    int _height = 0;
    mutable std::vector<uint8_t> _pixels;
    mutable bool _released = false;
    std::string _sourceFile;
    Filter _filter = Filter::Linear;
    Wrap _wrap = Wrap::Clamp;
    uint32_t _generation = 1;
};

} // namespace engine
