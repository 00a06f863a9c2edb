/*
 * Turns a kind into a new play object through a table of maker functions indexed by the kind's
 * value. GameEntity::create checks the range, calls the maker and only then stores type and name
 * in the result. The shared init marks an object alive once its collision part has been set up.
 */
#include "play/GameEntity.h"

#include "play/GameEntityNames.h"
#include "world/enemies/EnemyBoat.h"
#include "world/enemies/EnemyBomber.h"
#include "world/enemies/EnemyHelicopter.h"
#include "world/enemies/EnemyJetpack.h"
#include "world/enemies/EnemyMine.h"
#include "world/enemies/EnemyParachutist.h"
#include "world/enemies/EnemySubmarine.h"
#include "world/markers/Bird.h"
#include "world/markers/BullsEye.h"
#include "world/markers/Buoy.h"
#include "world/markers/Fish.h"
#include "world/markers/ItemBox.h"
#include "world/pickups/Bill.h"
#include "world/pickups/BonusLetter.h"
#include "world/pickups/Coin.h"
#include "world/pickups/PokerChip.h"
#include "world/pickups/PowerUp.h"
#include "world/pickups/Shamrock.h"
#include "world/pickups/SpecialCoin.h"

namespace {

using Maker = GameEntity* (*)(GameEntityType);

// The kind is ignored; the parameter is there so that this fits the same Maker signature as
// makeTyped.
template <class T> GameEntity* make(GameEntityType) {
    return T::create();
}
// Power-ups and bonus letters are initialised with the kind they stand for.
template <class T> GameEntity* makeTyped(GameEntityType type) {
    return T::create(type);
}

// Indexed by the kind; 0 and 37 (shots, made by the gun factory) make nothing.
constexpr Maker kMakers[] = {
    nullptr,                // 0
    make<EnemyHelicopter>,  // 1
    make<EnemyBoat>,        // 2
    make<EnemyParachutist>, // 3
    make<EnemyJetpack>,     // 4
    make<EnemyBomber>,      // 5
    make<EnemySubmarine>,   // 6
    make<EnemyMine>,        // 7
    make<ItemBox>,          // 8
    makeTyped<PowerUp>,     // 9 heavy machine gun
    makeTyped<PowerUp>,     // 10 rocket launcher
    makeTyped<PowerUp>,     // 11 flame shot
    makeTyped<PowerUp>,     // 12 spread gun
    makeTyped<PowerUp>,     // 13 laser
    makeTyped<PowerUp>,     // 14 cluster
    makeTyped<PowerUp>,     // 15 homing missile
    makeTyped<PowerUp>,     // 16 plasma
    makeTyped<PowerUp>,     // 17 cannon
    makeTyped<PowerUp>,     // 18 football
    makeTyped<PowerUp>,     // 19 red laser
    makeTyped<PowerUp>,     // 20 health pack
    makeTyped<PowerUp>,     // 21 advance
    makeTyped<PowerUp>,     // 22 samba
    makeTyped<BonusLetter>, // 23 B
    makeTyped<BonusLetter>, // 24 O
    makeTyped<BonusLetter>, // 25 N
    makeTyped<BonusLetter>, // 26 U
    makeTyped<BonusLetter>, // 27 S
    make<Coin>,             // 28
    make<SpecialCoin>,      // 29
    make<PokerChip>,        // 30
    make<Bill>,             // 31
    make<Buoy>,             // 32
    make<Fish>,             // 33
    make<BullsEye>,         // 34
    make<Shamrock>,         // 35
    make<Bird>,             // 36
};
constexpr int kMakerCount = static_cast<int>(sizeof(kMakers) / sizeof(kMakers[0]));
// Bird is 36, so the table must have 37 rows, and a kind added up to Bird without its row stops
// the build. Only the count is checked: two swapped rows would still compile and make the wrong
// objects.
static_assert(kMakerCount == static_cast<int>(GameEntityType::Bird) + 1, "one maker per kind 0..36");

} // namespace

GameEntity* GameEntity::create(GameEntityType type) {
    const int value = static_cast<int>(type);
    // Row 0 is a null pointer and must not be called, hence the strict lower bound. Gun is 37,
    // equal to kMakerCount, so the upper bound turns it away.
    if (value <= 0 || value >= kMakerCount) return nullptr;
    GameEntity* entity = kMakers[value](type);
    if (entity) entity->setIdentity(type);
    return entity;
}

bool GameEntity::init() {
    // On failure _alive keeps its default of false, so a half-made object never counts as a
    // target.
    if (!CollisionNode::init()) return false;
    _alive = true;
    return true;
}

void GameEntity::setIdentity(GameEntityType type) {
    _name = getGameEntityName(type);
    _type = type;
}
