#include "rewards/MultiplierLayer.h"

#include <new>

#include "engine/events/TouchListener.h"

MultiplierLayer* MultiplierLayer::create() {
    return engine::createRef(new (std::nothrow) MultiplierLayer());
}

bool MultiplierLayer::init() {
    return AutoRemoveLayerColor::init();
}

MultiplierLayer::~MultiplierLayer() = default;
