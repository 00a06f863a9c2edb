#include "career/MissionAccomplishedLayer.h"

#include <new>

#include "career/MissionAccomplishedLayerDelegate.h"
#include "engine/events/TouchListener.h"

MissionAccomplishedLayer* MissionAccomplishedLayer::create() {
    return engine::createRef(new (std::nothrow) MissionAccomplishedLayer());
}

bool MissionAccomplishedLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    getTouchListener()->onTouchEnded = [this](engine::Touch*, engine::Event*) { didTapCloseItem(); };
    return true;
}

void MissionAccomplishedLayer::didTapCloseItem() {
    if (_closed) return;
    _closed = true;
    engine::RefPtr<MissionAccomplishedLayer> self(this);
    removeFromParent(true);
    if (_delegate) _delegate->didFinishMissionAccomplished();
}
