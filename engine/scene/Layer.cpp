/*
 * Sets up a node with the window's size, read once in init, and a centre anchor that positioning
 * ignores.
 */
#include "engine/scene/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    return createRef(new (std::nothrow) Layer());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWindowSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorForPosition(true);
    return true;
}

} // namespace engine
