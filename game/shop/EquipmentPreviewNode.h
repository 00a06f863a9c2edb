#pragma once
// Player 1's gear for a run, as a small panel: a top row of six frames ("avatarPreviewFrame.png",
// 0.55 of a frame's width apart, each drawn over its right-hand neighbour) with the avatar, the
// vehicle and the run's four gadget slots, and below it the first weapon and the avatar's four
// weapons at scale 1.4, each with its five stars and, when both balances cover its next level
// below level 5, a pulsing upgrade mark. Every picture is a button that opens the shop on its
// item (an empty gadget frame: on the gadgets); takeRunState is handed to the shop so that the
// game-over screen's shop returns to that screen.
//
// Read once when built: the panel does not follow later changes of the run or the profile.
// It never owns the run state. Game thread only.
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
} // namespace engine
class GameState;

class EquipmentPreviewNode : public engine::Node {
public:
    static constexpr float kStepOfFrame = 0.55f; // of a frame's width
    static constexpr float kWeaponScale = 1.4f;
    static constexpr int kUpgradeMarkTag = 100; // on a weapon item

    // Autoreleased; null only when the engine's node cannot be made.
    static EquipmentPreviewNode* create(GameState* state);
    bool init(GameState* state);

    void didTapAvatarItem();
    void didTapVehicleItem();
    void didTapGadgetItem(engine::Ref* sender); // the sender's tag: slot 1 to 4
    void didTapWeaponItem(engine::Ref* sender); // the sender's user data: its WeaponConfig

    engine::Menu* getMenu() const { return _menu; }
    engine::MenuItemSprite* getAvatarItem() const { return _avatarItem; }
    engine::MenuItemSprite* getVehicleItem() const { return _vehicleItem; }
    engine::MenuItemSprite* getGadgetItem(int slot) const; // 1 to 4
    const std::vector<engine::MenuItemSprite*>& getWeaponItems() const { return _weaponItems; }

    GameState* runState = nullptr; // not owned
    bool takeRunState = false;

protected:
    EquipmentPreviewNode() = default;

private:
    engine::Menu* _menu = nullptr;
    engine::MenuItemSprite* _avatarItem = nullptr;
    engine::MenuItemSprite* _vehicleItem = nullptr;
    engine::MenuItemSprite* _gadgetItems[4] = {};
    std::vector<engine::MenuItemSprite*> _weaponItems;
};
