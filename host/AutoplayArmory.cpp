#include "AutoplayArmory.h"

#include <string_view>

#include "AutoplayNames.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace host {

using namespace std::string_view_literals;

namespace {

constexpr int kTapAfter = 60;  // frames an armory shows before its tap
constexpr int kGoneAfter = 30; // frames without items: the armory has left
constexpr int kBuyEvery = 3;   // one armory in so many gets a purchase
constexpr const char* kHealthPack = "armoryIconHealthPack.png";

engine::Vec2 centre(const engine::Rect& box) {
    return engine::Vec2(box.getMidX(), box.getMidY());
}

} // namespace

void ArmoryAutoplay::beginFrame() {
    _items.clear();
    _priceIcons.clear();
    _hasVideo = false;
}

void ArmoryAutoplay::see(const engine::DrawEntry& e) {
    std::string_view d = e.sourceDetail;
    if (startsWith(d, "armoryIcon")) {
        // The pressed image and the fading copy of a bought item draw the same picture.
        const engine::Rect box = e.getBounds();
        for (const Item& item : _items)
            if (item.name == d && item.box.containsPoint(centre(box))) return;
        _items.push_back(Item{std::string(d), box});
    } else if (d == "formVideoIcon.png"sv) {
        _video = e.getBounds();
        _hasVideo = true;
    } else if (d == "guiCoin.png"sv || d == "guiSpecialCoin.png"sv) {
        _priceIcons.push_back(e.getBounds());
    }
}

bool ArmoryAutoplay::tapWanted(int frame, engine::Vec2& point) {
    if (_items.empty()) {
        if (++_hiddenFrames >= kGoneAfter) {
            _shownFrames = 0;
            _tapped = false;
        }
        return false;
    }
    _hiddenFrames = 0;
    if (++_shownFrames != kTapAfter || _tapped) return false;
    _tapped = true;

    const Item* pack = nullptr;
    for (const Item& item : _items)
        if (item.name == kHealthPack) pack = &item;
    if (pack) {
        if (_hasVideo && !_videoUsed) {
            _videoUsed = true;
            ++_videoTaps;
            point = centre(_video);
            engine::log("autoplay: armory video item tapped at frame %d", frame);
            return true;
        }
        // Its tag hangs below it: a coin on the tag means a price.
        for (const engine::Rect& icon : _priceIcons)
            if (icon.getMidX() >= pack->box.getMinX() && icon.getMidX() <= pack->box.getMaxX() &&
                icon.getMaxY() <= pack->box.getMinY() + 1.0f)
                return false;
        point = centre(pack->box);
        engine::log("autoplay: armory free health pack tapped at frame %d", frame);
        return true;
    }
    if (_armories++ % kBuyEvery != 0) return false;
    const Item& item = _items[(_armories / kBuyEvery) % _items.size()];
    point = centre(item.box);
    engine::log("autoplay: armory item %s tapped at frame %d", item.name.c_str(), frame);
    return true;
}

} // namespace host
