#include "AutoplayTutorial.h"

#include <string_view>

#include "engine/render/Renderer.h"

namespace host {

using namespace std::string_view_literals;

namespace {
constexpr int kBareHandFrames = 10; // the accelerate step's halo hides only while the finger is up
constexpr int kBrakeCap = 1800;     // frames: a brake step that never ends
} // namespace

void TutorialAutoplay::beginFrame() {
    _hasHand = _hasHalo = _swipeUp = _swipeDown = _hasTarget = false;
}

void TutorialAutoplay::see(const engine::DrawEntry& e) {
    std::string_view d = e.sourceDetail;
    if (d == "tutorialPressHold.png"sv) {
        _hand = e.getBounds();
        _hasHand = true;
    } else if (d == "tutorialHalo.png"sv) {
        // The brake's reminders draw halos too, at the finger: only one over the hand counts.
        // The hand is drawn before the halo it holds.
        const engine::Rect box = e.getBounds();
        if (_hasHand && _hand.containsPoint(engine::Vec2(box.getMidX(), box.getMidY()))) _hasHalo = true;
    } else if (d == "bullseyeBullseye.png"sv) {
        _target = e.getBounds();
        _hasTarget = true;
    } else if (d == "tutorialSwipeUp.png"sv) {
        _swipeUp = true;
    } else if (d == "tutorialSwipeDown.png"sv) {
        _swipeDown = true;
    }
}

void TutorialAutoplay::endFrame() {
    if (_swipeUp || _swipeDown || (_hasHand && _hasHalo) || _brakingFrames >= kBrakeCap) {
        _braking = false;
        _brakingFrames = 0;
    }
    _bareHandFrames = _hasHand && !_hasHalo ? _bareHandFrames + 1 : 0;
    if (_bareHandFrames >= kBareHandFrames && _brakingFrames == 0) _braking = true;
    if (_braking) ++_brakingFrames;
}

} // namespace host
