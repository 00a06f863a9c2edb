/*
 * Drops a collectable letter into play and reports it when a character touches it. PickupMotion
 * does the launch, fall, drift and touch test, while this class supplies the picture, the body and
 * the result of a pick. The frame table serves both the falling letter and the nodes made for the
 * HUD.
 */
#include "world/pickups/BonusLetter.h"

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "hud/GUILayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/PrizeParts.h"

namespace {

using E = GameEntityType;
struct LetterRow {
    E type;
    const char* frame;
};
constexpr LetterRow kLetters[] = {
    {E::BonusB, "bonusLetterB.png"}, {E::BonusO, "bonusLetterO.png"}, {E::BonusN, "bonusLetterN.png"},
    {E::BonusU, "bonusLetterU.png"}, {E::BonusS, "bonusLetterS.png"},
};

} // namespace

const char* BonusLetter::getLetterFrameName(GameEntityType type) {
    for (const LetterRow& row : kLetters)
        if (row.type == type) return row.frame;
    return "";
}

BonusLetter* BonusLetter::create(GameEntityType type) {
    return engine::createRef(new (std::nothrow) BonusLetter(), [&](BonusLetter* o) { return o->init(type); });
}

bool BonusLetter::init(GameEntityType type) {
    if (!GameEntity::init()) return false;
    _letter = type;
    // Cleared before the launch so that the letter begins in the air; 0 sends it up without a
    // sideways angle.
    _motion.floating = false;
    _motion.launch(0);
    const char* frame = getLetterFrameName(type);
    if (*frame) addChild(createWorldSprite(frame), 1);
    addRisingSun(this, "powerUpRisingSun.png", 4.0f, engine::Color3B(255, 255, 0));
    return true;
}

void BonusLetter::createBody() {
    // One circle for every letter, fitted to the B.
    createCircleBody(createWorldSprite("bonusLetterB.png"));
    updateFastCollisions();
}

void BonusLetter::update(float dt) {
    if (_motion.findCollector(this) >= 0) {
        pick();
        // pick has taken the letter out of the scene, so it must not be moved or tested again in
        // this call.
        return;
    }
    // The zero vector stands where Coin passes its magnet pull, so the magnet does not attract
    // letters.
    _motion.move(this, dt, engine::Vec2());
    if (_motion.shouldLeave(this)) removeFromParent();
}

void BonusLetter::pick() {
    // Holds the letter until the method returns, since removeFromParent may drop the last other
    // reference.
    engine::RefPtr<BonusLetter> self(this);
    const engine::Vec2 position = getPosition();
    if (PlayHost* host = PlayHost::of(this)) host->addPickEntityParticles(position);
    GameScene* scene = getGameScene();
    // The HUD gets the position as well as the kind, copied before the letter is removed.
    if (GUILayer* hud = scene ? scene->getGUILayer() : nullptr) hud->didPickBonusLetter(_letter, position);
    if (GameState* state = getGameState()) state->lastBonusLetter = _letter;
    SoundManager::playEffect("bonus.ogg");
    removeFromParent();
}

engine::Node* BonusLetter::createBonusNode(GameEntityType type, bool collected) {
    engine::Node* node = engine::Node::create();
    const char* frame = getLetterFrameName(type);
    if (!*frame) return node;
    engine::Sprite* sprite = createWorldSprite(frame);
    sprite->setOpacity(collected ? 255 : 100);
    node->addChild(sprite);
    return node;
}
