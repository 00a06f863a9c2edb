#include "rewards/DailyRewardAccomplishedLayer.h"

#include <new>

#include "core/profile/SDCloudUserDefaults.h"
#include "engine/events/TouchListener.h"
#include "rewards/DailyRewardAccomplishedDelegate.h"

DailyRewardAccomplishedLayer* DailyRewardAccomplishedLayer::create() {
    return engine::createRef(new (std::nothrow) DailyRewardAccomplishedLayer());
}

bool DailyRewardAccomplishedLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    getTouchListener()->onTouchEnded = [this](engine::Touch*, engine::Event*) { close(); };
    return true;
}

void DailyRewardAccomplishedLayer::close() {
    if (_closed) return;
    _closed = true;
    SDCloudUserDefaults::setBoolForKey(true, "DailyRewardRewarded");
    SDCloudUserDefaults::synchronize();
    engine::RefPtr<DailyRewardAccomplishedLayer> self(this);
    removeFromParent(true);
    if (_delegate) _delegate->didFinishDailyRewardAccomplished();
}
