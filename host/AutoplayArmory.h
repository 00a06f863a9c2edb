#pragma once
// The autoplay's part in the in-run armory, from the pictures of the last frame: the items are
// the "armoryIcon..." pictures (the health pack's is the second-chance offer), the video item
// is "formVideoIcon.png", a price tag with a coin or special-coin icon is not free.
//   - the second-chance offer: the video item once a run, else the health pack when it is free
//     (the first game's offer never runs out: without the tap a run would never end);
//   - any other armory: one item now and then (every third armory, a different one each time).
// One tap per armory, once it has been on screen for a second (it slides in and its menu is
// enabled after 0.7 s). A tap the balances do not cover does nothing in the game.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
struct DrawEntry;
}

namespace host {

class ArmoryAutoplay {
public:
    void beginFrame();                    // before the entries of a frame
    void see(const engine::DrawEntry& e); // every entry with a picture
    // The point to tap this frame (y up), if any; counts the tap.
    bool tapWanted(int frame, engine::Vec2& point);
    void newRun() { _videoUsed = false; }
    bool isShown() const { return !_items.empty() || _hasVideo; } // an armory in the last frame
    int getVideoTaps() const { return _videoTaps; }

private:
    struct Item {
        std::string name;
        engine::Rect box;
    };
    std::vector<Item> _items;
    std::vector<engine::Rect> _priceIcons;
    bool _hasVideo = false;
    engine::Rect _video;
    int _shownFrames = 0; // frames the current armory has been on screen
    int _hiddenFrames = 0;
    bool _tapped = false; // this armory has had its tap
    bool _videoUsed = false;
    int _armories = 0; // armories seen, the second-chance offers left out
    int _videoTaps = 0;
};

} // namespace host
