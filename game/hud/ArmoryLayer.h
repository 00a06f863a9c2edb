#pragma once
// The armory of one player, slid over the running play scene by GameScene::showArmory (z 2, tag 7
// for player 1, 8 for player 2) and out by GameScene::hideArmory. It sells loads of the avatar's
// four weapons and, in a one-player run on the entry stage, the advance; to a player without lives
// it is the second-chance offer: the health pack, the rewarded-video revive and, in a one-player
// run, the level-progress strip. Stored free items (a weapon's loads, advance tickets) are spent
// before money. Prices come from the parameter table ("PowerUps", "Reborn"); a missing entry
// reads 0.
//
// Its countdown node (tag 2) waits the countdown and then closes the armory, which refuses the
// second chance of a player still without lives; it ticks every second. The endless first-game
// offer waits 1,000,000,000 s. The countdown masks grow while that node runs.
//
// The video revive: a tap shows a ready video, or asks for one and waits. A watchdog gives up on
// a video that has not started 15 s (of the armory's unpaused time) after the tap: the armory
// leaves without refusing, and a dead player gets a new offer on the next frame. The three ad
// events are heard only while this armory's video is in progress, and the revive is given once.
// Game thread only.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "kinds/GameEntityType.h"

namespace engine {
class CustomEventListener;
class MenuItem;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
} // namespace engine
class ArmoryMenuItem;
class CashNode;
class GameState;

class ArmoryLayer : public engine::Layer {
public:
    static constexpr int kMenuTag = 1;
    static constexpr int kCountdownTag = 2;
    static constexpr int kCountdownActionTag = 1;
    static constexpr int kProgressionTag = 3;
    static constexpr int kDarkBackgroundTag = 30;
    static constexpr uint8_t kDarkOpacity = 80;
    static constexpr float kEndlessCountdown = 1000000000.0f; // s: the first game's free revive
    static constexpr float kMaskedCountdownLimit = 1000.0f;   // s: no masks above it
    static constexpr float kVideoWatchdogSeconds = 15.0f;

    // Where the video revive stands: asked for (Waiting), shown and not yet started (Showing),
    // playing (Playing); Idle before the tap, Over once it has ended one way or the other.
    enum class VideoState { Idle, Waiting, Showing, Playing, Over };

    // Autoreleased; player is 1 or 2 (any other value is player 2). Reads the running play
    // scene's run state; without one the armory is empty.
    static ArmoryLayer* create(float seconds, int player);
    ~ArmoryLayer() override;

    // Enables or disables the item menu (child tag 1).
    void enableMenu(bool enabled);
    bool isMenuEnabled() const;
    // Adds once a black layer behind the armory (tag 30, z -1) and fades it to opacity 80.
    void showDarkBackground(float seconds);
    // Stops and fades the dark layer out, if there is one.
    void hideDarkBackground(float seconds);

    // The callback of every priced item: nothing unless the balances cover both prices.
    void didTapArmoryItem(ArmoryMenuItem* item);
    // The callback of the video item.
    void didTapVideoItem(engine::MenuItem* item);
    // The ad events (AdHelper): an offer has loaded, the video has started, ended with its
    // reward, or was left.
    void videoDidRequest();
    void videoDidStart();
    void videoDidFinish();
    void videoDidCancel();

    // The price tags hung under the items.
    static engine::Sprite* createFrameFree();
    static engine::Sprite* createFrameWithNumItems(int count);
    static engine::Sprite* createFrameWithCoins(int amount);
    static engine::Sprite* createFrameWithSpecialCoins(int amount);

    // The countdown is over (or the host of a test ends it): refuses the second chance of a
    // player without lives and asks the play scene to slide the armory out.
    void close();

    // Masks and the video watchdog.
    void update(float dt) override;

    // Inspection.
    int getPlayer() const { return _player; }
    float getCountdown() const { return _countdown; }
    bool isSecondChanceOffer() const { return _noLives; }
    bool isWaitingForVideo() const { return _videoState == VideoState::Waiting; }
    VideoState getVideoState() const { return _videoState; }
    float getVideoWait() const { return _videoWait; }
    const std::vector<ArmoryMenuItem*>& getItems() const { return _items; }
    ArmoryMenuItem* getItem(GameEntityType type) const;
    engine::MenuItemSprite* getVideoItem() const { return _videoItem; }
    CashNode* getWallet() const { return _wallet; }
    const std::vector<engine::ProgressTimer*>& getMasks() const { return _masks; }

protected:
    ArmoryLayer() = default;
    bool init(float seconds, int player);

private:
    void addWeaponItems(GameState& state);
    void addHealthPackItem(GameState& state, bool firstGame);
    void addVideoItem();
    void addAdvanceItem();
    void layOut(const GameState& state);
    void startCountdown();
    void attachListeners();
    ArmoryMenuItem* addItem(GameEntityType type);
    // The effect of a bought item on the run, by its tag.
    void applyPurchase(GameState& state, ArmoryMenuItem* item);
    void reportPurchase(const GameState& state, const ArmoryMenuItem* item) const;
    // The end of a video offer: the loading layer removed, the state Over.
    void endVideo();
    bool videoInProgress() const;

    int _player = 1;
    float _countdown = 0.0f; // s
    float _videoWait = 0.0f; // s since the tap, until the video has started
    bool _noLives = false;
    VideoState _videoState = VideoState::Idle;
    std::vector<ArmoryMenuItem*> _items;          // children of the menu
    std::vector<engine::ProgressTimer*> _masks;   // children of the items
    engine::MenuItemSprite* _videoItem = nullptr; // child of the menu
    CashNode* _wallet = nullptr;                  // child
    engine::Node* _countdownNode = nullptr;       // child, tag 2
    std::vector<engine::RefPtr<engine::CustomEventListener>> _listeners;
};
