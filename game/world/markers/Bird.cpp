/*
 * Flies a catchable bird leftwards across the play layer. Each update moves it first, then tests
 * the characters in the host's order; the first one touching it takes the catch, so one bird
 * counts once.
 */
#include "world/markers/Bird.h"

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/Pickup.h"

Bird* Bird::create() {
    return engine::createRef(new (std::nothrow) Bird(), [](Bird* o) { return o->init(); });
}

bool Bird::init() {
    if (!GameEntity::init()) return false;
    engine::Sprite* sprite = createWorldSprite("birdBird01.png");
    sprite->setScale(1.5f);
    if (engine::Action* loop = createLoopAnimation("birdBird%.2d.png", 5, 0.08f)) sprite->runAction(loop);
    addChild(sprite, 0);
    const float w = getPlayLayerSize(this).width;
    setPosition(1.1f * w, SeaLayer::getDefaultHeight() + 7.0f * getPTMRatio());
    // On a layer 1000 points wide the bird starts at x 1100 and is dropped below -100.
    _removalX = -0.1f * w;
    return true;
}

void Bird::createBody() {
    createBodyWithShape("bird");
}

void Bird::update(float dt) {
    setPositionX(getPositionX() - kSpeed * getPTMRatio() * dt);
    if (PlayHost* host = PlayHost::of(this)) {
        for (int i = 0; i < host->getCharacterCount(); ++i) {
            CollisionNode* character = host->getCharacter(i);
            if (!character || !character->checkCollision(this)) continue;
            // Holds the bird until the return, since leaving the parent may release the last other
            // reference.
            engine::RefPtr<Bird> self(this);
            if (GameState* state = getGameState()) ++state->birdsCaught;
            host->addPickEntityParticles(getPosition());
            SoundManager::playEffect("fish.ogg");
            removeFromParent();
            return;
        }
    }
    if (getPositionX() < _removalX) removeFromParent();
}
