/*
 * Ties the shared pickup motion to the run's chip counters. Each update either completes a pick
 * and stops there, or moves the chip and removes it once it has left the layer, so a collected
 * chip is not moved again. Counters are raised before the label and the achievement check, which
 * both rely on the new totals.
 */
#include "world/pickups/PokerChip.h"

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "rewards/Achievement.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/PrizeParts.h"

PokerChip* PokerChip::create() {
    return engine::createRef(new (std::nothrow) PokerChip(), [](PokerChip* o) { return o->init(); });
}

bool PokerChip::init() {
    if (!GameEntity::init()) return false;
    _motion.floating = false;
    _motion.launch(0);
    engine::Sprite* sprite = createWorldSprite("pokerChip01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("pokerChip%.2d.png", 18, 0.075f)) sprite->runAction(loop);
    addRisingSun(this, "pokerChipRisingSun.png", 4.0f, engine::Color3B(255, 255, 255));
    return true;
}

void PokerChip::createBody() {
    createBodyWithShape("pokerChip");
}

void PokerChip::update(float dt) {
    if (_motion.findCollector(this) >= 0) {
        // Holds the chip alive until the branch ends, as removeFromParent may drop the last other
        // reference.
        engine::RefPtr<PokerChip> self(this);
        const engine::Vec2 position = getPosition();
        GameState* state = getGameState();
        if (state) {
            ++state->pokerChips;
            ++state->pokerChipsToPlay;
            ++state->pokerChipsSinceLastPoker;
        }
        if (PlayHost* host = PlayHost::of(this)) host->addPickEntityParticles(position);
        // Shows the total with this chip included: 4 on offer before the pick shows 5. Without a
        // run state it shows 1.
        if (GameLayer* layer = getPlayGameLayer(this))
            layer->addPokerChipQuantityLabel(state ? state->pokerChipsToPlay : 1, position);
        if (state) Achievement::didPickPokerChip(state);
        SoundManager::playEffect("pokerChip.ogg");
        removeFromParent();
        return;
    }
    // The zero pull means the magnet gadget does not attract chips.
    _motion.move(this, dt, engine::Vec2());
    if (_motion.shouldLeave(this)) removeFromParent();
}
