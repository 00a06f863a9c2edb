/*
 * Writes the first picture of each screen to disk and keeps a reduced copy in memory, then lays
 * the copies out on a grid as one image. _screens and _thumbs grow together, and only after the
 * file was written, so an index means the same screen in both. A name in _screens is what stops a
 * second picture.
 */
#include "ScreenPictures.h"

#include <algorithm>

#include "engine/platform/Image.h"

namespace host {

namespace {

constexpr uint8_t kGround = 40; // the sheet's grey behind the copies

} // namespace

ScreenPictures::ScreenPictures(std::string folder) : _folder(std::move(folder)) {
    // Names are appended directly to the folder, hence the slash. An empty folder stays empty,
    // which makes the paths relative to the working directory instead of the root.
    if (!_folder.empty() && _folder.back() != '/') _folder += '/';
}

bool ScreenPictures::has(const std::string& screen) const {
    return std::find(_screens.begin(), _screens.end(), screen) != _screens.end();
}

bool ScreenPictures::take(const std::string& screen, const uint8_t* rgba, int width, int height) {
    if (has(screen)) return true;
    if (!rgba || width <= 0 || height <= 0) return false;
    if (!engine::Image::writePixels(rgba, width, height, _folder + screen + ".png")) return false;
    // Each copy pixel is the mean of a factor x factor block.
    const int factor = std::max(1, (width + kThumbWidth - 1) / kThumbWidth);
    Thumb thumb;
    // A 1024 x 768 picture has the factor (1024 + 319) / 320 = 4 and a copy of 256 x 192. Columns
    // and rows left over by the division are cut from the right and bottom edges.
    thumb.width = width / factor;
    thumb.height = height / factor;
    thumb.rgba.resize(static_cast<size_t>(thumb.width) * thumb.height * 4);
    for (int y = 0; y < thumb.height; ++y)
        for (int x = 0; x < thumb.width; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += rgba[(static_cast<size_t>(y * factor + dy) * width + x * factor + dx) * 4 + c];
                thumb.rgba[(static_cast<size_t>(y) * thumb.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / static_cast<unsigned>(factor * factor));
            }
    _screens.push_back(screen);
    _thumbs.push_back(std::move(thumb));
    return true;
}

std::vector<uint8_t> ScreenPictures::composeSheet(int& width, int& height) const {
    width = height = 0;
    if (_thumbs.empty()) return {};
    int cellWidth = 0, cellHeight = 0;
    // Cells take the largest width and height found, so copies of different sizes share one grid.
    for (const Thumb& t : _thumbs) {
        cellWidth = std::max(cellWidth, t.width);
        cellHeight = std::max(cellHeight, t.height);
    }
    const int count = static_cast<int>(_thumbs.size());
    const int columns = std::min(count, kColumns);
    const int rows = (count + kColumns - 1) / kColumns;
    // Five copies of 256 x 192 make 4 columns and 2 rows: 4 + 4 * 260 = 1044 wide and 4 + 2 * 196
    // = 396 high.
    width = kGap + columns * (cellWidth + kGap);
    height = kGap + rows * (cellHeight + kGap);
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, kGround);
    // The fill put the grey into the alpha bytes as well, so they are set to opaque here.
    for (size_t i = 3; i < sheet.size(); i += 4)
        sheet[i] = 255;
    for (int n = 0; n < count; ++n) {
        const Thumb& t = _thumbs[static_cast<size_t>(n)];
        const int left = kGap + (n % kColumns) * (cellWidth + kGap);
        const int top = kGap + (n / kColumns) * (cellHeight + kGap);
        // Copied row by row, because a sheet row is longer than a copy's. A copy smaller than its
        // cell sits at the top left with the ground around it.
        for (int y = 0; y < t.height; ++y)
            std::copy_n(t.rgba.begin() + static_cast<std::ptrdiff_t>(y) * t.width * 4, t.width * 4,
                        sheet.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left) * 4);
    }
    return sheet;
}

bool ScreenPictures::writeSheet(const std::string& path) const {
    int width = 0, height = 0;
    const std::vector<uint8_t> sheet = composeSheet(width, height);
    // An empty sheet ends the test early, so no file is written when there are no copies.
    return !sheet.empty() && engine::Image::writePixels(sheet.data(), width, height, path);
}

} // namespace host
