// The autoplay's visits of the main menu: the options clip's rows, the shop by the menu's shop
// button and the two-player setup. Like the rest of the autoplay it only looks at what the last
// frame drew.
#include <algorithm>

#include "Autoplay.h"
#include "engine/base/Log.h"

namespace host {

namespace {

constexpr int kClipSettles = 30;     // frames from the options button to the rows at rest
constexpr int kShopQuietFrames = 30; // frames of the open shop before its back button
constexpr int kMenuShopCap = 1800;   // a shop visit that never completes: given up
constexpr int kSetUpSettles = 60;    // frames for the setup's carousels to settle after a tap
constexpr int kTwoPlayerCap = 1200;  // a setup that never gets both players confirmed: given up
constexpr int kTwoPlayerEvery = 5;   // runs from one two-player run to the next, the first menu's first

engine::Vec2 middle(const engine::Rect& box) {
    return engine::Vec2(box.getMidX(), box.getMidY());
}

// Player 2's carousel row nearest to the height: its centred (widest) entry and the entry to its
// right; false when the row shows none.
bool nextEntry(const std::vector<engine::Rect>& frames, float viewWidth, bool upperRow, engine::Rect& next) {
    std::vector<engine::Rect> right;
    for (const engine::Rect& f : frames)
        if (f.getMidX() > 0.5f * viewWidth) right.push_back(f);
    if (right.empty()) return false;
    const auto byHeight = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMidY() < b.getMidY();
    };
    const float rowY = upperRow ? std::max_element(right.begin(), right.end(), byHeight)->getMidY()
                                : std::min_element(right.begin(), right.end(), byHeight)->getMidY();
    const engine::Rect* centred = nullptr;
    for (const engine::Rect& f : right)
        if (std::abs(f.getMidY() - rowY) < 30.0f && (!centred || f.size.width > centred->size.width))
            centred = &f;
    const engine::Rect* found = nullptr;
    for (const engine::Rect& f : right)
        if (std::abs(f.getMidY() - rowY) < 30.0f && f.getMidX() > centred->getMidX() + 1.0f &&
            (!found || f.getMidX() < found->getMidX()))
            found = &f;
    if (!found) return false;
    next = *found;
    return true;
}

} // namespace

void Autoplay::tapBeside(int frame, std::vector<InputEvent>& out) {
    tap(frame, engine::Vec2(0.02f * _view.width, 0.5f * _view.height), out);
}

bool Autoplay::openClipFor(MenuPopUp& popUp, int frame, std::vector<InputEvent>& out) {
    if (!_hasOptions) return true; // no options button (the tutorial is not done): nothing to visit
    if (popUp.since < 0) {
        tap(frame, middle(_optionsButton), out);
        popUp.since = frame;
        return false;
    }
    if (frame - popUp.since < kClipSettles) return false;
    // The clip is down and has no such row: raised again by a tap beside it.
    tapBeside(frame, out);
    popUp.visit = PopUpVisit::Done;
    return false;
}

bool Autoplay::menuShopUnderWay() const {
    return _menuShop != MenuShopStep::NotYet && _menuShop != MenuShopStep::Done;
}

bool Autoplay::visitMenuShop(int frame, std::vector<InputEvent>& out) {
    auto next = [this, frame](MenuShopStep step) {
        _menuShop = step;
        _menuShopSince = frame;
    };
    if (menuShopUnderWay() && frame - _menuShopSince >= kMenuShopCap) {
        engine::log("autoplay: the menu's shop did not answer by frame %d; going on", frame);
        next(MenuShopStep::Done);
    }
    switch (_menuShop) {
    case MenuShopStep::NotYet:
        if (!_firstMenu || !_hasShopButton || !_hasOptions || !_multiplayerRowSeen) {
            _menuShop = MenuShopStep::Done;
            return true;
        }
        tap(frame, middle(_shopButton), out);
        engine::log("autoplay: to the shop from the menu at frame %d", frame);
        ++_shopVisits;
        _shopQuiet = 0;
        next(MenuShopStep::WaitForShop);
        return false;
    case MenuShopStep::WaitForShop:
        _shopQuiet = (_shopVisible && !_startUpVisible) ? _shopQuiet + 1 : 0;
        if (_shopQuiet >= kShopQuietFrames && _hasShopBack && _tapEnds < 0) {
            tap(frame, middle(_shopBack), out);
            _shopDoorsSeen = false;
            next(MenuShopStep::WaitForReturn);
        }
        return false;
    case MenuShopStep::Leave:
    case MenuShopStep::WaitForReturn:
        if (_startUpVisible) _shopDoorsSeen = true;
        if (_shopDoorsSeen && !_startUpVisible && !_shopVisible) {
            engine::log("autoplay: back from the shop to the menu at frame %d", frame);
            next(MenuShopStep::Done);
        }
        return false;
    case MenuShopStep::Done:
        return true;
    }
    return true;
}

bool Autoplay::setUpTwoPlayers(int frame, std::vector<InputEvent>& out) {
    TwoPlayerSetUp& s = _twoPlayer;
    if (s.step == TwoPlayerStep::Done || s.step == TwoPlayerStep::Played) return true;
    if (s.step == TwoPlayerStep::NotYet) {
        if (_runsBegun % kTwoPlayerEvery != 0 || !_hasOptions || !_multiplayerRowSeen) {
            s.step = TwoPlayerStep::Done;
            return true;
        }
        tap(frame, middle(_optionsButton), out);
        s.step = TwoPlayerStep::OpenClip;
        s.since = s.began = frame;
        return false;
    }
    if (_tapEnds >= 0 || frame - s.since < (s.step == TwoPlayerStep::OpenClip ? kClipSettles : kSetUpSettles))
        return false;
    if (frame - s.began >= kTwoPlayerCap) {
        // Not both confirmed: back to the menu (the back button lies under the header's left end).
        engine::log("autoplay: the two-player setup given up at frame %d", frame);
        tap(frame, engine::Vec2(0.1f * _view.width, 0.95f * _view.height), out);
        s.step = TwoPlayerStep::Done;
        return false;
    }
    auto step = [&](TwoPlayerStep nextStep, const engine::Rect* target) {
        if (target) tap(frame, middle(*target), out);
        s.step = nextStep;
        s.since = frame;
    };
    engine::Rect entry;
    switch (s.step) {
    case TwoPlayerStep::OpenClip:
        if (!_hasMultiplayerItem) {
            tapBeside(frame, out); // the clip has no two-player row: raised again
            s.step = TwoPlayerStep::Done;
            return false;
        }
        step(TwoPlayerStep::OpenRow, &_multiplayerItem);
        engine::log("autoplay: two-player setup opened at frame %d", frame);
        return false;
    case TwoPlayerStep::OpenRow:
        if (_hasSelectPlayer1) step(TwoPlayerStep::ConfirmPlayer1, &_selectPlayer1);
        return false;
    case TwoPlayerStep::ConfirmPlayer1:
        if (nextEntry(_carouselFrames, _view.width, true, entry)) step(TwoPlayerStep::Player2Avatar, &entry);
        return false;
    case TwoPlayerStep::Player2Avatar:
        if (nextEntry(_carouselFrames, _view.width, false, entry))
            step(TwoPlayerStep::Player2Vehicle, &entry);
        return false;
    case TwoPlayerStep::Player2Vehicle:
        if (_hasSelectPlayer2) step(TwoPlayerStep::ConfirmPlayer2, &_selectPlayer2);
        return false;
    case TwoPlayerStep::ConfirmPlayer2:
        if (_hasPlayLabel) {
            s.step = TwoPlayerStep::Played;
            ++_twoPlayerRuns;
            beginRun(frame, middle(_playLabel), out, "two-player play");
        } else {
            s.since = frame; // player 2 was refused: wait for the cap
        }
        return false;
    default:
        return true;
    }
}

} // namespace host
