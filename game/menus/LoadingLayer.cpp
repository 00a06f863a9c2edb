/*
 * Covers the screen while something loads. The spinner is there from init, the veil comes with
 * fadeIn, and both ways out end in remove, which takes the whole layer away through a timed
 * action.
 */
#include "menus/LoadingLayer.h"

#include <new>

#include "core/ui/Spinner.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/LayerColor.h"

LoadingLayer* LoadingLayer::create() {
    return engine::createRef(new (std::nothrow) LoadingLayer());
}

bool LoadingLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    if (Spinner* spinner = Spinner::create()) {
        const engine::Size& size = spinner->getContentSize();
        // On a layer 800 wide, a 100 x 100 spinner goes to (725, 75).
        spinner->setPosition(getContentSize().width - 0.75f * size.width, 0.75f * size.height);
        addChild(spinner, 1, kSpinnerTag);
    }
    return true;
}

void LoadingLayer::fadeIn(float seconds) {
    // The tag is the sole record of the veil, which stays a child even after fading out.
    if (getChildByTag(kVeilTag)) return;
    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (!veil) return;
    addChild(veil, 0, kVeilTag);
    veil->runAction(engine::FadeTo::create(seconds, kVeilOpacity));
}

void LoadingLayer::fadeOutAndRemove(float seconds) {
    if (engine::Node* veil = getChildByTag(kVeilTag)) veil->runAction(engine::FadeOut::create(seconds));
    // The same duration as the fade, so the layer leaves when the veil has become transparent.
    remove(seconds);
}

void LoadingLayer::remove(float delay) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::RemoveSelf::create()));
}
