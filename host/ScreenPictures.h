#pragma once
// The pictures of the screens the autoplay comes to: the first time a screen is named, its
// picture is written to the folder as "<name>.png" and a reduced copy is kept, and at the end
// the copies go side by side, in the order taken, into one contact sheet. Game thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class ScreenPictures {
public:
    static constexpr int kColumns = 4;
    static constexpr int kThumbWidth = 320; // a copy is at most this wide, reduced by a whole factor
    static constexpr int kGap = 4;          // pixels between the copies and around them

    explicit ScreenPictures(std::string folder); // the folder exists

    bool has(const std::string& screen) const;
    // `rgba` holds `width` x `height` pixels, rows top-down. The first time for `screen`: its
    // picture written and its copy kept; false when the picture could not be written (no copy
    // kept then, so a later visit tries again). Later times: nothing, true.
    bool take(const std::string& screen, const uint8_t* rgba, int width, int height);
    // The screens taken, in order.
    const std::vector<std::string>& getScreens() const { return _screens; }

    // The copies in rows of kColumns on a dark ground, as RGBA rows top-down; empty when no
    // picture was taken.
    std::vector<uint8_t> composeSheet(int& width, int& height) const;
    // The sheet written to `path`; false when none was taken or it could not be written.
    bool writeSheet(const std::string& path) const;

private:
    struct Thumb {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };

    std::string _folder;
    std::vector<std::string> _screens;
    std::vector<Thumb> _thumbs;
};

} // namespace host
