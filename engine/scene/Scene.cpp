/*
 * Creates a tree's root node, sized once from the director's window, so a later window change does
 * not reach it.
 */
#include "engine/scene/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() {
    return createRef(new (std::nothrow) Scene());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWindowSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorForPosition(true);
    return true;
}

} // namespace engine
