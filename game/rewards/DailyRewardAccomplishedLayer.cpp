/*
 * Moves a prize panel across the screen and reports when it has gone. init parks the panel off to
 * the right, onEnter darkens the background and brings the panel to the centre, and runExit sends
 * it out to the left. The panel starts its own exit: after the claim it calls runExit on this
 * layer, its parent.
 */
#include "rewards/DailyRewardAccomplishedLayer.h"

#include <new>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/LayerColor.h"
#include "rewards/DailyRewardAccomplishedDelegate.h"
#include "rewards/DailyRewardAccomplishedNode.h"

DailyRewardAccomplishedLayer* DailyRewardAccomplishedLayer::create() {
    return engine::createRef(new (std::nothrow) DailyRewardAccomplishedLayer());
}

bool DailyRewardAccomplishedLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    // create runs init, so the delegate has to be set after create returns; one set earlier would
    // be lost here.
    _delegate = nullptr;
    DailyRewardAccomplishedNode* node = DailyRewardAccomplishedNode::create();
    if (!node) return false;
    const engine::Size& size = getContentSize();
    // For a width of 640 the panel waits at x = 960, rests at 320 and leaves for -320.
    node->setPosition(engine::Vec2(1.5f * size.width, 0.5f * size.height)); // just right of the screen
    addChild(node, 1, kNodeTag);
    return true;
}

void DailyRewardAccomplishedLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    // The veil doubles as the mark of a first entry. Without this test a later entry would add a
    // second veil and play the slide again.
    if (getChildByTag(kVeilTag)) return; // entered before
    if (engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0))) {
        addChild(veil, 0, kVeilTag);
        veil->runAction(engine::FadeTo::create(kVeilFadeIn, kVeilOpacity));
    }
    const engine::Size& size = getContentSize();
    if (engine::Node* node = getChildByTag(kNodeTag))
        node->runAction(engine::EaseExponentialOut::create(
            engine::MoveTo::create(kSlideTime, engine::Vec2(0.5f * size.width, 0.5f * size.height))));
    SoundManager::playEffect("woosh.ogg");
}

void DailyRewardAccomplishedLayer::runExit() {
    if (_exiting) return;
    // Set before any action starts, so a second call cannot queue another finish and tell the
    // delegate twice.
    _exiting = true;
    if (engine::Node* veil = getChildByTag(kVeilTag))
        veil->runAction(engine::FadeTo::create(kVeilFadeOut, 0));
    SoundManager::playEffect("woosh.ogg");
    const engine::Size& size = getContentSize();
    auto finish = engine::CallFunc::create([this] {
        // Holds the layer until the lambda ends, since the delegate or removeFromParent may drop
        // the last other reference to it.
        engine::RefPtr<DailyRewardAccomplishedLayer> self(this);
        if (_delegate) _delegate->didFinishDailyRewardAccomplished();
        removeFromParent();
    });
    engine::Node* node = getChildByTag(kNodeTag);
    // With no panel to slide, finish runs on the layer itself, so the delegate is still told.
    if (!node) {
        runAction(finish);
        return;
    }
    node->runAction(
        engine::Sequence::create(engine::EaseExponentialIn::create(engine::MoveTo::create(
                                     kSlideTime, engine::Vec2(-0.5f * size.width, 0.5f * size.height))),
                                 finish));
}

void DailyRewardAccomplishedLayer::didTapAndroidBackButton() {
    auto* node = dynamic_cast<DailyRewardAccomplishedNode*>(getChildByTag(kNodeTag));
    if (node && node->isWaitingForClaim()) node->didTapGetPrize();
}
