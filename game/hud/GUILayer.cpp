#include "hud/GUILayer.h"

#include "engine/Director.h"

namespace {
// The info node's place in the window (fractions of its size) and the icon's within the node.
constexpr float kInfoX[] = {0.05f, 0.55f};
constexpr float kInfoY = 0.92f;
const engine::Vec2 kCoinIconOffset(0.0f, -24.0f);
} // namespace

GUILayer* GUILayer::create(int numPlayers) {
    return engine::createRef(new (std::nothrow) GUILayer(), [&](GUILayer* l) { return l->init(numPlayers); });
}

bool GUILayer::init(int numPlayers) {
    if (!engine::Layer::init()) return false;
    const engine::Size size = engine::Director::getInstance()->getWindowSize();
    setContentSize(size);
    for (int player = 1; player <= (numPlayers == 2 ? 2 : 1); ++player) {
        engine::Node* info = engine::Node::create();
        info->setPosition(engine::Vec2(kInfoX[player - 1] * size.width, kInfoY * size.height));
        addChild(info, 0, player == 1 ? kInfoTagPlayer1 : kInfoTagPlayer2);
        engine::Node* coinIcon = engine::Node::create();
        coinIcon->setPosition(kCoinIconOffset);
        info->addChild(coinIcon, 0, kCoinIconTag);
    }
    return true;
}

engine::Vec2 GUILayer::getCoinIconPosition() const {
    engine::Node* info = getChildByTag(kInfoTagPlayer1);
    engine::Node* icon = info ? info->getChildByTag(kCoinIconTag) : nullptr;
    if (!icon) return convertToWorldSpace(engine::Vec2(0.0f, getContentSize().height));
    return info->convertToWorldSpace(icon->getPosition());
}
