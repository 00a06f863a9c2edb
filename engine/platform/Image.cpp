#include "engine/platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <libdeflate.h>
#include <png.h>

#include <csetjmp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

enum class Kind { Unknown, Png, Jpeg, DamagedJpeg };

struct Header {
    Kind kind = Kind::Unknown;
    int width = 0;
    int height = 0;
};

uint32_t be16(const uint8_t* p) {
    return (uint32_t(p[0]) << 8) | p[1];
}
uint32_t be32(const uint8_t* p) {
    return (be16(p) << 16) | be16(p + 2);
}

// Reads the picture's size from its header so that oversized or forged
// pictures are refused before the decoder allocates anything.
Header sniff(const uint8_t* bytes, size_t size) {
    Header h;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 24 && std::memcmp(bytes, kPng, 8) == 0 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
        uint32_t w = be32(bytes + 16), hgt = be32(bytes + 20);
        if (w <= 0x7fffffffu && hgt <= 0x7fffffffu) {
            h.kind = Kind::Png;
            h.width = static_cast<int>(w);
            h.height = static_cast<int>(hgt);
        }
        return h;
    }
    if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        h.kind = Kind::DamagedJpeg; // until a frame header is found
        size_t pos = 2;
        while (pos + 4 <= size) {
            if (bytes[pos] != 0xFF) return h; // not at a marker
            while (pos < size && bytes[pos] == 0xFF)
                ++pos;
            if (pos >= size) return h;
            uint8_t marker = bytes[pos++];
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length field
            if (marker == 0xD9 || marker == 0xDA) return h; // end or scan before any frame header
            if (pos + 2 > size) return h;
            uint32_t length = be16(bytes + pos);
            if (length < 2) return h;
            bool isFrame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (isFrame) {
                if (length < 7 || pos + 7 > size) return h;
                h.kind = Kind::Jpeg;
                h.height = static_cast<int>(be16(bytes + pos + 3));
                h.width = static_cast<int>(be16(bytes + pos + 5));
                return h;
            }
            pos += length;
        }
    }
    return h;
}

// SDL's surfaces share one cache of pixel formats. SDL guards it with a spin lock of its
// own that the thread checker cannot see, and the texture loader decodes beside the game
// thread: one lock around our surface work makes the sharing plain to both.
std::mutex& surfaceMutex() {
    static std::mutex mutex;
    return mutex;
}

void initDecoders() {
    static std::once_flag once;
    std::call_once(once, [] {
        int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        int got = IMG_Init(wanted);
        if ((got & wanted) != wanted) log("Image: decoder set-up incomplete: %s", IMG_GetError());
    });
}

bool isJpegName(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "jpg" || ext == "jpeg";
}

// PNG through libpng itself: reentrant, so the loader, the prefetcher, a capture's writer
// and the game thread decode and encode side by side without the surface lock. The
// transforms give what SDL's loader gave: 8 bits a channel, RGBA, palettes and greys
// expanded, a transparent colour turned into alpha, no gamma applied.
struct PngReadSource {
    const uint8_t* bytes;
    size_t size;
    size_t at;
};

void pngRead(png_structp png, png_bytep into, png_size_t count) {
    auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "truncated");
    std::memcpy(into, source->bytes + source->at, count);
    source->at += count;
}

void pngError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why) *why = message ? message : "error";
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

DecodedPixels decodePng(const uint8_t* bytes, size_t size, const std::string& what) {
    DecodedPixels out;
    std::string why;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("Image: cannot decode %s: out of memory", what.c_str());
        return out;
    }
    PngReadSource source{bytes, size, 0};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        log("Image: cannot decode %s: %s", what.c_str(), why.c_str());
        return DecodedPixels();
    }
    png_set_read_fn(png, &source, pngRead);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // opaque where the file has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// The sheets the game draws are 8-bit RGBA or RGB, not interlaced, in one zlib stream:
// that case is inflated whole with libdeflate and unfiltered here, several times faster
// than libpng's row by row. The checks stay as strict as libpng's: every critical chunk's
// CRC, the stream's Adler-32, the exact size of the image data. Anything else (another
// colour type or depth, interlacing, a transparent colour, an unknown critical chunk) and
// anything found wrong returns false and is left to libpng, which decodes it or says why not.
struct PngChunk {
    uint32_t length;
    const uint8_t* type; // followed by the data and the CRC
};

bool crcHolds(const PngChunk& chunk) {
    const uint32_t stored = be32(chunk.type + 4 + chunk.length);
    return static_cast<uint32_t>(libdeflate_crc32(0, chunk.type, chunk.length + 4)) == stored;
}

bool isType(const PngChunk& chunk, const char* type) {
    return std::memcmp(chunk.type, type, 4) == 0;
}

inline uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row of `bpp`-byte pixels: `in` (filtered) into `out`, `prev` the row above (unfiltered,
// zeros for the first row). `in` may lie in the same buffer after `out` (in place): each
// byte is read before anything is written over it.
template <size_t bpp>
bool unfilterRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prev, size_t n) {
    switch (filter) {
    case 0:
        std::memmove(out, in, n);
        return true;
    case 1:
        for (size_t i = 0; i < bpp && i < n; ++i)
            out[i] = in[i];
        for (size_t i = bpp; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + out[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + prev[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp && i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + (prev[i] >> 1));
        for (size_t i = bpp; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + ((out[i - bpp] + prev[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < bpp && i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + prev[i]); // paeth(0, b, 0) is b
        for (size_t i = bpp; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + paeth(out[i - bpp], prev[i], prev[i - bpp]));
        return true;
    default:
        return false; // libpng names the bad filter
    }
}

#if defined(__SSE2__)
// RGBA rows a pixel at a time in SSE2 registers: the byte loop above leaves the filters
// that depend on the pixel to the left (sub, average, paeth) at a byte a step.
inline __m128i loadPixel(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void storePixel(uint8_t* p, __m128i v) {
    const int32_t w = _mm_cvtsi128_si32(v);
    std::memcpy(p, &w, 4);
}
inline __m128i absolute16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

template <>
bool unfilterRow<4>(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prev, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero; // the pixel to the left
    switch (filter) {
    case 0:
        std::memmove(out, in, n);
        return true;
    case 1:
        for (size_t i = 0; i + 4 <= n; i += 4) {
            a = _mm_add_epi8(loadPixel(in + i), a);
            storePixel(out + i, a);
        }
        return true;
    case 2: {
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, b));
        }
        for (; i < n; ++i)
            out[i] = static_cast<uint8_t>(in[i] + prev[i]);
        return true;
    }
    case 3:
        for (size_t i = 0; i + 4 <= n; i += 4) {
            const __m128i b = loadPixel(prev + i);
            // (a + b) >> 1: the rounded-up mean less the bit it rounded up by.
            const __m128i mean =
                _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
            a = _mm_add_epi8(loadPixel(in + i), mean);
            storePixel(out + i, a);
        }
        return true;
    case 4: {
        __m128i c = zero; // the pixel above and to the left, widened like `a`
        for (size_t i = 0; i + 4 <= n; i += 4) {
            const __m128i b = _mm_unpacklo_epi8(loadPixel(prev + i), zero);
            const __m128i pa = absolute16(_mm_sub_epi16(b, c));                                     // |p - a|
            const __m128i pb = absolute16(_mm_sub_epi16(a, c));                                     // |p - b|
            const __m128i pc = absolute16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c))); // |p - c|
            const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
            // c unless b is nearest, b unless a is nearest: the order ties go in.
            __m128i predictor = c;
            __m128i pick = _mm_cmpeq_epi16(pb, least);
            predictor = _mm_or_si128(_mm_and_si128(pick, b), _mm_andnot_si128(pick, predictor));
            pick = _mm_cmpeq_epi16(pa, least);
            predictor = _mm_or_si128(_mm_and_si128(pick, a), _mm_andnot_si128(pick, predictor));
            const __m128i x = loadPixel(in + i);
            const __m128i result = _mm_add_epi8(x, _mm_packus_epi16(predictor, zero));
            storePixel(out + i, result);
            a = _mm_unpacklo_epi8(result, zero);
            c = b;
        }
        return true;
    }
    default:
        return false;
    }
}
#endif

struct DeflateFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

bool decodePngDirect(const uint8_t* bytes, size_t size, DecodedPixels& out) {
    std::vector<PngChunk> idat;
    size_t idatBytes = 0;
    bool idatEnded = false, ended = false;
    uint32_t width = 0, height = 0;
    int channels = 0;
    for (size_t at = 8; !ended;) {
        if (size - at < 12) return false;
        const PngChunk chunk{be32(bytes + at), bytes + at + 4};
        if (chunk.length > size - at - 12) return false;
        at += 12 + static_cast<size_t>(chunk.length);
        const uint8_t* data = chunk.type + 4;
        const bool critical = (chunk.type[0] & 0x20) == 0;
        if (channels == 0) { // the first chunk: the header
            if (!isType(chunk, "IHDR") || chunk.length != 13 || !crcHolds(chunk)) return false;
            width = be32(data);
            height = be32(data + 4);
            const uint8_t depth = data[8], colour = data[9];
            if (depth != 8 || (colour != 6 && colour != 2) || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return false;
            channels = colour == 6 ? 4 : 3;
            continue;
        }
        if (isType(chunk, "IDAT")) {
            if (idatEnded || !crcHolds(chunk)) return false;
            idat.push_back(chunk);
            idatBytes += chunk.length;
        } else {
            if (!idat.empty()) idatEnded = true;
            if (isType(chunk, "tRNS")) return false; // a colour made transparent: libpng's transform
            if (isType(chunk, "IEND")) {
                ended = true;
            } else if (critical && !isType(chunk, "PLTE")) {
                return false; // unknown to us; libpng refuses it
            }
            if (critical && !crcHolds(chunk)) return false;
        }
    }
    // The size was checked against kMaxSide by the caller's sniff of the same header.
    if (idat.empty() || width == 0 || height == 0 || width > static_cast<uint32_t>(Image::kMaxSide) ||
        height > static_cast<uint32_t>(Image::kMaxSide))
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const size_t filtered = (rowBytes + 1) * height;
    const size_t outRow = static_cast<size_t>(width) * 4;

    std::vector<uint8_t> joined;
    const uint8_t* stream = idat.front().type + 4;
    if (idat.size() > 1) {
        joined.reserve(idatBytes);
        for (const PngChunk& c : idat)
            joined.insert(joined.end(), c.type + 4, c.type + 4 + c.length);
        stream = joined.data();
    }
    // RGBA is inflated into the pixel buffer itself and unfiltered in place: row y's data
    // lies y + 1 bytes after where its pixels go, so each byte is read before it is overwritten.
    std::vector<uint8_t> pixels, scratch;
    std::vector<uint8_t>& inflated = channels == 4 ? pixels : scratch;
    inflated.resize(filtered);
    std::unique_ptr<libdeflate_decompressor, DeflateFree> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return false;
    size_t produced = 0;
    if (libdeflate_zlib_decompress(inflater.get(), stream, idatBytes, inflated.data(), filtered, &produced) !=
            LIBDEFLATE_SUCCESS ||
        produced != filtered)
        return false;
    if (channels == 3) pixels.resize(outRow * height);

    const std::vector<uint8_t> zeros(rowBytes, 0);
    std::vector<uint8_t> rgbRow(channels == 3 ? rowBytes * 2 : 0); // this row and the one above
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* in = inflated.data() + y * (rowBytes + 1);
        if (channels == 4) {
            uint8_t* row = pixels.data() + y * outRow;
            if (!unfilterRow<4>(in[0], in + 1, row, y == 0 ? zeros.data() : row - outRow, rowBytes))
                return false;
            continue;
        }
        uint8_t* cur = rgbRow.data() + (y & 1) * rowBytes;
        const uint8_t* prev = y == 0 ? zeros.data() : rgbRow.data() + ((y + 1) & 1) * rowBytes;
        if (!unfilterRow<3>(in[0], in + 1, cur, prev, rowBytes)) return false;
        uint8_t* row = pixels.data() + y * outRow;
        for (size_t x = 0; x < width; ++x) {
            row[x * 4] = cur[x * 3];
            row[x * 4 + 1] = cur[x * 3 + 1];
            row[x * 4 + 2] = cur[x * 3 + 2];
            row[x * 4 + 3] = 0xFF;
        }
    }
    pixels.resize(outRow * height);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    return true;
}

struct DeflateCompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

// Appends a chunk: its length, type, data and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    putBe32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    putBe32(out, static_cast<uint32_t>(libdeflate_crc32(0, out.data() + typeAt, size + 4)));
}

// The cost of a filtered row as PNG encoders weigh it: its bytes as signed distances from zero.
size_t rowCost(const uint8_t* row, size_t n) {
    size_t cost = 0;
    for (size_t i = 0; i < n; ++i)
        cost += row[i] < 128 ? row[i] : 256 - row[i];
    return cost;
}

// An RGBA picture as PNG bytes (8-bit RGBA, not interlaced, one IDAT); false (why set) on
// failure. Each row is filtered by the pixel to its left or the one above, whichever gives the
// smaller bytes, and the whole is deflated at once by libdeflate: a screenshot is written once
// and read once, so a quick compression, a little larger.
bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& bytes, std::string& why) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> filtered((rowBytes + 1) * static_cast<size_t>(height));
    std::vector<uint8_t> up(rowBytes);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const uint8_t* row = rgba + y * rowBytes;
        uint8_t* out = filtered.data() + y * (rowBytes + 1);
        for (size_t i = 0; i < rowBytes; ++i)
            out[1 + i] = static_cast<uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0));
        out[0] = 1; // sub
        if (y == 0) continue;
        const uint8_t* above = row - rowBytes;
        for (size_t i = 0; i < rowBytes; ++i)
            up[i] = static_cast<uint8_t>(row[i] - above[i]);
        if (rowCost(up.data(), rowBytes) < rowCost(out + 1, rowBytes)) {
            out[0] = 2; // up
            std::memcpy(out + 1, up.data(), rowBytes);
        }
    }
    std::unique_ptr<libdeflate_compressor, DeflateCompressorFree> deflater(libdeflate_alloc_compressor(3));
    if (!deflater) {
        why = "out of memory";
        return false;
    }
    std::vector<uint8_t> stream(libdeflate_zlib_compress_bound(deflater.get(), filtered.size()));
    const size_t streamSize = libdeflate_zlib_compress(deflater.get(), filtered.data(), filtered.size(),
                                                       stream.data(), stream.size());
    if (streamSize == 0 || streamSize > 0x7fffffffu) {
        why = "the picture does not compress into one chunk";
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    bytes.assign(kSignature, kSignature + 8);
    bytes.reserve(8 + 25 + 12 + streamSize + 12);
    std::vector<uint8_t> header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    const uint8_t rest[5] = {8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, adaptive filters, no interlace
    header.insert(header.end(), rest, rest + 5);
    putChunk(bytes, "IHDR", header.data(), header.size());
    putChunk(bytes, "IDAT", stream.data(), streamSize);
    putChunk(bytes, "IEND", nullptr, 0);
    return true;
}

} // namespace

Image* Image::create() {
    return createRef(new (std::nothrow) Image(), [](Image*) { return true; });
}

DecodedPixels Image::decode(const uint8_t* bytes, size_t size, const std::string& what) {
    DecodedPixels out;
    if (!bytes || size == 0) {
        log("Image: no bytes for %s", what.c_str());
        return out;
    }
    Header header = sniff(bytes, size);
    if (header.kind == Kind::Unknown) {
        log("Image: %s is neither PNG nor JPEG", what.c_str());
        return out;
    }
    if (header.kind == Kind::DamagedJpeg) {
        log("Image: %s is a damaged JPEG (no frame header)", what.c_str());
        return out;
    }
    if (header.width <= 0 || header.height <= 0 || header.width > kMaxSide || header.height > kMaxSide) {
        log("Image: %s has an unsupported size %dx%d", what.c_str(), header.width, header.height);
        return out;
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        log("Image: %s is too large", what.c_str());
        return out;
    }
    if (header.kind == Kind::Png) {
        if (decodePngDirect(bytes, size, out)) return out;
        return decodePng(bytes, size, what);
    }
    std::lock_guard<std::mutex> lock(surfaceMutex());
    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        log("Image: cannot read %s: %s", what.c_str(), SDL_GetError());
        return out;
    }
    // The format's own loader: the generic one would sniff for every format
    // the library knows (SVG, TGA, ...), far more than we accept.
    SDL_Surface* loaded = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        log("Image: cannot decode %s: %s", what.c_str(), IMG_GetError());
        return out;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("Image: cannot convert %s: %s", what.c_str(), SDL_GetError());
        return out;
    }
    if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) {
        log("Image: %s decoded to an unsupported size %dx%d", what.c_str(), rgba->w, rgba->h);
        SDL_FreeSurface(rgba);
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(out.width) * 4;
    out.rgba.resize(rowBytes * static_cast<size_t>(out.height));
    bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
    if (locked) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < out.height; ++y) {
            std::memcpy(out.rgba.data() + rowBytes * static_cast<size_t>(y),
                        src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
        }
        if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    } else {
        log("Image: cannot read the pixels of %s", what.c_str());
        out = DecodedPixels();
    }
    SDL_FreeSurface(rgba);
    return out;
}

DecodedPixels Image::decodeFile(const std::string& path) {
    // readBytes resolves the name and logs the miss itself.
    std::vector<uint8_t> bytes = FileUtils::getInstance()->readBytes(path);
    if (bytes.empty()) {
        if (FileUtils::getInstance()->exists(path)) log("Image: \"%s\" is empty", path.c_str());
        return DecodedPixels();
    }
    return decode(bytes.data(), bytes.size(), "\"" + path + "\"");
}

bool Image::initWithFile(const std::string& path) {
    _pixels = decodeFile(path);
    return !_pixels.empty();
}

bool Image::initWithData(const uint8_t* bytes, size_t size) {
    _pixels = decode(bytes, size, "image data");
    return !_pixels.empty();
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("Image: refused raw pixels of size %dx%d", width, height);
        _pixels = DecodedPixels();
        return false;
    }
    _pixels.width = width;
    _pixels.height = height;
    _pixels.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
}

bool Image::initWithPixels(DecodedPixels pixels) {
    const size_t expected = static_cast<size_t>(pixels.width > 0 ? pixels.width : 0) *
                            static_cast<size_t>(pixels.height > 0 ? pixels.height : 0) * 4;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != expected) {
        log("Image: refused pixels of size %dx%d", pixels.width, pixels.height);
        _pixels = DecodedPixels();
        return false;
    }
    _pixels = std::move(pixels);
    return true;
}

DecodedPixels Image::takePixels() {
    DecodedPixels out = std::move(_pixels);
    _pixels = DecodedPixels();
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    if (_pixels.empty()) {
        log("Image: nothing to write to \"%s\"", path.c_str());
        return false;
    }
    return writePixels(_pixels.rgba.data(), _pixels.width, _pixels.height, path);
}

namespace {

// An SDL stream that writes into a byte vector, so the encoders write to memory.
struct MemoryOut {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};
MemoryOut& memoryOf(SDL_RWops* rw) {
    return *static_cast<MemoryOut*>(rw->hidden.unknown.data1);
}
Sint64 memorySize(SDL_RWops* rw) {
    return static_cast<Sint64>(memoryOf(rw).bytes.size());
}
Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryOut& m = memoryOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                                : static_cast<Sint64>(m.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.at = static_cast<size_t>(base + offset);
    return base + offset;
}
size_t memoryRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryOut& m = memoryOf(rw);
    const size_t n = size * count;
    if (m.at + n > m.bytes.size()) m.bytes.resize(m.at + n);
    if (n > 0) std::memcpy(m.bytes.data() + m.at, data, n);
    m.at += n;
    return count;
}
int memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

bool Image::writePixels(const uint8_t* rgba, int width, int height, const std::string& path) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Image: nothing to write to \"%s\"", path.c_str());
        return false;
    }
    MemoryOut encoded;
    if (!isJpegName(path)) {
        std::string why;
        if (!encodePng(rgba, width, height, encoded.bytes, why)) {
            log("Image: cannot write \"%s\": %s", path.c_str(), why.c_str());
            return false;
        }
    } else {
        std::lock_guard<std::mutex> lock(surfaceMutex());
        initDecoders();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height,
                                                                  32, width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_RWops* out = surface ? SDL_AllocRW() : nullptr;
        if (!out) {
            log("Image: cannot write \"%s\": %s", path.c_str(), SDL_GetError());
            if (surface) SDL_FreeSurface(surface);
            return false;
        }
        out->type = SDL_RWOPS_UNKNOWN;
        out->size = memorySize;
        out->seek = memorySeek;
        out->read = memoryRead;
        out->write = memoryWrite;
        out->close = memoryClose;
        out->hidden.unknown.data1 = &encoded;
        const bool ok = IMG_SaveJPG_RW(surface, out, 1, 92) == 0;
        SDL_FreeSurface(surface);
        if (!ok) {
            log("Image: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
            return false;
        }
    }
    std::string error;
    if (!writeFileAtomically(path, encoded.bytes.data(), encoded.bytes.size(), error)) {
        log("Image: cannot write \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine
