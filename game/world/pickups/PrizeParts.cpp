/*
 * Builds the decorations of prizes and finds the play objects around a node. The look-ups build on
 * each other: a body leads to its collision world, that to its layer node, and a cast to the play
 * layer; each missing link yields null instead of an error. The reward pieces are nodes driven by
 * their own actions, so a caller only places them and needs no update code.
 */
#include "world/pickups/PrizeParts.h"

#include <algorithm>
#include <cstdlib>

#include "core/media/ParticleManager.h"
#include "core/text/NumberFormat.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"
#include "play/GameLayer.h"
#include "play/effects/Sfx.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"

engine::Sprite* addRisingSun(engine::Node* parent, const std::string& frameName, float scale,
                             const engine::Color3B& color) {
    engine::Sprite* halo = createWorldSprite(frameName);
    halo->setBlendFunc(engine::kAdditive);
    halo->setScale(scale);
    halo->setOpacity(192);
    halo->setColor(color);
    halo->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360.0f)));
    // The negative z puts the halo behind the parent and its other children at 0 or above. As a
    // child it moves and leaves with the parent.
    parent->addChild(halo, -1);
    return halo;
}

engine::Node* getPlayLayerNode(const CollisionNode* node) {
    const b2Body* body = node ? node->getBody() : nullptr;
    if (!body) return nullptr;
    // The body knows only its physics world, so the collision world that owns it is searched for
    // by that pointer.
    CollisionWorld* world = CollisionWorld::findWorld(body->GetWorld());
    return world ? world->getGameLayerNode() : nullptr;
}

GameLayer* getPlayGameLayer(const CollisionNode* node) {
    return dynamic_cast<GameLayer*>(getPlayLayerNode(node));
}

CollisionNode* getPlayerOneCharacter(const CollisionNode* node) {
    const PlayHost* host = PlayHost::of(node);
    if (!host) return nullptr;
    // Matches on the player number and not on index 0, so the result holds whatever order the
    // characters are in.
    for (int i = 0; i < host->getCharacterCount(); ++i)
        if (host->getCharacterPlayer(i) == 1) return host->getCharacter(i);
    return nullptr;
}

engine::Node* createPrizeBurstNode(const std::string& frameName,
                                   const std::function<engine::Action*()>& makeLoop) {
    // The spread follows the window: a height of 600 gives n = 240 and sideways offsets from -120
    // to 119. The lower bound of 1 keeps the remainders below from dividing by zero.
    const int n =
        std::max(static_cast<int>(engine::Director::getInstance()->getWindowSize().height * 0.4f), 1);
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    for (int i = 0; i < 8; ++i) {
        engine::Sprite* coin = createWorldSprite(frameName);
        coin->setScale(1.25f);
        node->addChild(coin);
        // The maker is called once per coin because a running action belongs to a single node; an
        // empty function or a null result leaves the coin still.
        if (engine::Action* loop = makeLoop ? makeLoop() : nullptr) coin->runAction(loop);
        // In this order: the sideways offset, the height, the rotation.
        const float offset = static_cast<float>(rand() % n) - 0.5f * static_cast<float>(n);
        // At least a fifth of n, so no coin stays flat: with n = 240 the jumps reach from 48 to
        // about 239 points.
        const float height = static_cast<float>(rand() % n) * 0.8f + 0.2f * static_cast<float>(n);
        const float turn = static_cast<float>(rand() % 360 - 180);
        // The three run together and end at 1 s: the fade waits 0.7 s and takes the last 0.3 s.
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
    // Timed to the coins' one second; removing the node takes coins, particles and halo with it.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
    return node;
}

void addPrizeAmountLabel(engine::Node* node, int amount, const engine::Color3B& color) {
    engine::Label* label = engine::Label::createWithBitmapFont(
        "fontMedium.fnt", NumberFormat::formatInteger(amount), engine::TextHAlignment::Left, 0);
    if (!label) return;
    label->setColor(color);
    node->addChild(label);
    // Taken from the label's own height, so the climb scales with the font.
    const float rise = 2.0f * label->getContentSize().height;
    // The rise ends at 2.5 s and the fade goes on to 3 s, so the number rests briefly before it is
    // gone. No step removes the label; it leaves with its node.
    label->runAction(engine::Spawn::create(engine::MoveBy::create(2.5f, engine::Vec2(0.0f, rise)),
                                           engine::FadeOut::create(3.0f)));
}
