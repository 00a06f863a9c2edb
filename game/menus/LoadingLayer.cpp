#include "menus/LoadingLayer.h"

#include <new>

#include "core/ui/Spinner.h"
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
        spinner->setPosition(getContentSize().width - 0.75f * size.width, 0.75f * size.height);
        addChild(spinner, 0, kSpinnerTag);
    }
    return true;
}

void LoadingLayer::fadeIn(float seconds) {
    auto* veil = dynamic_cast<engine::LayerColor*>(getChildByTag(kVeilTag));
    if (!veil) {
        veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
        if (!veil) return;
        addChild(veil, -1, kVeilTag);
    }
    veil->runAction(engine::FadeTo::create(seconds, kVeilOpacity));
}
