/*
 * Makes the missions pop-up, leaving all of its set-up to the base veil.
 */
#include "career/MissionLayer.h"

#include <new>

#include "engine/events/TouchListener.h"

MissionLayer* MissionLayer::create() {
    return engine::createRef(new (std::nothrow) MissionLayer());
}

bool MissionLayer::init() {
    return AutoRemoveLayerColor::init();
}

MissionLayer::~MissionLayer() = default;
