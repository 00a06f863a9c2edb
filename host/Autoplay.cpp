#include "Autoplay.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "AutoplayNames.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace host {

using namespace std::string_view_literals;

namespace {

constexpr int kQuietBeforeTap = 60;       // frames of the menu before the tap to play
constexpr int kHoldAfterTap = 30;         // frames from the tap to the finger held down
constexpr int kPressAgainEvery = 300;     // a pause lets go of every touch
constexpr int kActionCooldown = 24;       // frames between two swipes
constexpr int kEndingFrames = 300;        // the end-of-run chain after the capture
constexpr int kBackAgainAfter = 180;      // frames without the loading doors before another back key
constexpr int kCloseScreenEvery = 120;    // the chain waits for the player: back key at this pace
constexpr int kEndingCap = 3600;          // a chain that never counts the run: over anyway
constexpr int kPromptBackEvery = 30;      // frames between back keys on a prompt
constexpr int kLookAtPopUp = 90;          // frames the daily-reward pop-up stays open
constexpr int kAfterPopUp = 30;           // frames from the pop-up's close to the tap to play
constexpr int kPopUpWaitCap = 300;        // a pop-up that does not open or close: play anyway
constexpr int kClipSettles = 30;          // frames from the options button to the rows at rest
constexpr int kClaimPrizeAfter = 150;     // frames of the daily-prize screen before the claim
constexpr int kLookAtMissions = 60;       // frames the missions pop-up stays open
constexpr int kRankScreenBackEvery = 180; // the rewards are in before the next back key
constexpr int kUnlockTapDelay = 45;       // frames an unlock pop-up shows before its tap
constexpr int kPokerTapEvery = 45;        // frames between two taps on the poker screen
constexpr int kPokerCap = 7200;           // a poker screen that never closes: the back key instead
constexpr float kSwipe = 0.12f;           // of the view's height, in one frame: far above the threshold
constexpr float kReachAhead = 0.30f;      // of the view's width: a mine this close ahead
constexpr float kReachBehind = 0.02f;     // of the view's width
constexpr float kShotReach = 0.30f;       // of the view's width: a shot this close, coming nearer
constexpr float kDefaultVehicleX = 0.2f;  // of the view's width, when no vehicle is seen
constexpr float kTargetBehind = 0.2f;     // of the view's width: a tutorial target this far behind
constexpr int kShopButtonWait = 400;      // frames after a run for a shop button to show
constexpr int kShopButtonStill = 10;      // frames it stays put first: the screen has slid in
constexpr int kShopQuiet = 30;            // frames of the open shop before a tap
constexpr int kShopAfterBuy = 90;         // frames from the buy to the back button
constexpr int kShopStepCap = 1800;        // a shop step that never completes: given up
constexpr int kShopCardSettles = 45;      // frames from a tap on a card to the next look
constexpr int kCharactersTab = 1;         // of the shop's tabs from the left (the weapons 0)
constexpr int kVehiclesTab = 2;
constexpr int kGadgetsTab = 3;
constexpr int kShopCardTries = 3; // taps on cards per step: the side ones come forward first
constexpr int kShopBrowse = 4;    // cards brought forward to look for gear it can afford
constexpr int kRunSettled = 600;  // frames from the tap to play to the run's picture

bool contains(std::string_view s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Pictures of the start-up: the logo, the splash, the video, the loading doors.
bool isStartUp(const engine::DrawEntry& e) {
    std::string_view d = e.sourceDetail;
    return e.sourceType == "VideoPlayer"sv || startsWith(d, "loadingDoor") || startsWith(d, "spinner") ||
           startsWith(d, "splash") || startsWith(d, "velmor");
}

bool isMine(std::string_view d) {
    return startsWith(d, "enemyMine") && !contains(d, "CrossHair");
}

// What may fly at the vehicle: the bombers' bombs and every projectile picture ("gun...").
// The soldier's own shots are among them; they fly away, and only what comes nearer counts.
// Trails, halos and flames only follow a projectile.
bool isShot(std::string_view d) {
    if (startsWith(d, "enemyBomberBomb")) return true;
    return startsWith(d, "gun") && !contains(d, "Trail") && !contains(d, "Halo") && !contains(d, "Flame");
}

// A torpedo runs in the water: jumped over, not dived under.
bool isJumpedOver(std::string_view d) {
    return startsWith(d, "gunTorpedo");
}

// The panels of the two modal prompts, by the names their layouts give them.
bool isPrompt(const engine::DrawEntry& e) {
    return e.sourceName == "reviewPanel"sv || e.sourceName == "quitPanel"sv;
}

// The day cells' pictures, on the daily-prize screen and on the menu's pop-up.
bool isDailyRewardCell(std::string_view d) {
    return startsWith(d, "dailyReward");
}

// A rank's large insignia ("range01Private.png"): only the mission-accomplished screen shows it.
bool isRankInsignia(std::string_view d) {
    return startsWith(d, "range") && d.size() > 5 && d[5] >= '0' && d[5] <= '9';
}

// The poker screen's buttons, by their pictures, in the order a player takes them.
const char* const kPokerButtons[] = {"cardLayoutGetItButton.png", "cardLayoutDealButton.png",
                                     "cardLayoutDrawButton.png", "cardLayoutCloseButton.png"};

bool isPokerButton(std::string_view d) {
    return startsWith(d, "cardLayout") && std::any_of(std::begin(kPokerButtons), std::end(kPokerButtons),
                                                      [&](const char* b) { return d == b; });
}

// The shop buttons of the screens around a run: the game-over screen's and the menu's.
bool isShopButton(std::string_view d) {
    return d == "formButtonNarrowBlueNormal.png"sv || d == "menuShop.png"sv;
}

// A shop card's "available" button (owned, not worn): its text in the button's own colour.
bool isAvailableColour(const engine::DrawEntry& e) {
    if (e.vertices.empty()) return false;
    const engine::Color4B& c = e.vertices.front().color;
    return c.r == 19 && c.g == 225 && c.b == 249;
}

int64_t modificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

Autoplay::Autoplay(engine::Size view, std::string capturePath, int runs, std::function<int()> gamesPlayed)
    : _view(view), _capturePath(std::move(capturePath)), _runs(std::max(1, runs)),
      _gamesPlayed(std::move(gamesPlayed)) {}

engine::Vec2 Autoplay::holdPoint() const {
    return engine::Vec2(_view.width * 0.5f, _view.height * 0.8f);
}

engine::Vec2 Autoplay::toView(engine::Vec2 p) const {
    return engine::Vec2(p.x, _view.height - p.y);
}

void Autoplay::look(const engine::RecordedFrame& last) {
    _startUpVisible = _playVisible = _hasVehicle = _promptVisible = _dailyRewardShown = _hasDailyRewardItem =
        false;
    _lastShots.swap(_shots);
    _shots.clear();
    _mines.clear();
    _armory.beginFrame();
    _tutorial.beginFrame();
    _unlockButtons.clear();
    _hasMissionsItem = _rankScreenVisible = _missionsFormShown = false;
    _hasOptions = _hasSettingsItem = _hasMultiplayerItem = _settingsShown = false;
    _hasSelectPlayer1 = _hasSelectPlayer2 = _hasPlayLabel = false;
    _carouselFrames.clear();
    _pokerVisible = false;
    _pokerButtons.clear();
    _rewards.clear();
    _shopVisible = _hasShopButton = _hasShopBack = false;
    _cardButtons.clear();
    _priceLabels.clear();
    _availableLabels.clear();
    _shopTabs.clear();
    _coinIcons.clear();
    _gemIcons.clear();
    _coinsText.clear();
    _gemsText.clear();
    _hasShareItem = _hasDuplicateItem = _hintShown = _shareImageShown = _pauseShown = false;
    // Every entry counts: the play layer draws most of the run into a picture that the
    // screen shows whole.
    for (size_t i = last.frameStart; i < last.entries.size(); ++i) {
        const engine::DrawEntry& e = last.entries[i];
        if (e.kind == engine::DrawKind::TargetBegin || e.kind == engine::DrawKind::TargetEnd) continue;
        std::string_view d = e.sourceDetail;
        if (isStartUp(e)) {
            _startUpVisible = true;
            continue;
        }
        _rewards.see(e);
        if (e.sourceType == "SeaLayer"sv) _playVisible = true;
        if (isPrompt(e)) _promptVisible = true;
        lookAtScreens(e);
        if (d.empty()) continue;
        _armory.see(e);
        _tutorial.see(e);
        if (d == "cardLayoutBackgroundBackground.png"sv) _pokerVisible = true;
        if (isPokerButton(d)) {
            _pokerButtons.push_back(Seen{std::string(d), e.getBounds()});
            continue;
        }
        if (e.sourceName == "settingsPanel"sv) _settingsShown = true;
        if (e.sourceType == "Label"sv) {
            if (e.sourceName == "selectPlayer1Label"sv)
                _hasSelectPlayer1 = true, _selectPlayer1 = e.getBounds();
            if (e.sourceName == "selectPlayer2Label"sv)
                _hasSelectPlayer2 = true, _selectPlayer2 = e.getBounds();
            if (e.sourceName == "playLabel"sv) _hasPlayLabel = true, _playLabel = e.getBounds();
            if (e.sourceName == "priceLabel"sv) _priceLabels.push_back(Seen{std::string(d), e.getBounds()});
            if (e.sourceName == "actionLabel"sv && isAvailableColour(e))
                _availableLabels.push_back(e.getBounds());
            if (e.sourceName == "coinsLabel"sv) _coinsText = d;
            if (e.sourceName == "specialCoinsLabel"sv) _gemsText = d;
            continue;
        }
        if (d == "shopBackground.png"sv) {
            _shopVisible = true;
            continue;
        }
        if (isShopButton(d)) {
            _shopButton = e.getBounds();
            _hasShopButton = true;
            continue;
        }
        if (d == "shopButtonSmallNormal.png"sv) {
            _shopBack = e.getBounds();
            _hasShopBack = true;
            continue;
        }
        if (d == "shopButtonCategoryNormal.png"sv || d == "shopButtonCategorySelected.png"sv) {
            _shopTabs.push_back(e.getBounds());
            continue;
        }
        if (d == "shopItemButton.png"sv) {
            const engine::Rect box = e.getBounds();
            if (!e.isClippedAway() && box.getMinX() >= 0.0f && box.getMaxX() <= _view.width)
                _cardButtons.push_back(box);
            continue;
        }
        if (e.sourceName == "coin"sv) _coinIcons.push_back(e.getBounds());
        if (e.sourceName == "specialCoin"sv) _gemIcons.push_back(e.getBounds());
        // The clip's rows count only where they show: the closed clip lies above the screen.
        const bool onScreen = e.getBounds().getMidY() < _view.height && e.getBounds().getMidY() > 0.0f;
        if (isDailyRewardCell(d)) {
            _dailyRewardShown = true;
        } else if (startsWith(d, "menuDailyReward")) {
            if (onScreen) {
                _dailyRewardItem = e.getBounds();
                _hasDailyRewardItem = true;
            }
        } else if (d == "menuOptions.png"sv) {
            _hasOptions = true;
            _optionsButton = e.getBounds();
        } else if (d == "menuSettings.png"sv) {
            if (onScreen) _hasSettingsItem = true, _settingsItem = e.getBounds();
        } else if (d == "menuMultiplayer.png"sv) {
            if (onScreen) _hasMultiplayerItem = _multiplayerRowSeen = true, _multiplayerItem = e.getBounds();
        } else if (d == "avatarPreviewFrame.png"sv) {
            if (!e.isClippedAway() && e.getBounds().size.height >= 60.0f)
                _carouselFrames.push_back(
                    CarouselEntry{e.getBounds(), !e.vertices.empty() && e.vertices.front().color.a < 128});
        } else if (startsWith(d, "vehicle")) {
            const engine::Rect box = e.getBounds();
            _vehicle = _hasVehicle ? _vehicle.unionWithRect(box) : box;
            _hasVehicle = true;
        } else if (isMine(d)) {
            _mines.push_back(Seen{std::string(d), e.getBounds()});
        } else if (isShot(d)) {
            _shots.push_back(Seen{std::string(d), e.getBounds()});
        } else if (d == "formButtonMissions.png"sv || d == "menuMissions.png"sv) {
            if (onScreen) {
                _hasMissionsItem = true;
                _missionsItem = e.getBounds();
            }
        } else if (d == "formSeparator.png"sv) {
            _missionsFormShown = true;
        } else if (d == "formUnlockButtonNormal.png"sv) {
            _unlockButtons.push_back(Seen{std::string(d), e.getBounds()});
        } else if (isRankInsignia(d)) {
            _rankScreenVisible = true;
        }
    }
    const engine::Vec2 shopCentre(_shopButton.getMidX(), _shopButton.getMidY());
    // Within half a point: the upgrade hint's pulse scales the button about its middle, which the
    // transform's rounding moves by a hair.
    _shopStill =
        _hasShopButton && _shopSeenLast && shopCentre.distance(_lastShopCentre) < 0.5f ? _shopStill + 1 : 0;
    _shopSeenLast = _hasShopButton;
    _lastShopCentre = shopCentre;
    _tutorial.endFrame();
}

void Autoplay::beginRun(int frame, engine::Vec2 pointYUp, std::vector<InputEvent>& out, const char* what) {
    _captureStamp = modificationTime(_capturePath);
    if (_gamesPlayed) _gamesPlayedAtStart = _gamesPlayed();
    tap(frame, pointYUp, out);
    _phase = Phase::Menu;
    _pauseStep = PauseStep::NotYet;
    _runStart = frame;
    _armory.newRun();
    _firstMenu = false;
    _twoPlayerRun = false;
    ++_runsBegun;
    engine::log("autoplay: %s at frame %d", what, frame);
}

bool Autoplay::runCounted() const {
    return !_gamesPlayed || _gamesPlayed() > _gamesPlayedAtStart;
}

bool Autoplay::captureWritten() {
    const int64_t stamp = modificationTime(_capturePath);
    return stamp >= 0 && stamp != _captureStamp;
}

void Autoplay::tap(int frame, engine::Vec2 pointYUp, std::vector<InputEvent>& out) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::Began;
    e.touchId = 2;
    e.point = toView(pointYUp);
    out.push_back(e);
    _tapPoint = e.point;
    _tapEnds = frame + 2;
}

void Autoplay::pressBack(int frame, std::vector<InputEvent>& out) {
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::KeyBack;
    out.push_back(e);
    _backPressedAt = frame;
}

bool Autoplay::visitPopUp(MenuPopUp& popUp, const char* name, bool hasItem, const engine::Rect& item,
                          bool shown, int lookFrames, int frame, std::vector<InputEvent>& out) {
    switch (popUp.visit) {
    case PopUpVisit::NotYet:
        if (!hasItem) return openClipFor(popUp, frame, out);
        if (popUp.since >= 0 && frame - popUp.since < kClipSettles) return false; // the clip still drops
        tap(frame, engine::Vec2(item.getMidX(), item.getMidY()), out);
        popUp.visit = PopUpVisit::Opening;
        popUp.since = frame;
        engine::log("autoplay: %s pop-up opened at frame %d", name, frame);
        return false;
    case PopUpVisit::Opening:
        if (frame - popUp.since >= kPopUpWaitCap || (shown && frame - popUp.since >= lookFrames)) {
            if (shown) enter(name, frame);
            tapBeside(frame, out);
            popUp.visit = PopUpVisit::Closing;
            popUp.since = frame;
            engine::log("autoplay: %s pop-up closed at frame %d", name, frame);
        }
        return false;
    case PopUpVisit::Closing:
        if (shown && frame - popUp.since < kPopUpWaitCap) popUp.since = frame;
        if (frame - popUp.since < kAfterPopUp) return false;
        popUp.visit = PopUpVisit::Done;
        return true;
    case PopUpVisit::Done:
        return true;
    }
    return true;
}

void Autoplay::enter(const char* screen, int frame) {
    engine::log("autoplay: screen %s at frame %d", screen, frame);
    if (_screenHook) _screenHook(screen);
}

bool Autoplay::passRewardScreens(int frame, std::vector<InputEvent>& out) {
    const AutoplayRewards::Step step = _rewards.step(frame);
    if (step.screen) enter(step.screen, frame);
    if (step.tap) tap(frame, step.point, out);
    if (step.back) pressBack(frame, out);
    if (step.beside) tapBeside(frame, out);
    return step.done;
}

bool Autoplay::passMissionsScreen(int frame, std::vector<InputEvent>& out) {
    if (!_unlockButtons.empty()) {
        // A person reads each pop-up before tapping it; the next one shows in the same frame.
        if (_nextUnlockTap < 0) _nextUnlockTap = frame + kUnlockTapDelay;
        if (_tapEnds < 0 && frame >= _nextUnlockTap) {
            enter("unlock", frame);
            const engine::Rect& box = _unlockButtons.back().box;
            tap(frame, engine::Vec2(box.getMidX(), box.getMidY()), out);
            _nextUnlockTap = frame + kUnlockTapDelay;
            ++_unlockTaps;
            engine::log("autoplay: unlock pop-up closed at frame %d", frame);
        }
        return true;
    }
    _nextUnlockTap = -1;
    if (!_rankScreenVisible) {
        _nextScreenBack = -1;
        return false;
    }
    if (_nextScreenBack < 0) _nextScreenBack = frame + kCloseScreenEvery;
    if (frame >= _nextScreenBack) {
        enter("mission-accomplished", frame);
        pressBack(frame, out);
        _nextScreenBack = frame + kRankScreenBackEvery;
        engine::log("autoplay: back key on the mission-accomplished screen at frame %d", frame);
    }
    return true;
}

void Autoplay::playPoker(int frame, std::vector<InputEvent>& out) {
    if (_tapEnds >= 0 || frame < _nextPokerTap) return;
    _nextPokerTap = frame + kPokerTapEvery;
    // A tap under the screen's touch blockers (a turn, the prize about to show) is swallowed and
    // made again at the next turn.
    for (const char* button : kPokerButtons)
        for (const Seen& seen : _pokerButtons)
            if (seen.name == button) {
                tap(frame, engine::Vec2(seen.box.getMidX(), seen.box.getMidY()), out);
                if (seen.name == kPokerButtons[2]) ++_pokerHands;
                engine::logDebug("autoplay: poker taps %s at frame %d", button, frame);
                return;
            }
}

void Autoplay::swipe(int frame, float dy, std::vector<InputEvent>& out) {
    // Touch 1 goes down in the middle of the screen's right half and moves next frame.
    _swipeStep = 0;
    _swipeDy = dy;
    InputEvent e;
    e.frame = frame;
    e.kind = InputEvent::Kind::Began;
    e.touchId = 1;
    e.point = engine::Vec2(_view.width * 0.75f, _view.height * 0.5f);
    out.push_back(e);
    _nextAction = frame + kActionCooldown;
}

void Autoplay::steer(int frame, std::vector<InputEvent>& out) {
    const float vx = _hasVehicle ? _vehicle.getMaxX() : _view.width * kDefaultVehicleX;
    const float ahead = vx + _view.width * kReachAhead, behind = vx - _view.width * kReachBehind;
    auto close = [&](const engine::Rect& box) { return box.getMaxX() >= behind && box.getMinX() <= ahead; };

    if (_swipeStep < 0 && frame >= _nextAction) {
        bool jump = std::any_of(_mines.begin(), _mines.end(), [&](const Seen& s) { return close(s.box); });
        bool dive = false;
        // The tutorial's swipe arrows ask for a jump or a dive.
        if (_tutorial.swipeWanted() < 0) jump = true;
        if (_tutorial.swipeWanted() > 0) dive = true;
        // A shot coming: nearer the vehicle than the nearest picture of its name the frame
        // before, and close. Bombs fall from above, shots come from either side.
        const engine::Vec2 centre = _hasVehicle ? engine::Vec2(_vehicle.getMidX(), _vehicle.getMidY())
                                                : engine::Vec2(vx, _view.height * 0.3f);
        const float reach = _view.width * kShotReach;
        for (const Seen& s : _shots) {
            const engine::Vec2 now(s.box.getMidX(), s.box.getMidY());
            const float distance = now.distance(centre);
            if (distance > reach) continue;
            const Seen* before = nullptr;
            float nearest = _view.width * 0.1f; // a picture further off is another one
            for (const Seen& b : _lastShots) {
                const float moved = engine::Vec2(b.box.getMidX(), b.box.getMidY()).distance(now);
                if (b.name == s.name && moved < nearest) {
                    nearest = moved;
                    before = &b;
                }
            }
            if (!before || engine::Vec2(before->box.getMidX(), before->box.getMidY()).distance(centre) <=
                               distance + 0.5f)
                continue;
            (isJumpedOver(s.name) ? jump : dive) = true;
        }
        if (jump) {
            swipe(frame, -_view.height * kSwipe, out);
            ++_jumps;
        } else if (dive) {
            swipe(frame, _view.height * kSwipe, out);
            ++_dives;
        }
    }
    engine::Vec2 item;
    if (_armory.tapWanted(frame, item) && _tapEnds < 0) {
        enter("armory", frame);
        tap(frame, item, out);
        ++_buys;
    }
}

void Autoplay::eventsForFrame(int frame, const engine::RecordedFrame& last, std::vector<InputEvent>& out) {
    out.clear();
    if (_phase == Phase::Finished) return;
    look(last);

    // Touches in flight.
    if (_tapEnds == frame) {
        InputEvent e;
        e.frame = frame;
        e.kind = InputEvent::Kind::Ended;
        e.touchId = 2;
        e.point = _tapPoint;
        out.push_back(e);
        _tapEnds = -1;
    }
    if (_swipeStep >= 0) {
        InputEvent e;
        e.frame = frame;
        e.touchId = 1;
        e.point = engine::Vec2(_view.width * 0.75f, _view.height * 0.5f + _swipeDy);
        e.kind = _swipeStep == 0 ? InputEvent::Kind::Moved : InputEvent::Kind::Ended;
        out.push_back(e);
        _swipeStep = _swipeStep == 0 ? 1 : -1;
    }

    if (_promptVisible && _phase != Phase::Running) {
        if (_backPressedAt < 0 || frame - _backPressedAt >= kPromptBackEvery) {
            pressBack(frame, out);
            engine::log("autoplay: back key on a prompt at frame %d", frame);
        }
        if (_phase == Phase::StartUp) _quietFrames = 0;
        return;
    }

    switch (_phase) {
    case Phase::StartUp:
        if (menuShopUnderWay()) {
            // Away from the menu (the shop, the doors): the visit goes on by itself.
            visitMenuShop(frame, out);
            _quietFrames = 0;
            break;
        }
        if (twoPlayerSetUpUnderWay()) {
            // Over the paused, blurred play scene: the sea is not drawn.
            if (_tapEnds < 0) setUpTwoPlayers(frame, out);
            break;
        }
        _quietFrames = (_playVisible && !_startUpVisible) ? _quietFrames + 1 : 0;
        if (_quietFrames == kQuietBeforeTap) enter("menu", frame);
        if (_quietFrames >= kQuietBeforeTap && _tapEnds < 0 &&
            visitPopUp(_settingsVisit, "settings", _hasSettingsItem, _settingsItem, _settingsShown,
                       kLookAtMissions, frame, out) &&
            visitPopUp(_dailyRewardVisit, "daily-reward", _hasDailyRewardItem, _dailyRewardItem,
                       _dailyRewardShown, kLookAtPopUp, frame, out) &&
            visitPopUp(_missionsVisit, "missions", _hasMissionsItem, _missionsItem, _missionsFormShown,
                       kLookAtMissions, frame, out) &&
            visitMenuShop(frame, out) && passRewardScreens(frame, out) && setUpTwoPlayers(frame, out)) {
            beginRun(frame, engine::Vec2(_view.width * 0.5f, _view.height * 0.5f), out, "tap to play");
        }
        break;
    case Phase::Menu:
        if (frame >= _runStart + kHoldAfterTap) {
            _phase = Phase::Running;
            _holdSince = -1;
        }
        break;
    case Phase::Running: {
        // The run button: a finger held low in the middle; lifted and pressed again now and then.
        const engine::Vec2 hold = holdPoint();
        if (frame == _runStart + kRunSettled) enter(_twoPlayerRun ? "two-player-run" : "run", frame);
        if (pauseOnce(frame, out)) break;
        const float vehicleX = _hasVehicle ? _vehicle.getMidX() : _view.width * kDefaultVehicleX;
        if (_tutorial.letGo() || _tutorial.targetLeftOf(vehicleX - _view.width * kTargetBehind)) {
            // The tutorial's brake, or its target far behind: the finger stays up.
            if (_holdSince >= 0) out.push_back(InputEvent{frame, InputEvent::Kind::Ended, 0, hold});
            _holdSince = -1;
        } else if (_holdSince < 0) {
            out.push_back(InputEvent{frame, InputEvent::Kind::Began, 0, hold});
            _holdSince = frame;
        } else if (frame - _holdSince >= kPressAgainEvery) {
            out.push_back(InputEvent{frame, InputEvent::Kind::Ended, 0, hold});
            _holdSince = -1;
        }
        steer(frame, out);
        if (frame % 10 == 0 && captureWritten()) {
            engine::log("autoplay: the run is over at frame %d (%d jumps, %d dives, %d buys)", frame, _jumps,
                        _dives, _buys);
            if (_holdSince >= 0) out.push_back(InputEvent{frame, InputEvent::Kind::Ended, 0, hold});
            _holdSince = -1;
            _phase = Phase::Ending;
        }
        break;
    }
    case Phase::Ending:
        if (_pokerVisible && _pokerFrames < kPokerCap) {
            // The chain waits while poker is played; its back key would cash the chips in.
            if (_pokerFrames++ == 0) engine::log("autoplay: poker at frame %d", frame);
            if (_pokerFrames == kPokerTapEvery) enter("poker", frame);
            playPoker(frame, out);
            break;
        }
        if (_pokerFrames > 0) {
            engine::log("autoplay: poker over at frame %d (%d draw taps)", frame, _pokerHands);
            _pokerFrames = 0;
            _pokerHands = 0;
        }
        ++_endingFrames;
        // The daily-prize screen: claimed once its letters have popped; it leaves by itself.
        if (_dailyRewardShown && _endingFrames < kEndingCap) {
            // Once, and again only should the screen still wait long after.
            if (++_prizeFrames % (2 * kEndingFrames) == kClaimPrizeAfter) {
                enter("daily-prize", frame);
                pressBack(frame, out);
                engine::log("autoplay: back key claims the daily prize at frame %d", frame);
            }
            break;
        }
        if (_prizeFrames > 0) engine::log("autoplay: the daily-prize screen has left at frame %d", frame);
        _prizeFrames = 0;
        if (passMissionsScreen(frame, out) && _endingFrames < kEndingCap) break;
        if (_endingFrames % kCloseScreenEvery == 0 && _endingFrames < kEndingCap && !runCounted()) {
            pressBack(frame, out);
            engine::log("autoplay: back key on an end-of-run screen at frame %d", frame);
        }
        if (_endingFrames < kEndingFrames) break;
        if (_endingFrames < kEndingCap && (_endingFrames % 10 != 0 || !runCounted())) break;
        _endingFrames = 0;
        ++_runsOver;
        _phase = Phase::Shop;
        _shopStep = ShopStep::FindButton;
        _shopFrames = 0;
        startGameOverPass();
        visitShop(frame, out);
        break;
    case Phase::Shop:
        visitShop(frame, out);
        break;
    case Phase::Leaving:
        // Something over the game-over screen (a notice) may take the first back key.
        if (!_unlockButtons.empty()) {
            passMissionsScreen(frame, out);
        } else if (_startUpVisible) {
            _doorsSeen = true;
        } else if (_doorsSeen) {
            _phase = Phase::StartUp;
            _quietFrames = 0;
            _settingsVisit = _dailyRewardVisit = _missionsVisit = MenuPopUp();
            _twoPlayer = TwoPlayerSetUp();
            _rewards.restart();
        } else if (frame - _backPressedAt >= kBackAgainAfter) {
            pressBack(frame, out);
        }
        break;
    case Phase::Finished:
        break;
    }
}

void Autoplay::afterRun(int frame, std::vector<InputEvent>& out) {
    if (_runsOver >= _runs) {
        _phase = Phase::Finished;
        return;
    }
    // The game-over screen: back to the menu.
    _phase = Phase::Leaving;
    _doorsSeen = false;
    pressBack(frame, out);
    engine::log("autoplay: back to the menu at frame %d", frame);
}

Autoplay::Price Autoplay::priceWithin(const engine::Rect& box) const {
    const Seen* price = nullptr;
    for (const Seen& label : _priceLabels)
        if (inside(label.box, box)) price = &label;
    if (!price) return Price::None;
    const bool inCoins = std::any_of(_coinIcons.begin(), _coinIcons.end(),
                                     [&](const engine::Rect& icon) { return inside(icon, box); });
    const bool inGems = std::any_of(_gemIcons.begin(), _gemIcons.end(),
                                    [&](const engine::Rect& icon) { return inside(icon, box); });
    const long long amount = amountOf(price->name);
    if (inCoins && (amount < 0 || amount > amountOf(_coinsText))) return Price::TooHigh;
    if (inGems && (amount < 0 || amount > amountOf(_gemsText))) return Price::TooHigh;
    return Price::Covered;
}

const engine::Rect* Autoplay::affordableCard() const {
    const engine::Rect* best = nullptr;
    for (const engine::Rect& button : _cardButtons) {
        if (priceWithin(button) != Price::Covered) continue; // equipped, available or too dear
        if (!best || nearerTheMiddle(button, *best)) best = &button;
    }
    return best;
}

int Autoplay::shopCategory() const {
    if (_hintVisit) return 0; // the upgrade the hint asks for, among the weapons
    // Saving for player 2: a vehicle first (the cheapest is cheaper than the cheapest avatar),
    // then an avatar.
    if (savingForPlayer2()) return _secondVehicleOwned ? kCharactersTab : kVehiclesTab;
    return _runShopVisits % 2 == 0 ? 1 + (_runShopVisits / 2 - 1) % 3 : 0;
}

void Autoplay::seeGearInShop(bool bought) {
    // An owned card beside the one worn, or one just bought: the second player's gear.
    if (!bought && _availableLabels.empty()) return;
    if (_visitTab == kCharactersTab && !_secondAvatarOwned) {
        _secondAvatarOwned = true;
        engine::log("autoplay: the career has a second avatar");
    } else if (_visitTab == kVehiclesTab && !_secondVehicleOwned) {
        _secondVehicleOwned = true;
        engine::log("autoplay: the career has a second vehicle");
    }
}

const engine::Rect* Autoplay::availableCard() const {
    const engine::Rect* best = nullptr;
    for (const engine::Rect& button : _cardButtons)
        if (std::any_of(_availableLabels.begin(), _availableLabels.end(),
                        [&](const engine::Rect& label) { return inside(label, button); }))
            if (!best || nearerTheMiddle(button, *best)) best = &button;
    return best;
}

const engine::Rect* Autoplay::cardRightOfFront() const {
    const engine::Rect* found = nullptr;
    for (const engine::Rect& button : _cardButtons)
        if (button.getMinX() > _view.width * 0.5f && (!found || button.getMidX() < found->getMidX()))
            found = &button;
    return found;
}

bool Autoplay::nearerTheMiddle(const engine::Rect& a, const engine::Rect& b) const {
    const float middle = _view.width * 0.5f;
    return std::abs(a.getMidX() - middle) < std::abs(b.getMidX() - middle);
}

Autoplay::CardTap Autoplay::pressCard(const engine::Rect* card, const char* what, int frame,
                                      std::vector<InputEvent>& out) {
    if (!card || _shopTries >= kShopCardTries) return CardTap::None;
    ++_shopTries;
    tap(frame, engine::Vec2(card->getMidX(), card->getMidY()), out);
    // Only the front card's button takes a tap; one at the side comes to the front first.
    if (card->getMinX() > _view.width * 0.5f || card->getMaxX() < _view.width * 0.5f) {
        engine::log("autoplay: a card brought to the front of the shop at frame %d", frame);
        return CardTap::Forward;
    }
    engine::log("autoplay: a card %s in the shop at frame %d", what, frame);
    _shopTries = kShopCardTries;
    return CardTap::Pressed;
}

void Autoplay::visitShop(int frame, std::vector<InputEvent>& out) {
    ++_shopFrames;
    auto next = [this](ShopStep step) {
        _shopStep = step;
        _shopFrames = 0;
    };
    switch (_shopStep) {
    case ShopStep::FindButton:
        if (!passGameOver(frame, out)) {
            _shopFrames = 0;
            break;
        }
        if (_hasShopButton && _shopStill >= kShopButtonStill && !_startUpVisible && _tapEnds < 0) {
            enter("game-over", frame);
            _hintVisit = _hintShown;
            tap(frame, engine::Vec2(_shopButton.getMidX(), _shopButton.getMidY()), out);
            engine::log("autoplay: to the shop at frame %d", frame);
            ++_shopVisits;
            ++_runShopVisits;
            _shopQuiet = 0;
            next(ShopStep::WaitForShop);
        } else if (_shopFrames >= kShopButtonWait) {
            afterRun(frame, out); // no shop button on the screen the run ended on
        } else if (_shopFrames % kCloseScreenEvery == 0 && _tapEnds < 0) {
            // A screen of the chain that waits for a tap (the missions screen) may hide the
            // game-over screen: a tap where no button lies closes it.
            tap(frame, engine::Vec2(_view.width * 0.5f, _view.height * 0.9f), out);
        }
        break;
    case ShopStep::WaitForShop:
        _shopQuiet = (_shopVisible && !_startUpVisible) ? _shopQuiet + 1 : 0;
        if (_shopQuiet >= kShopQuiet) next(ShopStep::Buy);
        break;
    case ShopStep::Buy:
        if (_shopFrames == 1) {
            enter("shop", frame);
            _shopTries = 0;
            _shopBrowsed = 0;
            _shopBuysBefore = _shopBuys;
            // Every other visit, another category than the weapons it opens on: the characters,
            // the vehicles and the gadgets in turn; while it saves for player 2's gear, the
            // characters or the vehicles each time.
            std::sort(_shopTabs.begin(), _shopTabs.end(),
                      [](const engine::Rect& a, const engine::Rect& b) { return a.getMidX() < b.getMidX(); });
            _visitTab = shopCategory();
            if (_visitTab != 0 && _shopTabs.size() == 4) {
                const engine::Rect& tab = _shopTabs[_visitTab];
                tap(frame, engine::Vec2(tab.getMidX(), tab.getMidY()), out);
                engine::log("autoplay: another category of the shop at frame %d", frame);
            } else {
                _visitTab = 0;
            }
        }
        // The carousel at rest after each tap: the next look sees where the cards are.
        if (_shopFrames % kShopCardSettles != 0 || _tapEnds >= 0) break;
        seeGearInShop(false);
        {
            // Saving, it buys only the gear it saves for, or the upgrade the hint asks for.
            const bool gearTab = (_visitTab == kCharactersTab && !_secondAvatarOwned) ||
                                 (_visitTab == kVehiclesTab && !_secondVehicleOwned);
            const bool spends = !savingForPlayer2() || _hintVisit || gearTab;
            if (const CardTap tap = pressCard(spends ? affordableCard() : nullptr, "bought", frame, out);
                tap != CardTap::None) {
                if (tap == CardTap::Pressed) {
                    ++_shopBuys;
                    seeGearInShop(true);
                }
                break;
            }
            // None it can afford in sight: the cards further on, which may cost less.
            const engine::Rect* further = savingForPlayer2() && gearTab ? cardRightOfFront() : nullptr;
            if (further && _shopBrowsed < kShopBrowse) {
                ++_shopBrowsed;
                tap(frame, engine::Vec2(further->getMidX(), further->getMidY()), out);
                engine::log("autoplay: the next card of the shop at frame %d", frame);
                break;
            }
        }
        _shopTries = 0;
        // Every other visit, when nothing new went on, a card it owns and does not wear does.
        // Not a gadget: with its four slots taken, one asks which to replace.
        next(_visitTab != 0 && _visitTab != kGadgetsTab && _shopBuys == _shopBuysBefore ? ShopStep::Equip
                                                                                        : ShopStep::Leave);
        break;
    case ShopStep::Equip:
        if (_shopFrames % kShopCardSettles != 0 || _tapEnds >= 0) break;
        if (const CardTap tap = pressCard(availableCard(), "equipped", frame, out); tap != CardTap::None) {
            if (tap == CardTap::Pressed) ++_shopEquips;
            break;
        }
        next(ShopStep::Leave);
        break;
    case ShopStep::Leave:
        if (_shopFrames >= kShopAfterBuy && _hasShopBack && _tapEnds < 0) {
            tap(frame, engine::Vec2(_shopBack.getMidX(), _shopBack.getMidY()), out);
            _shopDoorsSeen = false;
            next(ShopStep::WaitForReturn);
        }
        break;
    case ShopStep::WaitForReturn:
        if (_startUpVisible) _shopDoorsSeen = true;
        // Back on the game-over screen once it has slid in again.
        if (_shopDoorsSeen && !_startUpVisible && !_shopVisible && _shopStill >= kShopButtonStill) {
            engine::log("autoplay: back from the shop at frame %d", frame);
            afterRun(frame, out);
            return;
        }
        break;
    }
    if (_phase == Phase::Shop && _shopStep != ShopStep::FindButton && _shopFrames >= kShopStepCap) {
        engine::log("autoplay: the shop did not answer by frame %d; going on", frame);
        afterRun(frame, out);
    }
}

} // namespace host
