#pragma once
// The shop: one of the two scenes the scene manager loads. Its content, built in loadScene
// once its 113 sheets and 22 voices are ready, in code:
//   z 0        "shopBackground.png", opaque, covering the window
//   z 2 tag 5  the currency header, this scene its delegate
//   z 3 tag 1  the shop body (ShopLayer)
//   z 3        the menu of the back button, left on the header's middle line
//   z 4        the gadget replacement layer, while open
//   z 5 tag 3  the first-upgrade tutorial's overlay, while shown
//   z 6        the missions or multiplier pop-up, while open
//   z 7 tag 6  the notification queue
// It opens on, by the first that applies: the first-upgrade tutorial (weaponUpgradeTutorial,
// set by a game-over screen), itemToShow (set by the opener), initialCategory (weapons unless
// an opener asked for the gadgets before loadScene).
//
// The tutorial starts only when the first weapon's card is the pistol at level 0, its catalogue
// price is free and the balances cover its next level; otherwise the flag is cleared and the
// shop behaves as opened from the menu, so the player is never held under an overlay he cannot
// leave. Started, it dims the shop, lays a pulsing copy of the pistol's card over the real one
// and swallows every other touch (the back key is ignored); the upgrade clears the flag, slides
// a banner in and removes the overlay 5 s later.
//
// Ownership of the run state: released by the running play scene only when the switch to the
// shop is accepted (didStartTransition), owned by the shop until an accepted switch hands it
// to a new play scene (the back button), destroyed with the shop otherwise (the back key goes
// to the main menu). Leaving the stage clears the new-items count and every new mark and stops
// all sound. Game thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/scenes/BuildTextureLoader.h"
#include "core/scenes/ResourceScene.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/events/KeyCode.h"
#include "kinds/GadgetType.h"
#include "shop/GadgetLayerDelegate.h"
#include "shop/HeaderLayerDelegate.h"
#include "shop/ShopCategory.h"
#include "shop/ShopItemDelegate.h"

namespace engine {
class Event;
class KeyboardListener;
} // namespace engine
class GameState;
class ItemConfig;
class ShopItem;
class ShopLayer;

class ShopScene : public ResourceScene,
                  public HeaderLayerDelegate,
                  public GadgetLayerDelegate,
                  public ShopItemDelegate {
public:
    static constexpr int kShopLayerTag = 1;
    static constexpr int kTutorialTag = 3;
    static constexpr int kTutorialCardTag = 4; // inside the overlay
    static constexpr int kHeaderTag = 5;
    static constexpr int kNotificationTag = 6;
    static constexpr float kTutorialFadeSeconds = 2.0f;
    static constexpr float kTutorialBannerSeconds = 5.0f;

    // Autoreleased. With takeRunState the shop takes the run state of the play scene that is
    // running when the switch to the shop is accepted (none when it is no play scene).
    static ShopScene* create(bool takeRunState);
    ~ShopScene() override;

    std::vector<std::string> getNonPreloadTextureFilenames() override; // 113 sheets
    std::vector<std::string> getPreloadTextureFilenames() override;    // none
    std::vector<std::string> getSoundFilenames() override;             // the 22 avatar voices
    // Loads the textures the build draws in the background, before loadScene; once the sheets
    // are registered, makes the body's cards ahead, kBlankCardsPerFrame a frame.
    bool loadWhileWaiting() override;
    static constexpr size_t kBlankCardsPerFrame = 6;
    size_t getBlankCardCount() const { return _blankCards.size(); } // made ahead, not yet taken
    void loadScene() override;
    void didFinishTransition() override; // starts the shop music
    void didStartTransition() override;  // takes the run state over when asked to
    void onExit() override;

    virtual bool init(bool takeRunState);
    // Back to a play scene holding this shop's run state (the main menu with a new one when
    // the shop holds none). The state changes hands only when the switch is accepted; a press
    // while a switch runs leaves it with the shop.
    virtual void didTapBackButton();
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- HeaderLayerDelegate: the pop-ups at z 6 ---
    void didTapMissionsButton() override;
    void didTapMultiplierButton() override;

    // The gadgets category; before loadScene, the category the shop will open on.
    void showGadgetScroll();
    // The gadgets category and the layer that replaces (gadget set) or removes (None) an
    // equipped gadget; `gadget` waits in pendingGadget for the player's choice.
    void showCurrentGadgetsFormWithGadgetReplacement(GadgetType gadget);
    // The chosen gadget comes off and the pending one goes on; None (an empty slot) changes
    // nothing. The body's slots and gadget cards are refreshed either way.
    void willCloseWithGadgetSelection(GadgetType selected) override;

    // --- ShopItemDelegate: the tutorial's card only; the upgrade ends the tutorial ---
    void didNotEnoughCoins() override {}
    void didNotEnoughSpecialCoins() override {}
    void didBuyAvatar(AvatarType) override {}
    void didBuyVehicle(VehicleType) override {}
    void didBuyGadget(GadgetType) override {}
    void didUpgradeWeapon(WeaponType weapon) override;
    void didEquipAvatar(AvatarType) override {}
    void didEquipVehicle(VehicleType) override {}
    void didEquipGadget(GadgetType) override {}
    void didUnequipGadget(GadgetType) override {}

    ShopLayer* getShopLayer() const; // null before loadScene
    std::string getScrollString() const;
    engine::Node* getTutorialLayer() const; // the overlay while it is shown

    bool weaponUpgradeTutorial = false;
    ItemConfig* itemToShow = nullptr; // not owned: catalogue items live for the program
    std::unique_ptr<GameState> runState;
    ShopCategory initialCategory = ShopCategory::Weapons;
    GadgetType pendingGadget = GadgetType::None;
    bool takeRunState = false;

protected:
    ShopScene() = default;

private:
    // False, with the flag cleared, when its conditions do not hold.
    bool startWeaponUpgradeTutorial();

    engine::RefPtr<engine::KeyboardListener> _keyboardListener;
    // Cards made while the doors are shut, for the body that loadScene builds.
    bool makeBlankCards();

    BuildTextureLoader _buildTextures;
    engine::Vector<ShopItem*> _blankCards;
};
