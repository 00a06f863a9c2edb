// The autoplay's visits of the main menu: the options clip's rows, the shop by the menu's shop
// button and the two-player setup. Like the rest of the autoplay it only looks at what the last
// frame drew.
#include <algorithm>

#include "Autoplay.h"
#include "AutoplayNames.h"
#include "engine/base/Log.h"

namespace host {

namespace {

constexpr int kClipSettles = 30;     // frames from the options button to the rows at rest
constexpr int kShopQuietFrames = 30; // frames of the open shop before its back button
constexpr int kMenuShopCap = 1800;   // a shop visit that never completes: given up
constexpr int kSetUpSettles = 60;    // frames for the setup's carousels to settle after a tap
constexpr int kTwoPlayerCap = 3600;  // a setup that never gets both players confirmed: given up
constexpr int kTwoPlayerEvery = 5;   // runs from one two-player run to the next, the first menu's first

engine::Vec2 middle(const engine::Rect& box) {
    return engine::Vec2(box.getMidX(), box.getMidY());
}

// Player 2's carousel row (the upper one holds the avatars), left to right: the entries of the
// right half of the screen at the height of its highest (or lowest) one.
template <typename Entry>
std::vector<Entry> player2Row(const std::vector<Entry>& frames, float viewWidth, bool upperRow) {
    std::vector<Entry> right;
    for (const Entry& f : frames)
        if (f.box.getMidX() > 0.5f * viewWidth) right.push_back(f);
    if (right.empty()) return right;
    const auto byHeight = [](const Entry& a, const Entry& b) { return a.box.getMidY() < b.box.getMidY(); };
    const float rowY = upperRow ? std::max_element(right.begin(), right.end(), byHeight)->box.getMidY()
                                : std::min_element(right.begin(), right.end(), byHeight)->box.getMidY();
    std::vector<Entry> row;
    for (const Entry& f : right)
        if (std::abs(f.box.getMidY() - rowY) < 30.0f) row.push_back(f);
    std::sort(row.begin(), row.end(),
              [](const Entry& a, const Entry& b) { return a.box.getMidX() < b.box.getMidX(); });
    return row;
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

bool Autoplay::twoPlayerSetUpDue() const {
    if (!_hasOptions || !_multiplayerRowSeen) return false;
    // The first menu with the row, every fifth run after, and the first menu once the shop has
    // sold what player 2 lacked.
    return _twoPlayerTriedAt < 0 || _runsBegun - _twoPlayerTriedAt >= kTwoPlayerEvery ||
           (_twoPlayerShort && !savingForPlayer2());
}

bool Autoplay::chooseForPlayer2(bool avatars, int frame, std::vector<InputEvent>& out, bool& givenUp) {
    TwoPlayerSetUp& s = _twoPlayer;
    givenUp = false;
    const std::vector<CarouselEntry> row = player2Row(_carouselFrames, _view.width, avatars);
    if (row.empty()) return false;
    // The centred entry is the widest: the others shrink towards the carousel's edges.
    size_t centred = 0;
    for (size_t i = 1; i < row.size(); ++i)
        if (row[i].box.size.width > row[centred].box.size.width) centred = i;
    const CarouselEntry& entry = row[centred];
    const Price price = priceWithin(entry.box);
    if (!entry.greyed && price == Price::None) {
        if (s.bought) {
            // The purchase does not refresh the select button; the carousel settling does.
            s.bought = false;
            tap(frame, middle(entry.box), out);
            return false;
        }
        bool& owned = avatars ? _secondAvatarOwned : _secondVehicleOwned;
        if (!owned) engine::log("autoplay: the career has a second %s", avatars ? "avatar" : "vehicle");
        owned = true;
        return true;
    }
    if (!entry.greyed && price == Price::Covered) {
        // Only the centred entry's price button answers.
        for (const Seen& label : _priceLabels)
            if (inside(label.box, entry.box)) {
                tap(frame, middle(label.box), out);
                break;
            }
        s.bought = true;
        engine::log("autoplay: player 2's %s bought in the setup at frame %d", avatars ? "avatar" : "vehicle",
                    frame);
        return false;
    }
    // Taken by player 1 or too dear: the next entry, towards the row's start first, then its end.
    if (s.leftward && centred == 0) s.leftward = false;
    if (!s.leftward && centred + 1 >= row.size()) {
        givenUp = true;
        return false;
    }
    tap(frame, middle(row[s.leftward ? centred - 1 : centred + 1].box), out);
    return false;
}

bool Autoplay::setUpTwoPlayers(int frame, std::vector<InputEvent>& out) {
    TwoPlayerSetUp& s = _twoPlayer;
    if (s.step == TwoPlayerStep::Done || s.step == TwoPlayerStep::Played) return true;
    if (s.step == TwoPlayerStep::NotYet) {
        if (!twoPlayerSetUpDue()) {
            s.step = TwoPlayerStep::Done;
            return true;
        }
        _twoPlayerTriedAt = _runsBegun;
        _twoPlayerShort = false;
        tap(frame, middle(_optionsButton), out);
        s.step = TwoPlayerStep::OpenClip;
        s.since = s.began = frame;
        return false;
    }
    if (_tapEnds >= 0 || frame - s.since < (s.step == TwoPlayerStep::OpenClip ? kClipSettles : kSetUpSettles))
        return false;
    auto leave = [&](const char* why) {
        // Back to the menu (the back button lies under the header's left end).
        engine::log("autoplay: the two-player setup given up at frame %d (%s)", frame, why);
        tap(frame, engine::Vec2(0.1f * _view.width, 0.95f * _view.height), out);
        s.step = TwoPlayerStep::Done;
    };
    if (frame - s.began >= kTwoPlayerCap) {
        leave("not both confirmed");
        return false;
    }
    auto step = [&](TwoPlayerStep nextStep, const engine::Rect* target) {
        if (target) tap(frame, middle(*target), out);
        s.step = nextStep;
        s.since = frame;
        s.leftward = true;
        s.bought = false;
    };
    bool givenUp = false;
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
        // Player 1 on his profile's avatar and vehicle.
        if (_hasSelectPlayer1) step(TwoPlayerStep::Player2Avatar, &_selectPlayer1);
        return false;
    case TwoPlayerStep::Player2Avatar:
    case TwoPlayerStep::Player2Vehicle: {
        const bool avatars = s.step == TwoPlayerStep::Player2Avatar;
        s.since = frame;
        if (chooseForPlayer2(avatars, frame, out, givenUp)) {
            if (avatars)
                step(TwoPlayerStep::Player2Vehicle, nullptr);
            else if (_hasSelectPlayer2)
                step(TwoPlayerStep::ConfirmPlayer2, &_selectPlayer2);
        } else if (givenUp) {
            // Nothing player 2 can ride: the shop saves for it before the next setup.
            (avatars ? _secondAvatarOwned : _secondVehicleOwned) = false;
            _twoPlayerShort = true;
            leave(avatars ? "no avatar for player 2" : "no vehicle for player 2");
        }
        return false;
    }
    case TwoPlayerStep::ConfirmPlayer2:
        if (_hasPlayLabel) {
            enter("two-player", frame);
            s.step = TwoPlayerStep::Played;
            ++_twoPlayerRuns;
            beginRun(frame, middle(_playLabel), out, "two-player play");
            _twoPlayerRun = true;
        } else {
            leave("player 2 was refused");
        }
        return false;
    default:
        return true;
    }
}

} // namespace host
