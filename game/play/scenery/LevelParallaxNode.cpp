/*
 * Keeps the whole strip's position as one offset and derives the children's positions from it. The
 * two move methods add to that offset and fold it back through wrapOffset; the children follow
 * when update next runs. update starts from the base positions stored by addChildParallax, so
 * rounding does not build up in the children.
 */
#include "play/scenery/LevelParallaxNode.h"

#include <cmath>
#include <new>

using engine::Node;
using engine::Size;
using engine::Vec2;

LevelParallaxNode* LevelParallaxNode::create(const Size& size) {
    auto* node = new (std::nothrow) LevelParallaxNode();
    if (!node) return nullptr;
    node->init(size);
    node->autorelease();
    return node;
}

bool LevelParallaxNode::init(const Size& size) {
    if (!Node::init()) return false;
    parallaxOffset = Vec2::ZERO;
    stripSize = size;
    return true;
}

void LevelParallaxNode::addChildParallax(Node* child, const Vec2& basePosition) {
    if (!child) return;
    addChild(child, child->getLocalZOrder(), child->getTag());
    parallaxChildren.emplace_back(child, basePosition);
    // Placed without the current offset; the next update adds it.
    child->setPosition(basePosition);
}

void LevelParallaxNode::wrapOffset() {
    // fmod keeps the sign: 1.25 becomes 0.25, -1.25 becomes -0.25.
    if (std::fabs(parallaxOffset.x) >= 1.0f) parallaxOffset.x = std::fmod(parallaxOffset.x, 1.0f);
    if (std::fabs(parallaxOffset.y) >= 1.0f) parallaxOffset.y = std::fmod(parallaxOffset.y, 1.0f);
}

void LevelParallaxNode::moveParallaxWithPoint(const Vec2& delta) {
    // On a strip 1000 points wide, a move of 50 points adds 0.05 to the offset.
    const float fx = stripSize.width > 0.0f ? delta.x / stripSize.width : 0.0f;
    const float fy = stripSize.height > 0.0f ? delta.y / stripSize.height : 0.0f;
    parallaxOffset = parallaxOffset + Vec2(fx, fy);
    wrapOffset();
}

void LevelParallaxNode::moveParallaxWithPercentage(const Vec2& delta) {
    parallaxOffset = parallaxOffset + delta;
    wrapOffset();
}

void LevelParallaxNode::update(float) {
    if (parallaxChildren.empty()) return;
    const float width = stripSize.width, height = stripSize.height;
    const Vec2 shift(width > 0.0f ? width * parallaxOffset.x : 0.0f,
                     height > 0.0f ? height * parallaxOffset.y : 0.0f);
    for (const LevelParallaxConfig& config : parallaxChildren) {
        Node* child = config.node.get();
        Vec2 p = config.basePosition + shift;
        if (width > 0.0f) {
            // The child's right edge, also when it leaves on the right. With width 1000, base 100,
            // offset -0.25 and a centred child 200 wide at scale 1, p.x is -150 and the edge -50,
            // so the child goes to 850.
            const float edge =
                p.x + (1.0f - child->getAnchorPoint().x) * child->getContentSize().width * child->getScaleX();
            if (edge < 0.0f)
                p.x += width;
            else if (edge > width)
                p.x -= width;
        }
        if (height > 0.0f) {
            const float edge = p.y + (1.0f - child->getAnchorPoint().y) * child->getContentSize().height *
                                         child->getScaleY();
            if (edge < 0.0f)
                p.y += height;
            else if (edge > height)
                p.y -= height;
        }
        child->setPosition(p);
    }
}
