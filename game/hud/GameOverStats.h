#pragma once
// The left half of the game-over screen: what the finished run achieved, its coins beside the
// player's balances, the run's equipment, the end-of-run screenshot as a thumbnail that opens
// the share image, and the offer to double the run's coins and special coins for a rewarded
// video.
//
// Its content comes from "GameOverStats.ccbi"; the code finds the nodes by tag: titles 1, 6,
// 7, 8, 26 and 29, distance 2, kills 4, accuracy 5, new-record mark 19, hidden pair 20 and 21,
// balances 25 (coins) and 23 (special coins), run figures 27 and 28, menu 16 with the share
// item 17 and the double-coins item 31, its caption 32, and the preview's place 33. It adds
// the thumbnail (30) and its black frame (34).
//
// The double-coins offer is made once a panel and pays at most once: the ad events count only
// between this panel's tap and the end of its offer (granted, cancelled or timed out), so a
// stray or repeated "finished" event pays nothing. A wait for a video, or for a shown one to
// start, ends after 15 s. Game thread only.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListener;
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine
class GameState;

class GameOverStats : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "GameOverStats.ccbi";
    static constexpr int kDistanceTitleTag = 1;
    static constexpr int kDistanceTag = 2;
    static constexpr int kKillsTag = 4;
    static constexpr int kAccuracyTag = 5;
    static constexpr int kCoinsTitleTag = 6;
    static constexpr int kKillsTitleTag = 7;
    static constexpr int kAccuracyTitleTag = 8;
    static constexpr int kMenuTag = 16;
    static constexpr int kShareItemTag = 17;
    static constexpr int kNewRecordTag = 19;
    static constexpr int kProfileSpecialCoinsTag = 23;
    static constexpr int kProfileCoinsTag = 25;
    static constexpr int kCollectedTitleTag = 26;
    static constexpr int kRunCoinsTag = 27;
    static constexpr int kRunSpecialCoinsTag = 28;
    static constexpr int kCashTitleTag = 29;
    static constexpr int kThumbnailTag = 30;
    static constexpr int kDuplicateItemTag = 31;
    static constexpr int kDuplicateCaptionTag = 32;
    static constexpr int kPreviewPlaceTag = 33;
    static constexpr int kFrameTag = 34;
    static constexpr int kRisingSunTag = 1; // on the double-coins item
    static constexpr int kShareImageZ = 100;
    static constexpr float kVideoWaitLimit = 15.0f; // s

    // Where the double-coins offer stands.
    enum class Offer {
        None,    // never made: the run's coins were doubled already, or no connection
        Open,    // shown, not tapped
        Pending, // tapped: a video is asked for, shown, or playing
        Ended,   // granted, cancelled or timed out
    };

    // Autoreleased; null, with one log line, when the layout cannot be read. The offer is made
    // when the device is online (asked once, here).
    static GameOverStats* create(GameState* state);
    // The same with the connection given.
    static GameOverStats* create(GameState* state, bool online);
    ~GameOverStats() override;

    // Refreshes the four coin figures; with animate, each one that changed pops.
    void updateCoins(bool animate);
    // Shows or hides the share item with its thumbnail and frame.
    void enableShareImageItem(bool on);

    void didTapShareImageItem();
    void didTapDuplicateItem();
    // The ad events; each acts only while this panel's offer is pending.
    void videoDidRequest();
    void videoDidStart();
    void videoDidFinish();
    void videoDidCancel();
    // The wait watchdog.
    void update(float dt) override;

    Offer getOffer() const { return _offer; }
    bool isWaitingForVideo() const { return waitingForVideo; }
    float getVideoWaitTime() const { return videoWaitTime; }
    bool hasScreenshot() const { return _thumbnail != nullptr; }
    engine::Label* getLabel(int tag) const;
    engine::Menu* getMenu() const;
    engine::MenuItemSprite* getShareItem() const;
    engine::MenuItemSprite* getDuplicateItem() const;
    engine::Sprite* getThumbnail() const { return _thumbnail; }
    engine::Node* getPreview() const { return _preview; }

protected:
    GameOverStats() = default;
    bool init(GameState* state, bool online);
    void configure(GameState* state, bool online);

private:
    void fillFigures();
    void addThumbnail();
    void makeOffer(bool online);
    void addPreview();
    void listen();
    void showVideo();
    void grant();
    // The offer is over: the wait stops, the overlay goes, the item and caption hide and the
    // share item comes back when there is a screenshot.
    void endOffer();
    void setText(int tag, const std::string& text);

    GameState* gameState = nullptr; // the play scene's, or the shop's while it holds the run
    float videoWaitTime = 0.0f;     // s
    bool waitingForVideo = false;   // a video was asked for after the tap and has not loaded
    bool _waitingForStart = false;  // a video was shown and has not started
    Offer _offer = Offer::None;
    engine::Sprite* _thumbnail = nullptr;
    engine::Node* _preview = nullptr;
    engine::RefPtr<engine::EventListener> _listeners[5];
};
