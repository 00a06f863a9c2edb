/*
 * Walks the menu through two visits, one stage at a time: the achievements screen with one of its
 * cards, then the settings with their statistics screen. Within a frame the flags are cleared, the
 * drawn entries set them again, and the stage step then reads them, so each decision rests on that
 * frame's pictures alone. The step sends no input itself: it returns a tap point or a wish for a
 * tap beside, the name of a screen worth recording, and whether the walk is over. Waits are
 * counted in frames from the last stage change, and a cap on them keeps a screen that never shows
 * from holding up the walk.
 */
#include "AutoplayRewards.h"

#include <string_view>

#include "AutoplayNames.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace host {

using namespace std::string_view_literals;

namespace {

constexpr int kLook = 60;     // frames a screen is looked at
constexpr int kSettle = 30;   // frames after a close before the next step
constexpr int kWaitCap = 300; // a screen that does not open or close: go on

engine::Vec2 middle(const engine::Rect& r) {
    return engine::Vec2(r.getMidX(), r.getMidY());
}

} // namespace

// Only the flags are dropped. The rectangles keep their values from earlier frames, so each may be
// read only while its flag is set.
void AutoplayRewards::clear() {
    _hasAchievementsItem = _uniform = _hasMedal = _card = false;
    _hasSettingsItem = _hasStatisticsItem = _statistics = false;
    _hasOptions = _hasBack = false;
}

void AutoplayRewards::see(const engine::DrawEntry& e) {
    std::string_view d = e.sourceDetail;
    if (e.sourceType == "Label"sv) {
        if (e.sourceName == "statisticsLabel"sv || e.sourceName == "statisticsHeading"sv) _statistics = true;
        if (e.sourceName == "settingsStatistics"sv) {
            _statisticsItem = e.getBounds();
            _hasStatisticsItem = true;
        }
        // Labels end here whatever their name, so the picture tests below never see one.
        return;
    }
    if (d == "menuAchievements.png"sv) {
        _achievementsItem = e.getBounds();
        _hasAchievementsItem = true;
    } else if (d == "menuSettings.png"sv) {
        _settingsItem = e.getBounds();
        _hasSettingsItem = true;
    } else if (d == "menuOptions.png"sv) {
        _options = e.getBounds();
        _hasOptions = true;
    } else if (d == "formButtonNormal.png"sv) {
        // The achievements screen's back button is its top-most button.
        if (!_hasBack || e.getBounds().getMidY() > _back.getMidY()) _back = e.getBounds();
        // Until this is set, _back may be left over from an earlier frame, which is why the first
        // button of a frame replaces it without comparing heights.
        _hasBack = true;
    } else if (d == "uniformBackground.png"sv) {
        _uniform = true;
    } else if (e.sourceName == "achievementCard"sv) {
        _card = true;
    } else if (startsWith(d, "achievementIcon") && !_hasMedal) {
        // The first icon drawn is kept; later ones in the same frame fail the flag test.
        _medal = e.getBounds();
        _hasMedal = true;
    }
}

void AutoplayRewards::closeUniform(Step& s) const {
    if (_hasBack) {
        s.tap = true;
        s.point = middle(_back);
    } else {
        s.beside = true;
    }
}

// Restarts both clocks, so the new stage's waits begin at this frame. A null text changes the
// stage without a log line.
void AutoplayRewards::go(Stage next, int frame, const char* what) {
    if (what) engine::log("autoplay: %s at frame %d", what, frame);
    _stage = next;
    _since = _lastSeen = frame;
}

// True after kSettle frames in a row without the screen, or kWaitCap frames into the stage even if
// it still shows. Entered at frame 100 and last shown at 112, it is gone at 142; never shown, at
// 130; shown throughout, at 400. It must be asked every frame, since it notes the last sighting
// itself.
bool AutoplayRewards::gone(bool shown, int frame) {
    if (shown) _lastSeen = frame;
    return frame - _lastSeen >= kSettle || frame - _since >= kWaitCap;
}

AutoplayRewards::Step AutoplayRewards::step(int frame) {
    Step s;
    // Taken before any stage change below; a call runs one stage only, so the next one starts with
    // the following frame.
    const int waited = frame - _since;
    switch (_stage) {
    case Stage::Achievements:
        if (!_hasOptions) { // the menu before the tutorial is done: no clip
            go(Stage::Done, frame, nullptr);
            s.done = true;
            break;
        }
        s.tap = true;
        s.point = middle(_options);
        go(Stage::AchievementsClip, frame, nullptr);
        break;
    case Stage::AchievementsClip:
        if (waited < kSettle) break;
        if (!_hasAchievementsItem) { // no such row: the clip is raised again
            s.beside = true;
            go(Stage::Leaving, frame, nullptr);
            break;
        }
        s.tap = true;
        s.point = middle(_achievementsItem);
        go(Stage::Uniform, frame, "achievements screen opened");
        break;
    case Stage::Uniform:
        if (_uniform && _hasMedal && waited >= kLook) {
            s.screen = "achievements";
            s.tap = true;
            s.point = middle(_medal);
            go(Stage::Card, frame, "achievement card opened");
        } else if (waited >= kWaitCap) {
            // No medal turned up within the cap: the card is skipped and the screen closed
            // directly.
            closeUniform(s);
            go(Stage::Leaving, frame, "achievements screen closed");
        }
        break;
    case Stage::Card:
        if ((_card && waited >= kLook) || waited >= kWaitCap) {
            // The name is given only if the card was really drawn; a wait that ran out closes
            // without one.
            if (_card) s.screen = "achievement-card";
            s.beside = true; // any tap closes the card
            go(Stage::CardClosing, frame, "achievement card closed");
        }
        break;
    case Stage::CardClosing:
        if (!gone(_card, frame)) break;
        closeUniform(s);
        go(Stage::Leaving, frame, "achievements screen closed");
        break;
    case Stage::Leaving:
        // Also reached when the clip had no achievements row. The screen was never shown then, so
        // this is a plain wait of kSettle frames before the options button is needed again.
        if (!gone(_uniform, frame)) break;
        go(Stage::Settings, frame, nullptr);
        break;
    case Stage::Settings:
        if (!_hasOptions) {
            go(Stage::Done, frame, nullptr);
            s.done = true;
            break;
        }
        s.tap = true;
        s.point = middle(_options);
        go(Stage::SettingsClip, frame, nullptr);
        break;
    case Stage::SettingsClip:
        if (waited < kSettle) break;
        if (!_hasSettingsItem) {
            s.beside = true;
            go(Stage::Closing, frame, nullptr);
            break;
        }
        s.tap = true;
        s.point = middle(_settingsItem);
        go(Stage::SettingsOpen, frame, "settings opened");
        break;
    case Stage::SettingsOpen:
        if (_hasStatisticsItem && waited >= kSettle) {
            s.tap = true;
            s.point = middle(_statisticsItem);
            go(Stage::Statistics, frame, "statistics screen opened");
        } else if (waited >= kWaitCap) {
            s.beside = true;
            go(Stage::Closing, frame, "settings closed");
        }
        break;
    case Stage::Statistics:
        if ((_statistics && waited >= kLook) || waited >= kWaitCap) {
            if (_statistics) s.screen = "statistics";
            s.beside = true;
            go(Stage::Closing, frame, "statistics screen closed");
        }
        break;
    case Stage::Closing:
        // Either the statistics texts or the settings row that leads to them restarts the quiet
        // count, so both must be off the screen.
        if (!gone(_statistics || _hasStatisticsItem, frame)) break;
        go(Stage::Done, frame, nullptr);
        s.done = true;
        break;
    case Stage::Done:
        s.done = true;
        break;
    }
    return s;
}

} // namespace host
