#pragma once
// The two-player setup's panel, read from "MultiplayerMenu.ccbi": four paged carousels (player
// 1's and player 2's avatars, then their vehicles) with one entry per catalogue item, a select
// button per player and the play button. An item that is not owned carries a price button that
// buys it on the spot. A player confirms the avatar and vehicle centred in his two carousels with
// his select button; once confirmed, his carousels stop and show only his choice, and the other
// player can take neither of them (greyed in his carousels). With both confirmed the play button
// stores the four choices and starts a two-player run in a new play scene.
//
// Entry i of an avatar carousel shows avatars[i], of a vehicle carousel vehicles[i]; the lists
// point at the catalogue's long-lived items. A purchase reaches the store as one batch (the owned
// flag, the balances and the spent totals). Game thread only.
#include <vector>

#include "core/ui/ScrollLayerDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine
class AvatarConfig;
class ItemConfig;
class PagedScrollLayer;
class VehicleConfig;

class MultiplayerMenuNode : public engine::Node, public ScrollLayerDelegate {
public:
    static constexpr const char* kLayoutFile = "MultiplayerMenu.ccbi";
    static constexpr int kBackgroundTag = 1;
    static constexpr int kLabelPlayer1Tag = 2;
    static constexpr int kLabelPlayer2Tag = 3;
    static constexpr int kLabelCharacterTag = 4;
    static constexpr int kLabelVehicleTag = 5;
    static constexpr int kMenuTag = 6;
    static constexpr int kItemPlayTag = 7;
    static constexpr int kItemSelectPlayer1Tag = 8;
    static constexpr int kItemSelectPlayer2Tag = 9;
    static constexpr int kLabelPlayTag = 10;
    static constexpr int kLabelSelectPlayer1Tag = 11;
    static constexpr int kLabelSelectPlayer2Tag = 12;
    static constexpr int kLineCharacterTag = 13;
    static constexpr int kLineVehicleTag = 14;
    static constexpr int kItemScreenTag = 15;
    static constexpr int kSpriteSharedScreenTag = 16;
    static constexpr int kSpriteSplitScreenTag = 17;
    static constexpr int kLabelSharedScreenTag = 18;
    static constexpr int kLabelSplitScreenTag = 19;
    static constexpr int kLabelScreenTag = 20;
    static constexpr int kScrollCharactersPlayer1Tag = 50;
    static constexpr int kScrollCharactersPlayer2Tag = 51;
    static constexpr int kScrollVehiclesPlayer1Tag = 52;
    static constexpr int kScrollVehiclesPlayer2Tag = 53;
    static constexpr int kPriceMenuTag = 54; // in an entry
    static constexpr int kPreviewTag = 55;   // in an entry
    static constexpr uint8_t kGreyedOpacity = 60;
    static constexpr uint8_t kHighlightOpacity = 160;

    // Autoreleased; reads the layout and configures the panel. Null only when the engine's node
    // cannot be made; a missing layout leaves the panel without its tagged children.
    static MultiplayerMenuNode* create();

    // Builds the carousels from the catalogue and the profile's four choices, then refreshes.
    void configure();
    // The price button of an item, bound to buying it.
    engine::Menu* getMenuForScroll(ItemConfig* item);
    // Buys the item when both balances cover the price; otherwise nothing changes.
    void buy(ItemConfig* item);
    // Every button, label, carousel and entry from the two flags and the four indices.
    void updateMenuItems();
    // Drops the price buttons of purchased items from all four carousels.
    void updateScrollItems();

    bool canSelectPlayer1() const;
    bool canSelectPlayer2() const;
    bool canPlay() const { return isPlayer1Selected && isPlayer2Selected; }
    bool isSameAvatarOrVehicleSelected() const;

    int getAvatarIndexPlayer1() const;
    int getAvatarIndexPlayer2() const;
    int getVehicleIndexPlayer1() const;
    int getVehicleIndexPlayer2() const;

    engine::Sprite* getSpriteBackground() const;
    engine::Label* getLabelPlayer1() const;
    engine::Label* getLabelPlayer2() const;
    engine::Label* getLabelCharacter() const;
    engine::Label* getLabelVehicle() const;
    engine::Menu* getMenu() const;
    engine::MenuItemSprite* getItemPlay() const;
    engine::MenuItemSprite* getItemSelectPlayer1() const;
    engine::MenuItemSprite* getItemSelectPlayer2() const;
    engine::Label* getLabelPlay() const;
    engine::Label* getLabelSelectPlayer1() const;
    engine::Label* getLabelSelectPlayer2() const;
    engine::Sprite* getHorizontalLineCharacter() const;
    engine::Sprite* getHorizontalLineVehicle() const;
    engine::MenuItemSprite* getItemScreen() const;
    engine::Sprite* getSpriteSharedScreen() const;
    engine::Sprite* getSpriteSplitScreen() const;
    engine::Label* getLabelSharedScreen() const;
    engine::Label* getLabelSplitScreen() const;
    engine::Label* getLabelScreen() const;
    PagedScrollLayer* getScrollCharactersPlayer1() const;
    PagedScrollLayer* getScrollCharactersPlayer2() const;
    PagedScrollLayer* getScrollVehiclesPlayer1() const;
    PagedScrollLayer* getScrollVehiclesPlayer2() const;

    void didTapSelectPlayer1Item();
    void didTapSelectPlayer2Item();
    // Stores the four choices and saves; GameScene::create(true, 2, elite, null) through the doors,
    // elite when it is selected and the rank level is at least 10.
    void didTapPlayItem();
    void didTapScreenItem(); // bound to the always hidden item 15

    void didBeganToScroll() override {}
    void didScrollToIndex(int index) override;       // "scrollClick.ogg"
    void didFinishScrollToIndex(int index) override; // updateMenuItems

    bool isPlayer1Selected = false;
    bool isPlayer2Selected = false;
    std::vector<AvatarConfig*> avatars;
    std::vector<VehicleConfig*> vehicles;

protected:
    MultiplayerMenuNode() = default;

private:
    template <typename T> T* childAs(int tag) const;
    int indexOf(int scrollTag) const;
    void didTapSelectItem(int player);
    bool canSelect(int player) const;
    void flashEntry(PagedScrollLayer* scroll, int index);
    // One carousel's entries: greyed where the other player has confirmed, shown when this player
    // is free or on his choice, the price button alive only on the centred entry.
    void refreshEntries(PagedScrollLayer* scroll, bool otherConfirmed, int otherIndex, bool confirmed,
                        int ownIndex);
};
