#pragma once
// The achievement hooks the catalogue calls after a purchase, an equip or an upgrade. There is
// no achievement list, so each hook checks nothing. Game thread only.
#include "engine/base/Value.h"

class GameState;

class Achievement {
public:
    static void didPurchaseCharacter();
    static void didPurchaseVehicle();
    static void didPurchaseGadget();
    static void didEquipGadget();
    static void didUpgradeWeapon();

    // Run hooks: the start of a run, its end (after the profile took the run in) and the end of
    // the tutorial.
    static void didGameStart(GameState* state);
    static void didFinishGame(GameState* state);
    static void didFinishTutorial();

    // From an older save: every key that holds "Achievement" and "Accomplished" is stored with
    // its old bool, unless the store holds true for it already.
    static void loadOldData(const engine::ValueMap& oldData);
};
