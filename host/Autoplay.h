#pragma once
// The host playing a run as a person would, with touches only. It looks at what the last
// frame drew (the recorded command list: sprite frame names and their screen rectangles)
// and at the files the game writes, never at the game's objects:
//   - once the start-up is over (no logo, video or loading doors for a second) it taps the
//     middle of the screen to play; before that, when the menu shows its options button, it
//     drops the options clip and opens the settings pop-up from its row, looks at it and closes
//     it with a tap beside it; then the daily-reward pop-up (a second and a half) and the
//     missions pop-up (a second) the same way; on the first menu of the process, when the clip
//     has the two-player row (rank level 3), it also enters the shop by the menu's shop button
//     and leaves it by the shop's back button; on the first menu with that row and every fifth
//     run after, it sets up two players (player 1 on his profile's avatar and vehicle, player 2
//     on an avatar and a vehicle of his carousels that player 1 has not taken, one the profile
//     owns or, failing that, the first whose price the header's balances cover, bought there)
//     and plays that two-player run; when player 2 finds nothing to ride it leaves the setup,
//     and tries again on the first menu after the shop has sold what he lacked;
//     then the achievements screen, one medal's card and the statistics list from the clip's
//     rows (AutoplayRewards.h);
//   - then it holds a finger (touch 0) on the screen, the run button, pressing it again
//     now and then, since a pause lets go of every touch;
//   - a mine coming close ahead of the vehicle: a fast swipe up (touch 1), a jump;
//   - a shot or bomb coming close: a fast swipe down, a dive;
//   - an armory on screen: what AutoplayArmory.h says (the free revive, the video once a run,
//     an item now and then); the tutorial's gestures: what AutoplayTutorial.h says;
//   - the game's own end-of-run capture ("screenshot.png" in the writable folder, rewritten
//     at each run's end) means the run is lost: it lets the end-of-run chain run for a few
//     seconds; while the saved profile does not count the run yet, a screen of the chain
//     waits for the player (the poker game after chips were picked): the back key closes it;
//     the daily-prize screen, once its letters have popped, is claimed with the back key and
//     slides out by itself; the mission-accomplished screen (a rank's large insignia on screen)
//     waits for the player whether or not the run is counted: the back key at its own pace
//     (get-it, then next once the rewards are in) and a tap on each unlock pop-up's button; once
//     the profile counts the run and neither screen shows, the run is over;
//   - once a run is over it looks for a shop button (the game-over screen's, the menu's),
//     tapping the top of the screen now and then to close a screen of the chain in the way;
//     found, it taps it, waits for the shop, buys or upgrades the card nearest the middle whose
//     price the header's balances cover (coins or special coins by the icon on the button, no
//     icon: free; a card at the side is tapped to the front first); on every other visit it
//     first opens another category (characters, vehicles, gadgets in turn) and, when it bought
//     nothing there (and not among the gadgets), puts on a card it owns and does not wear the
//     same way; until it has seen the career own a second avatar and a second vehicle (for
//     player 2), it saves for them: each visit opens the characters or the vehicles and buys
//     nothing else (the upgrade hint's visit still buys its upgrade); it leaves by the shop's
//     back button, back to the game-over screen; not found in a few seconds, it goes on without;
//   - some ten seconds into each run, with no armory on screen, the back key pauses it; once the
//     pause screen has shown for a moment the back key resumes it;
//   - on each run's game-over screen, once it has slid in: with the upgrade hint up, straight to
//     the shop button; otherwise the share image is opened from its item and closed with the back
//     key, and while the double-coins offer hides the share item the offer is taken first (the
//     share item shows once it is granted or timed out);
//   - with more runs to play, the game-over screen is up: the back key goes to the menu
//     (pressed again while the loading doors do not come), and once the doors have opened
//     on the menu, the tap to play starts the next run;
//   - the review prompt (over a game-over screen) and the quit prompt (a back key that
//     reached the menu) are closed with the back key, the quit prompt before the tap to
//     play, which it would swallow.
// Everything it does depends only on the frames, so a seeded run replays exactly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AutoplayArmory.h"
#include "AutoplayRewards.h"
#include "AutoplayTutorial.h"
#include "InputScript.h"
#include "engine/base/Geometry.h"

namespace engine {
struct DrawEntry;
struct RecordedFrame;
} // namespace engine

namespace host {

class Autoplay {
public:
    // `view` is the window in points; `capturePath` the game's end-of-run capture; `runs` how
    // many runs to play (at least 1).
    // `gamesPlayed` reads the runs the saved profile counts (null: every run counts at once).
    Autoplay(engine::Size view, std::string capturePath, int runs = 1, std::function<int()> gamesPlayed = {});

    // The touches for `frame`, from what the last frame drew.
    void eventsForFrame(int frame, const engine::RecordedFrame& last, std::vector<InputEvent>& out);
    bool isFinished() const { return _phase == Phase::Finished; }
    // Runs over so far: a run counts once its end-of-run chain has had its time.
    int getRunsOver() const { return _runsOver; }

    // What it did, for the summary: totals over every run; the last run's tap to play.
    int getJumps() const { return _jumps; }
    int getDives() const { return _dives; }
    int getBuys() const { return _buys; }
    int getShopBuys() const { return _shopBuys; }     // purchases and upgrades
    int getShopEquips() const { return _shopEquips; } // items put on
    int getShopVisits() const { return _shopVisits; }
    int getUnlockTaps() const { return _unlockTaps; }
    int getRunStartFrame() const { return _runStart; }
    int getTwoPlayerRuns() const { return _twoPlayerRuns; }
    bool playedTwoPlayers() const { return _twoPlayerRuns > 0; }
    // The game-over screen's and the pause screen's passes (AutoplayGameOver.cpp).
    int getShareImagesOpened() const { return _shareImagesOpened; }
    int getOffersTaken() const { return _offersTaken; }
    int getPauses() const { return _pauses; }

    // Heard each time the autoplay comes to a screen it acts on, with the screen's name
    // ("menu", "run", "armory", "poker", "shop", ...), from eventsForFrame, while the last
    // frame (the one it looked at) shows it. The host takes its pictures here.
    void setScreenHook(std::function<void(const char* screen)> hook) { _screenHook = std::move(hook); }

private:
    enum class Phase { StartUp, Menu, Running, Ending, Shop, Leaving, Finished };
    enum class ShopStep { FindButton, WaitForShop, Buy, Equip, Leave, WaitForReturn };
    struct Seen {
        std::string name;
        engine::Rect box; // points, y up
    };

    void look(const engine::RecordedFrame& last);
    // The autoplay is at `screen`: one log line and the screen hook.
    void enter(const char* screen, int frame);
    void tap(int frame, engine::Vec2 pointYUp, std::vector<InputEvent>& out);
    void swipe(int frame, float dy, std::vector<InputEvent>& out);
    void steer(int frame, std::vector<InputEvent>& out);
    engine::Vec2 toView(engine::Vec2 pointYUp) const;
    // The run button: a finger held low in the middle (view points).
    engine::Vec2 holdPoint() const;
    bool captureWritten();
    bool runCounted() const;
    void pressBack(int frame, std::vector<InputEvent>& out);
    void visitShop(int frame, std::vector<InputEvent>& out);
    // The run's end once the shop is passed: finished, or the back key towards the menu.
    void afterRun(int frame, std::vector<InputEvent>& out);
    // The price shown within `box` (a shop card's button, a carousel entry): none, or whether
    // the header's balances cover it (coins or special coins by its icon, none: free).
    enum class Price { None, Covered, TooHigh };
    Price priceWithin(const engine::Rect& box) const;
    // The card button nearest the middle whose price the shown balances cover (a purchase or
    // an upgrade); null if none.
    const engine::Rect* affordableCard() const;
    // The card button nearest the middle of an item owned and not worn; null if none.
    const engine::Rect* availableCard() const;
    bool nearerTheMiddle(const engine::Rect& a, const engine::Rect& b) const;
    // The button of the card next to the front one on its right; null if none shows.
    const engine::Rect* cardRightOfFront() const;
    // The tab (from the left) this visit from a game-over screen looks at.
    int shopCategory() const;
    // What the open tab (_visitTab) shows of the gear player 2 needs: an owned card beside the
    // one worn, or the card just `bought` there.
    void seeGearInShop(bool bought);
    // A tap on `card`: its button when it is the front card, else the card comes to the front.
    // None when there is no card or the step's taps are used up.
    enum class CardTap { None, Forward, Pressed };
    CardTap pressCard(const engine::Rect* card, const char* what, int frame, std::vector<InputEvent>& out);
    // Before the tap to play, the daily-reward pop-up and then the missions pop-up, each opened
    // with a tap on its menu item, looked at and closed with the back key.
    enum class PopUpVisit { NotYet, Opening, Closing, Done };
    struct MenuPopUp {
        PopUpVisit visit = PopUpVisit::NotYet;
        int since = -1; // frame of the step's touch or key
    };
    // One step of a visit; true once it is over (or the menu has no such item). `shown`: the
    // pop-up shows in the last frame.
    bool visitPopUp(MenuPopUp& popUp, const char* name, bool hasItem, const engine::Rect& item, bool shown,
                    int lookFrames, int frame, std::vector<InputEvent>& out);
    // The menu's own visits (host/AutoplayMenu.cpp). The options clip is dropped first when the
    // row is not on screen; false while a visit needs more frames.
    bool openClipFor(MenuPopUp& popUp, int frame, std::vector<InputEvent>& out);
    // The shop by the menu's shop button, on the first menu of the process when the clip has its
    // two-player row: true once over.
    bool visitMenuShop(int frame, std::vector<InputEvent>& out);
    bool menuShopUnderWay() const;
    // The two-player setup on a menu whose clip has its row, when one is due: true when there is
    // none or the setup was given up; the play button moves on to the run itself.
    bool setUpTwoPlayers(int frame, std::vector<InputEvent>& out);
    bool twoPlayerSetUpDue() const;
    // Player 2's choice in his carousel row (the avatars' or the vehicles'): true once its
    // centred entry is one he can take; a tap moves him on or buys the entry; `given up` when
    // the row has none.
    bool chooseForPlayer2(bool avatars, int frame, std::vector<InputEvent>& out, bool& givenUp);
    // Until the career is seen to own a second avatar and a second vehicle, the shop saves
    // for them.
    bool savingForPlayer2() const { return !_secondAvatarOwned || !_secondVehicleOwned; }
    bool twoPlayerSetUpUnderWay() const {
        return _twoPlayer.step != TwoPlayerStep::NotYet && _twoPlayer.step != TwoPlayerStep::Done &&
               _twoPlayer.step != TwoPlayerStep::Played;
    }
    // Tapping beside a pop-up closes it (a tap that no button takes).
    void tapBeside(int frame, std::vector<InputEvent>& out);
    // The tap to play, or the two-player play button: the run begins.
    void beginRun(int frame, engine::Vec2 pointYUp, std::vector<InputEvent>& out, const char* what);
    // The reward screens of the menu (AutoplayRewards): true once the pass is over.
    bool passRewardScreens(int frame, std::vector<InputEvent>& out);
    // The mission-accomplished screen and its unlock pop-ups: true while the screen shows.
    bool passMissionsScreen(int frame, std::vector<InputEvent>& out);
    // The poker screen of a run with chips: draw, keep what the reveal holds, deal, take the
    // prize, and close once every chip is played.
    void playPoker(int frame, std::vector<InputEvent>& out);

    // Once a run, on the game-over screen before the shop: the share image opened from its item
    // and closed with the back key; while the double-coins offer hides the share item, the offer
    // is taken first and its end waited for. Nothing while the upgrade hint is up (only the shop
    // button answers then). True once over for this run.
    enum class GameOverStep { Settle, TakeOffer, WaitForShare, ShareOpen, ShareClosing, Done };
    bool passGameOver(int frame, std::vector<InputEvent>& out);
    // Once a run, some seconds in with no armory on screen: the back key pauses, and once the
    // pause screen has shown a while the back key resumes. True while the run is paused (no
    // touches then: they would land on the pause screen's buttons).
    enum class PauseStep { NotYet, Pausing, Paused, Done };
    bool pauseOnce(int frame, std::vector<InputEvent>& out);
    void lookAtScreens(const engine::DrawEntry& e);
    void startGameOverPass();

    GameOverStep _gameOverStep = GameOverStep::Done;
    int _gameOverFrames = 0; // frames in the current step
    PauseStep _pauseStep = PauseStep::NotYet;
    int _pauseSince = -1;
    int _heldFor = -1; // frames the run button had been held when the pause came; -1: up
    int _shareImagesOpened = 0, _offersTaken = 0, _pauses = 0;
    bool _hasShareItem = false, _hasDuplicateItem = false, _hintShown = false, _shareImageShown = false,
         _pauseShown = false;
    engine::Rect _shareItem, _duplicateItem;
    engine::Vec2 _lastShopCentre;
    int _shopStill = 0; // frames the shop button's middle has not moved
    bool _shopSeenLast = false;

    engine::Size _view;
    std::string _capturePath;
    int _runs;
    std::function<int()> _gamesPlayed;
    std::function<void(const char*)> _screenHook;
    int _gamesPlayedAtStart = 0; // what the profile counted at the tap to play
    int _runsOver = 0;
    Phase _phase = Phase::StartUp;
    int _quietFrames = 0; // frames without start-up pictures
    int _runStart = -1;
    int _holdSince = -1; // frame touch 0 went down; -1 up
    int _tapEnds = -1;   // frame a tap's touch (2) lifts
    engine::Vec2 _tapPoint;
    int _swipeStep = -1; // 0: touch 1 down, 1: moved, then lifted
    float _swipeDy = 0.0f;
    int _nextAction = 0; // no new swipe before this frame
    int _endingFrames = 0;
    int _backPressedAt = -1;    // the last back key on the way to the menu
    bool _doorsSeen = false;    // the loading doors came after the back key
    int64_t _captureStamp = -1; // the capture's modification time when the run started
    int _jumps = 0, _dives = 0, _buys = 0, _shopBuys = 0, _shopVisits = 0;
    ShopStep _shopStep = ShopStep::FindButton;
    int _shopFrames = 0; // frames in the current shop step
    int _shopQuiet = 0;  // frames the open shop has shown without the doors
    bool _shopDoorsSeen = false;
    MenuPopUp _settingsVisit, _dailyRewardVisit, _missionsVisit;
    enum class MenuShopStep { NotYet, WaitForShop, Leave, WaitForReturn, Done };
    MenuShopStep _menuShop = MenuShopStep::NotYet;
    int _menuShopSince = -1;
    enum class TwoPlayerStep {
        NotYet,
        OpenClip,
        OpenRow,
        Player2Avatar,
        Player2Vehicle,
        ConfirmPlayer2,
        Played,
        Done
    };
    struct TwoPlayerSetUp {
        TwoPlayerStep step = TwoPlayerStep::NotYet;
        int since = -1;
        int began = -1;
        bool leftward = true; // player 2's scan of the row: towards its start first
        bool bought = false;  // the centred entry was bought: a tap on it lets the setup see it
    } _twoPlayer;
    // What the autoplay has seen of the career's gear beyond the first avatar and vehicle.
    bool _secondAvatarOwned = false, _secondVehicleOwned = false;
    int _twoPlayerTriedAt = -1;       // _runsBegun at the last setup
    bool _twoPlayerShort = false;     // it found player 2 nothing to ride
    bool _twoPlayerRun = false;       // the run begun is a two-player run
    bool _firstMenu = true;           // no run begun yet in this process
    int _runsBegun = 0;               // taps to play and two-player plays so far
    int _twoPlayerRuns = 0;           // of them two-player plays
    bool _multiplayerRowSeen = false; // the clip has shown its two-player row: a profile at rank 3
    int _prizeFrames = 0;             // frames the daily-prize screen has shown
    int _nextScreenBack = -1;         // the next back key on the mission-accomplished screen
    int _nextUnlockTap = -1;          // the tap on the unlock pop-up shown; -1 while none shows
    AutoplayRewards _rewards;
    int _unlockTaps = 0;
    // The poker screen's buttons seen in the last frame, by their pictures.
    bool _pokerVisible = false;
    std::vector<Seen> _pokerButtons;
    int _nextPokerTap = 0;
    int _pokerFrames = 0; // frames of the poker screen in this run's ending
    int _pokerHands = 0;

    // What the last frame showed.
    bool _startUpVisible = false;
    bool _promptVisible = false; // the review or the quit prompt
    bool _playVisible = false;
    bool _hasVehicle = false;
    bool _dailyRewardShown = false; // the day cells of either daily-reward screen
    bool _hasDailyRewardItem = false;
    engine::Rect _dailyRewardItem;
    engine::Rect _vehicle;
    std::vector<Seen> _mines, _shots;
    ArmoryAutoplay _armory;
    TutorialAutoplay _tutorial;
    bool _hasMissionsItem = false; // the menu's missions item, and where
    engine::Rect _missionsItem;
    bool _hasOptions = false, _hasSettingsItem = false, _hasMultiplayerItem = false;
    engine::Rect _optionsButton, _settingsItem, _multiplayerItem;
    bool _settingsShown = false;
    bool _hasSelectPlayer1 = false, _hasSelectPlayer2 = false, _hasPlayLabel = false;
    engine::Rect _selectPlayer1, _selectPlayer2, _playLabel;
    struct CarouselEntry {
        engine::Rect box;
        bool greyed = false; // the other player's confirmed choice
    };
    std::vector<CarouselEntry> _carouselFrames; // the two-player carousels' entries on screen
    bool _missionsFormShown = false;            // its separators: the missions pop-up shows
    bool _rankScreenVisible = false;            // a rank's large insignia: the mission-accomplished screen
    std::vector<Seen> _unlockButtons;
    std::vector<Seen> _lastShots; // the frame before: which way shots move
    bool _shopVisible = false;
    bool _hasShopButton = false, _hasShopBack = false;
    engine::Rect _shopButton, _shopBack;
    std::vector<engine::Rect> _cardButtons;
    std::vector<Seen> _priceLabels; // name: the text
    std::vector<engine::Rect> _availableLabels;
    std::vector<engine::Rect> _shopTabs; // the category tabs
    int _shopTries = 0;                  // taps on cards in this shop step
    int _shopBrowsed = 0;                // cards brought forward in this visit to look further
    int _shopBuysBefore = 0;             // _shopBuys as the visit began
    int _runShopVisits = 0;              // the visits from a game-over screen
    int _visitTab = 0;                   // the tab this visit opened (the weapons 0)
    bool _hintVisit = false;             // this visit follows the upgrade hint
    int _shopEquips = 0;
    std::vector<engine::Rect> _coinIcons, _gemIcons;
    std::string _coinsText, _gemsText; // the header's balances
};

} // namespace host
