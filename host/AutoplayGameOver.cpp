// The autoplay's passes through the game-over screen's share image and double-coins offer, and
// through the pause screen, each once a run.
#include "Autoplay.h"

#include <string_view>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace host {

using namespace std::string_view_literals;

namespace {

constexpr int kGameOverSettle = 120;  // frames the shop button stays put: the slides and the hint are in
constexpr int kGameOverWaitCap = 600; // frames without a settled game-over screen: on to the shop
constexpr int kNoGameOver = 30;       // frames without its shop button: no game-over screen
constexpr int kLookAtShareImage = 60; // frames the share image stays open
constexpr int kAfterShareImage = 45;  // frames from its back key to the shop
constexpr int kOfferWaitCap =
    30000; // the offer's end: a wait times out at 15 s, a video plays on the wall clock
constexpr int kPauseAfterStart = 600; // frames into the run before the pause
constexpr int kPauseShowCap = 60;     // frames for the pause screen to show after the back key
constexpr int kLookAtPause = 45;      // frames the pause screen stays up

} // namespace

void Autoplay::lookAtScreens(const engine::DrawEntry& e) {
    std::string_view d = e.sourceDetail;
    if (d == "statsShareFrame.png"sv) {
        _shareItem = e.getBounds();
        _hasShareItem = true;
    } else if (d == "statsButtonDuplicateNormal.png"sv) {
        _duplicateItem = e.getBounds();
        _hasDuplicateItem = true;
    }
    if (e.sourceName == "upgradeHintPanel"sv) _hintShown = true;
    if (e.sourceName == "shareImage"sv) _shareImageShown = true;
    if (e.sourceName == "pauseBar"sv) _pauseShown = true;
}

void Autoplay::startGameOverPass() {
    _gameOverStep = GameOverStep::Settle;
    _gameOverFrames = 0;
}

bool Autoplay::passGameOver(int frame, std::vector<InputEvent>& out) {
    ++_gameOverFrames;
    auto next = [this](GameOverStep step) {
        _gameOverStep = step;
        _gameOverFrames = 0;
    };
    auto tapOn = [&](const engine::Rect& box) {
        tap(frame, engine::Vec2(box.getMidX(), box.getMidY()), out);
    };
    switch (_gameOverStep) {
    case GameOverStep::Settle:
        if (_startUpVisible || _tapEnds >= 0) break;
        if (_gameOverFrames >= kGameOverWaitCap || (!_hasShopButton && _gameOverFrames >= kNoGameOver)) {
            next(GameOverStep::Done); // no game-over screen (yet): the shop visit looks on its own
        } else if (_shopStill >= kGameOverSettle) {
            if (_hintShown) {
                engine::log("autoplay: the upgrade hint points at the shop at frame %d", frame);
                next(GameOverStep::Done);
            } else if (_hasShareItem) {
                next(GameOverStep::WaitForShare);
            } else if (_hasDuplicateItem) {
                tapOn(_duplicateItem);
                ++_offersTaken;
                engine::log("autoplay: double-coins offer taken at frame %d", frame);
                next(GameOverStep::TakeOffer);
            } else {
                next(GameOverStep::Done); // no screenshot and no offer
            }
        }
        break;
    case GameOverStep::TakeOffer:
        // Granted, cancelled or timed out, the offer's end shows the share item.
        if (_hasShareItem && !_hasDuplicateItem) {
            engine::log("autoplay: the double-coins offer is over at frame %d", frame);
            next(GameOverStep::WaitForShare);
        } else if (_gameOverFrames >= kOfferWaitCap ||
                   (!_hasDuplicateItem && _gameOverFrames > kAfterShareImage)) {
            next(GameOverStep::Done);
        }
        break;
    case GameOverStep::WaitForShare:
        if (!_hasShareItem) {
            if (_gameOverFrames >= kGameOverWaitCap) next(GameOverStep::Done);
        } else if (_tapEnds < 0) {
            tapOn(_shareItem);
            ++_shareImagesOpened;
            engine::log("autoplay: share image opened at frame %d", frame);
            next(GameOverStep::ShareOpen);
        }
        break;
    case GameOverStep::ShareOpen:
        if (_gameOverFrames >= kLookAtShareImage) {
            pressBack(frame, out);
            engine::log("autoplay: share image closed with the back key at frame %d", frame);
            next(GameOverStep::ShareClosing);
        }
        break;
    case GameOverStep::ShareClosing:
        if (_gameOverFrames >= kAfterShareImage && !_shareImageShown) next(GameOverStep::Done);
        break;
    case GameOverStep::Done:
        return true;
    }
    return _gameOverStep == GameOverStep::Done;
}

bool Autoplay::pauseOnce(int frame, std::vector<InputEvent>& out) {
    switch (_pauseStep) {
    case PauseStep::NotYet:
        if (frame - _runStart < kPauseAfterStart || _armory.isShown() || !_playVisible || _tapEnds >= 0 ||
            _swipeStep >= 0)
            return false;
        // The finger lets go first (the pause drops it anyway) and is held again with the key that
        // resumes, its press-again rhythm and the other cooldowns moved on by the pause, so the
        // run goes on as it would have.
        _heldFor = _holdSince >= 0 ? frame - _holdSince : -1;
        if (_holdSince >= 0) out.push_back(InputEvent{frame, InputEvent::Kind::Ended, 0, holdPoint()});
        _holdSince = -1;
        pressBack(frame, out);
        _pauseStep = PauseStep::Pausing;
        _pauseSince = frame;
        return true;
    case PauseStep::Pausing:
        if (_pauseShown) {
            _pauseStep = PauseStep::Paused;
            ++_pauses;
            engine::log("autoplay: paused with the back key at frame %d", frame);
        } else if (frame - _pauseSince >= kPauseShowCap) {
            // Something else took the key (an armory, the run not under way): no second one.
            _pauseStep = PauseStep::Done;
            return false;
        }
        break;
    case PauseStep::Paused:
        if (frame - _pauseSince >= kPauseShowCap + kLookAtPause ||
            (_pauseShown && frame - _pauseSince >= kLookAtPause)) {
            pressBack(frame, out);
            if (_heldFor >= 0) {
                out.push_back(InputEvent{frame, InputEvent::Kind::Began, 0, holdPoint()});
                _holdSince = frame - _heldFor;
            }
            _pauseStep = PauseStep::Done;
            engine::log("autoplay: resumed with the back key at frame %d", frame);
            return true;
        }
        break;
    case PauseStep::Done:
        return false;
    }
    ++_nextAction; // the swipes' cooldown waits out the pause
    return true;
}

} // namespace host
