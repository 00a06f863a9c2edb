#include "world/pickups/SpecialCoin.h"

#include <algorithm>
#include <cstdlib>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/text/NumberFormat.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/effects/Sfx.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/PrizeParts.h"

namespace {

constexpr int kFrames = 9;

} // namespace

SpecialCoin* SpecialCoin::create() {
    return engine::createRef(new (std::nothrow) SpecialCoin(), [](SpecialCoin* o) { return o->init(); });
}

bool SpecialCoin::init() {
    if (!GameEntity::init()) return false;
    _motion.floating = false;
    _motion.launch(0);
    engine::Sprite* sprite = createWorldSprite("specialCoin01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("specialCoin%.2d.png", kFrames, 0.075f))
        sprite->runAction(loop);
    addRisingSun(this, "specialCoinRisingSun.png", 6.0f, engine::Color3B(0, 255, 0));
    return true;
}

void SpecialCoin::createBody() {
    createBodyWithShape("coin");
}

void SpecialCoin::update(float dt) {
    if (_motion.findCollector(this) >= 0) {
        engine::RefPtr<SpecialCoin> self(this);
        const engine::Vec2 position = getPosition();
        if (GameState* state = getGameState()) ++state->specialCoins;
        ++GameManager::getInstance()->_specialCoins;
        if (PlayHost* host = PlayHost::of(this)) host->addPickEntityParticles(position);
        if (GameLayer* layer = getPlayGameLayer(this)) layer->addSpecialCoinLabel(1, position);
        SoundManager::playEffect("fish.ogg");
        removeFromParent();
        return;
    }
    _motion.move(this, dt, engine::Vec2());
    if (_motion.shouldLeave(this)) removeFromParent();
}

engine::Node* SpecialCoin::createSpecialCoinPrizeNode() {
    const int n =
        std::max(static_cast<int>(engine::Director::getInstance()->getWindowSize().height * 0.4f), 1);
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    for (int i = 0; i < 8; ++i) {
        engine::Sprite* coin = createWorldSprite("specialCoin01.png");
        coin->setScale(1.25f);
        node->addChild(coin);
        if (engine::Action* loop = createLoopAnimation("specialCoin%.2d.png", kFrames, 0.05f))
            coin->runAction(loop);
        // In this order: the sideways offset, the height, the rotation.
        const float offset = static_cast<float>(rand() % n) - 0.5f * static_cast<float>(n);
        const float height = static_cast<float>(rand() % n) * 0.8f + 0.2f * static_cast<float>(n);
        const float turn = static_cast<float>(rand() % 360 - 180);
        coin->runAction(engine::Spawn::create(
            engine::JumpBy::create(1.0f, engine::Vec2(offset, 0.0f), height, 1),
            engine::RotateBy::create(1.0f, turn),
            engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeOut::create(0.3f))));
    }
    if (engine::ParticleSystem* particles =
            ParticleManager::getInstance()->createParticlesWithFile("particlesPickEntity.plist")) {
        particles->setBlendFunc(engine::kAdditive);
        node->addChild(particles, 1);
    }
    if (engine::Sprite* halo = Sfx::createPickHalo()) node->addChild(halo, 1);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
    return node;
}

engine::Node* SpecialCoin::createSpecialCoinPrizeNode(int amount) {
    engine::Node* node = createSpecialCoinPrizeNode();
    engine::Label* label = engine::Label::createWithBitmapFont(
        "fontMedium.fnt", NumberFormat::formatInteger(amount), engine::TextHAlignment::Left, 0);
    if (label) {
        label->setColor(engine::Color3B(149, 203, 38));
        node->addChild(label);
        const float rise = 2.0f * label->getContentSize().height;
        label->runAction(engine::Spawn::create(engine::MoveBy::create(2.5f, engine::Vec2(0.0f, rise)),
                                               engine::FadeOut::create(3.0f)));
    }
    return node;
}
