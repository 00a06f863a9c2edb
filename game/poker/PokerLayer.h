#pragma once
// The five-card draw poker screen. Run mode (chips > 0): the play scene opens it at the end of a
// run that collected poker chips (z 5, tag 10, the scene as its delegate); every hand costs a chip,
// unplayed chips cash in for coins, and a close button ends it once no chips are left. Menu mode
// (chips 0): every hand costs the "play" price. A hand whose prize holds the revival brings
// player 1 of a one-player run back to life and the run goes on.
//
// Built from "CardLayoutLayer.ccbi" (the children by tag below) with the currency header, a chip
// counter and a prize panel. Dealing draws from rand() through one function, so a seeded run
// replays its hands; tests hand in a scripted sequence. Game thread only.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/scene/Layer.h"
#include "kinds/GameEntityType.h"
#include "kinds/PokerCardHandType.h"
#include "poker/PokerCardConfig.h"
#include "shop/HeaderLayerDelegate.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
} // namespace engine
class GameState;
class PokerCardHand;
class WeaponConfig;
class PokerLayerDelegate;

class PokerLayer : public engine::Layer, public HeaderLayerDelegate, public AndroidBackButtonDelegate {
public:
    static constexpr int kCards = 5;
    // Tags of the layout and of the children configure() makes.
    static constexpr int kContainerTag = 1;
    static constexpr int kHandLabelTag = 3;
    static constexpr int kFirstCardTag = 4; // .. 8
    static constexpr int kMenuTag = 9;
    static constexpr int kDrawItemTag = 11;
    static constexpr int kDealItemTag = 12;
    static constexpr int kFirstHoldItemTag = 15; // .. 19
    static constexpr int kHeaderMenuTag = 40;
    static constexpr int kHeaderBackItemTag = 41;
    static constexpr int kHeaderChipSpriteTag = 43;
    static constexpr int kPrizeContainerTag = 44;
    static constexpr int kPrizeLayerColorTag = 45;
    static constexpr int kPrizeRisingSunTag = 46;
    static constexpr int kPrizeSpriteTag = 47;
    static constexpr int kPrizeMenuTag = 48;
    static constexpr int kPrizeGetItLabelTag = 49;
    static constexpr int kPrizeLabelTag = 50;
    static constexpr int kPrizesLabelTag = 51;
    static constexpr int kCloseItemTag = 52;
    static constexpr int kCloseLabelTag = 53;
    static constexpr int kPrizeHandSpriteTag = 54;
    static constexpr int kPrizeHandLabelTag = 55;
    static constexpr int kDrawLabelTag = 56;
    static constexpr int kCashInLabelTag = 57;
    static constexpr int kCashInItemTag = 58;
    static constexpr int kCoinDrawSpriteTag = 59;
    static constexpr int kCoinDrawLabelTag = 60;
    static constexpr int kChipDrawSpriteTag = 61;
    static constexpr int kChipDrawLabelTag = 62;
    static constexpr int kHeaderEqLabelTag = 65;
    static constexpr int kPrizeHeartSpriteTag = 66;
    static constexpr int kPrizeHeartLabelTag = 67;
    static constexpr int kHeaderChipLabelTag = 68;
    static constexpr int kCashInCoinsSpriteTag = 69;
    static constexpr int kCashInCoinsLabelTag = 70;
    static constexpr int kPrizeMenuItemTag = 71;
    static constexpr int kPrizesItemTag = 72;
    static constexpr int kBlockerTag = 100;      // the touch blockers, at z 100
    static constexpr int kPopUpZ = 100;          // the header's pop-ups
    static constexpr int kHoldItemActionTag = 1; // a card's move up or down

    static constexpr const char* kLayoutFile = "CardLayoutLayer.ccbi";

    // Autoreleased: preloads the sheets, reads the layout and configures; null when the layout
    // cannot be read.
    static PokerLayer* create(int chips);
    static std::vector<std::string> getPlistFiles();
    static std::vector<std::string> getTextureFiles();
    static void preloadTextures(); // at once, not in the background
    // Decodes the sheets in the background ahead of a create that comes soon.
    static void prefetchTextures();
    static void removeTextures();
    // The run state of the running scene when it is the play scene, else null.
    static GameState* getGameState();

    void configure(int chips);
    void onEnter() override;

    // Buttons.
    void didTapDrawItem();
    void didTapDealItem();
    void didTapHoldCardItem(engine::Ref* sender);
    void didTapGetPrize();
    void didTapCashInItem();
    void didTapPrizesItem();
    void didTapBackItem();
    // Ignored while a blocker is up, while a reveal is pending and once the exit has started.
    void didTapAndroidBackButton() override;
    void didTapMissionsButton() override;
    void didTapMultiplierButton() override;

    void updateGUI();
    void setVisibleDraw(bool visible);
    void setVisibleHold(bool visible);
    void setVisibleDeal(bool visible);
    void setVisibleCashIn(bool visible);
    void setVisibleClose(bool visible);
    void setVisibleBack(bool visible);
    void setVisiblePrizeContainer(bool visible);
    // A full-screen touch blocker at z 100 that removes itself after the delay.
    void disableMenuWithEnableDelay(float seconds);

    // Dealing.
    PokerCardConfig getRandomCard();
    void drawCards();
    void dealFirstHand();

    // Animations.
    void runAnimationDrawCards();
    void runAnimationFlip(engine::Node* card, PokerCardConfig config);
    engine::Node* createFrontNode(PokerCardConfig config);
    void playRandomFlipSound();
    void runAnimationHand();
    void runAnimationExit();
    void runAnimationBack(engine::Node* card);
    void runAnimationHold(engine::Node* card);
    engine::Node* createRewardNodeWithCoins(int coins, int specialCoins);

    // Every draw of the screen; std::rand unless a test sets a source.
    void setRandomSource(std::function<int()> source) { _random = std::move(source); }
    // The old name the play scene uses.
    void setDelegate(PokerLayerDelegate* d) { delegate = d; }
    int getChips() const { return chips; }
    bool isExiting() const { return _exiting; }
    bool isRevealPending() const { return _revealPending; }

    // Children by tag path.
    engine::Node* getContainer() const;
    engine::Label* getHandLabel() const;
    engine::Node* getCard(int position) const; // 1..5
    std::vector<engine::Node*> getCardNodes() const;
    engine::Menu* getMenu() const;
    engine::MenuItemSprite* getMenuItem(int tag) const; // a button of the card menu
    engine::MenuItemSprite* getDrawItem() const { return getMenuItem(kDrawItemTag); }
    engine::MenuItemSprite* getDealItem() const { return getMenuItem(kDealItemTag); }
    engine::MenuItemSprite* getHoldItem(int position) const {
        return getMenuItem(kFirstHoldItemTag + position - 1);
    }
    engine::MenuItemSprite* getCloseItem() const { return getMenuItem(kCloseItemTag); }
    engine::MenuItemSprite* getCashInItem() const { return getMenuItem(kCashInItemTag); }
    engine::MenuItemSprite* getPrizesItem() const { return getMenuItem(kPrizesItemTag); }
    engine::Node* getContainerChild(int tag) const;
    engine::Label* getContainerLabel(int tag) const;
    engine::Node* getHeaderMenu() const;
    engine::MenuItemSprite* getHeaderBackItem() const;
    engine::Node* getHeaderPokerChipSprite() const;
    engine::Label* getHeaderPokerChipLabel() const;
    engine::Node* getHeaderEqLabel() const;
    engine::Node* getHeaderEqChipSprite() const { return nullptr; }
    engine::Node* getHeaderEqCoinSprite() const { return nullptr; }
    engine::Node* getPrizeContainer() const;
    engine::Node* getPrizeChild(int tag) const;
    engine::Label* getPrizeLabel(int tag) const;
    engine::MenuItemSprite* getPrizeMenuItem() const;

    PokerLayerDelegate* delegate = nullptr; // not owned
    int numHandsPlayed = 0;
    int initialChips = 0;
    int chips = 0;
    bool isHolding = false;
    std::array<bool, kCards> holdCard{};
    std::vector<PokerCardConfig> tableCards;
    std::vector<PokerCardHandType> playedHands;
    float cardRestY = 0.0f;
    float cardRaisedY = 0.0f;
    int playPriceCoins = 0;
    int playPriceSpecialCoins = 0;
    int cashInCoins = 0;
    int cashInSpecialCoins = 0;
    GameEntityType surprisePrizeType = GameEntityType::PowerUpAdvance;
    int surprisePrizeQuantity = 0;

protected:
    PokerLayer() = default;

private:
    int random();
    bool isRunMode() const { return initialChips > 0; }
    bool isOnePlayerRun() const;
    // The assisted deal of a run: the planned new cards, or none.
    std::vector<PokerCardConfig> planAssistedDeal();
    // The effects of a final hand: counted, saved, the missions, the prize panel.
    void revealFinalHand(const PokerCardHand& hand);
    void fillPrizeContainer(PokerCardHandType hand);
    // A weapon of player 1's equipped avatar that a load can be given to; null for none.
    const WeaponConfig* randomWeaponOfAvatar();
    void revive();
    void moveCard(int index, bool raised);
    void addPrizeEffect(int coins, int specialCoins, bool surprise);

    std::function<int()> _random;
    bool _exiting = false;
    bool _revealPending = false;
    bool _prizePending = false; // the panel shows shortly
};
