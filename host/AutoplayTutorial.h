#pragma once
// The autoplay's part in the tutorial, from its gesture pictures in the last frame:
//   - the pressing hand with its halo ("tutorialPressHold.png", "tutorialHalo.png" inside it):
//     hold the run button, as the autoplay does anyway;
//   - the hand without a halo: the brake, so let go and keep off until the next prompt;
//   - "tutorialSwipeUp.png": swipe up, a jump; "tutorialSwipeDown.png": swipe down, a dive;
//   - the bull's-eyes: the soldier shoots them by himself once they are in his range; one far
//     behind him is reached by letting go, so that the vehicle falls back.
#include "engine/base/Geometry.h"

namespace engine {
struct DrawEntry;
}

namespace host {

class TutorialAutoplay {
public:
    void beginFrame();
    void see(const engine::DrawEntry& e);
    // After the frame's entries: follows the steps.
    void endFrame();
    // The run button must stay up (the brake step).
    bool letGo() const { return _braking; }
    // A bull's-eye lies left of x (view points).
    bool targetLeftOf(float x) const { return _hasTarget && _target.getMidX() < x; }
    // -1 a swipe up is asked for, 1 a swipe down, 0 none.
    int swipeWanted() const { return _swipeUp ? -1 : _swipeDown ? 1 : 0; }

private:
    bool _hasHand = false, _hasHalo = false, _swipeUp = false, _swipeDown = false;
    engine::Rect _hand;
    bool _hasTarget = false;
    engine::Rect _target;
    // The brake step: the hand without its halo for a few frames in a row; it lasts until another
    // prompt shows (the hand fades out now and then) or, should the step never end, a while.
    bool _braking = false;
    int _bareHandFrames = 0;
    int _brakingFrames = 0;
};

} // namespace host
