/*
 * Turns a kind into its icons, halo colour, sound and effect through one table, and runs the
 * power-up from its drop to its pick. init reads the table for the looks, update looks for a
 * collector before moving, and pick applies the effect, shows the flash and particles, tells the
 * HUD and removes the node. The static look-ups read the same table, so screens outside the run
 * show the same icons as the pickup.
 */
#include "world/pickups/PowerUp.h"

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "hud/GUILayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/pickups/ConfettiNode.h"
#include "world/pickups/PrizeParts.h"

namespace {

using E = GameEntityType;

// What a pick does; the kinds that load a weapon share one value, and weaponOf tells them apart.
enum class Effect { LoadWeapon, HealthPack, Advance, Samba };

struct PowerUpRow {
    E type;
    const char* smallIcon;
    const char* largeIcon;
    engine::Color3B halo;
    // An empty string means that the pick is silent; the pointer itself must not be null, because
    // pick reads its first character.
    const char* pickSound;
    Effect effect;
};

// clang-format off
const PowerUpRow kPowerUps[] = {
    {E::PowerUpHeavyMachineGun, "powerUpIconHeavyMachineGun.png", "armoryIconHeavyMachineGun.png", {255, 255, 0},   "powerUpHeavyMachineGun.ogg", Effect::LoadWeapon},
    {E::PowerUpRocketLauncher,  "powerUpIconRocketLauncher.png",  "armoryIconRocketLauncher.png",  {50, 200, 255},  "powerUpRocketLauncher.ogg",  Effect::LoadWeapon},
    {E::PowerUpFlameShot,       "powerUpIconFlameShot.png",       "armoryIconFlameShot.png",       {255, 0, 0},     "powerUpFlameThrower.ogg",    Effect::LoadWeapon},
    {E::PowerUpSpreadGun,       "powerUpIconSpreadGun.png",       "armoryIconSpreadGun.png",       {0, 255, 0},     "powerUpSpreadGun.ogg",       Effect::LoadWeapon},
    {E::PowerUpLaser,           "powerUpIconLaser.png",           "armoryIconLaser.png",           {50, 200, 255},  "powerUpLaserGun.ogg",        Effect::LoadWeapon},
    {E::PowerUpCluster,         "powerUpIconCluster.png",         "armoryIconCluster.png",         {255, 127, 0},   "powerUpCluster.ogg",         Effect::LoadWeapon},
    {E::PowerUpHomingMissile,   "powerUpIconHomingMissile.png",   "armoryIconHomingMissile.png",   {0, 255, 0},     "powerUpHomingMissile.ogg",   Effect::LoadWeapon},
    {E::PowerUpPlasma,          "powerUpIconPlasma.png",          "armoryIconPlasma.png",          {255, 0, 255},   "powerUpPlasma.ogg",          Effect::LoadWeapon},
    {E::PowerUpCannon,          "powerUpIconCannon.png",          "armoryIconCannon.png",          {255, 0, 0},     "powerUpCannon.ogg",          Effect::LoadWeapon},
    {E::PowerUpFootball,        "powerUpIconFootball.png",        "armoryIconFootball.png",        {255, 255, 0},   "powerUpFootball.ogg",        Effect::LoadWeapon},
    {E::PowerUpRedLaser,        "powerUpIconRedLaser.png",        "armoryIconRedLaser.png",        {255, 0, 0},     "powerUpRedLaser.ogg",        Effect::LoadWeapon},
    {E::PowerUpHealthPack,      "powerUpIconHealthPack.png",      "armoryIconHealthPack.png",      {255, 127, 0},   "powerUpHealthPack.ogg",      Effect::HealthPack},
    {E::PowerUpAdvance,         "armoryIconAdvance.png",          "armoryIconAdvance.png",         {255, 255, 0},   "",                           Effect::Advance},
    {E::PowerUpSamba,           "powerUpIconSamba.png",           "powerUpIconSamba.png",          {255, 0, 255},   "powerUpSamba.ogg",           Effect::Samba},
};
// clang-format on

const PowerUpRow* findRow(E type) {
    for (const PowerUpRow& row : kPowerUps)
        if (row.type == type) return &row;
    // Callers must handle null: the look-ups return defaults, and pick skips the sound and the
    // effect but still shows the pick and removes the node.
    return nullptr;
}

// A weapon kind t loads weapon t - 7.
WeaponType weaponOf(E type) {
    // Kind 9 gives weapon 2 and kind 19 gives weapon 12. The cast checks nothing, so it relies on
    // both enums keeping the same order and on being called only for rows marked LoadWeapon.
    return static_cast<WeaponType>(static_cast<int>(type) - 7);
}

} // namespace

std::string PowerUp::getSmallIconFrameName(GameEntityType type) {
    const PowerUpRow* row = findRow(type);
    return row ? row->smallIcon : "";
}

std::string PowerUp::getLargeIconFrameName(GameEntityType type) {
    const PowerUpRow* row = findRow(type);
    return row ? row->largeIcon : "";
}

engine::Color3B PowerUp::getRisingSunColor(GameEntityType type) {
    const PowerUpRow* row = findRow(type);
    return row ? row->halo : engine::Color3B(255, 255, 255);
}

std::string PowerUp::getPickSound(GameEntityType type) {
    const PowerUpRow* row = findRow(type);
    return row ? row->pickSound : "";
}

PowerUp* PowerUp::create(GameEntityType type) {
    return engine::createRef(new (std::nothrow) PowerUp(), [&](PowerUp* o) { return o->init(type); });
}

// The kind is stored before anything else is built, since pick later finds its row by it. Motion
// needs no kind here: the constructor has already chosen the row that all power-ups share.
bool PowerUp::init(GameEntityType type) {
    if (!GameEntity::init()) return false;
    _kind = type;
    _motion.floating = false;
    _motion.launch(0);
    addChild(createWorldSprite(getSmallIconFrameName(type)), 0, kSpriteTag);
    addRisingSun(this, "powerUpRisingSun.png", 4.0f, getRisingSunColor(type));
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    // A starting place above the window: on one of 1000 by 600 points it is (750, 750), a quarter
    // of the height over the top edge.
    setPosition(engine::Vec2(0.75f * window.width, 1.25f * window.height));
    return true;
}

void PowerUp::createBody() {
    // One circle for every kind, fitted to the heavy machine gun's icon.
    engine::Sprite* fit = createWorldSprite("powerUpIconHeavyMachineGun.png");
    // The sprite only lends its size to the circle and is not added to the node, so the body does
    // not vary with the icon shown.
    createCircleBody(fit);
    updateFastCollisions();
}

void PowerUp::update(float dt) {
    const int collector = _motion.findCollector(this);
    if (collector >= 0) {
        PlayHost* host = PlayHost::of(this);
        // findCollector returns a character index, while pick needs a player number, so the host
        // translates one into the other.
        pick(host ? host->getCharacterPlayer(collector) : 1);
        return;
    }
    // With a zero pull the magnet never moves a power-up, in the air or afloat.
    _motion.move(this, dt, engine::Vec2());
    if (_motion.shouldLeave(this)) removeFromParent();
}

void PowerUp::pick(int player) {
    engine::RefPtr<PowerUp> self(this); // the pick may reach listeners; stay valid to the end
    const PowerUpRow* row = findRow(_kind);
    GameState* state = getGameState();
    PlayHost* host = PlayHost::of(this);
    if (row) {
        // Tests the first character, so the empty name of the advance never reaches the sound
        // manager.
        if (*row->pickSound) SoundManager::playEffect(row->pickSound);
        switch (row->effect) {
        case Effect::LoadWeapon:
            if (state) state->loadWeapon(weaponOf(_kind), player);
            break;
        case Effect::HealthPack:
            if (state) {
                // Player 1 uses slot 0 and any other number slot 1, which keeps the index within
                // two entries.
                const int i = player == 1 ? 0 : 1;
                // Adds one life below the maximum and otherwise sets the maximum: with maxLives 3,
                // 2 becomes 3 and 3 stays 3.
                state->lives[i] = state->lives[i] < state->maxLives ? state->lives[i] + 1 : state->maxLives;
            }
            break;
        case Effect::Samba:
            // Creating the node already starts the music and the dance, so it is made only when
            // there is a host to hold it; without a parent it would not run to its end.
            if (host) host->addNodeInParticlesContainer(ConfettiNode::create());
            break;
        case Effect::Advance:
            break;
        }
    }
    // Read while the power-up is still on the layer; the flash, the particles and the HUD all use
    // this one point.
    const engine::Vec2 position = getPosition();
    auto* main = static_cast<engine::Sprite*>(getChildByTag(kSpriteTag));
    if (host && main) {
        engine::Sprite* flash = engine::Sprite::create();
        // Copies the frame from the power-up's own sprite, so the flash shows the icon of the kind
        // that was picked.
        if (engine::SpriteFrame* frame = main->getSpriteFrame()) flash->setSpriteFrame(frame);
        flash->setBlendFunc(engine::kAdditive);
        flash->setPosition(position);
        // Over half a second the copy doubles in size and fades, then removes itself. It hangs on
        // the particles container and not on this node, so it outlasts the removal below.
        flash->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleBy::create(0.5f, 2.0f)),
            engine::RemoveSelf::create()));
        host->addNodeInParticlesContainer(flash);
    }
    if (host) host->addPickEntityParticles(position);
    GameScene* scene = getGameScene();
    // Called after the effect, so the HUD finds the new weapon or life count already in the run
    // state.
    if (GUILayer* hud = scene ? scene->getGUILayer() : nullptr) hud->didPickPowerUp(_kind, position, player);
    if (state) ++state->powerUpsTaken;
    removeFromParent();
}
