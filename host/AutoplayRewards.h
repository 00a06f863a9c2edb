#pragma once
// The autoplay's pass through the menu's reward screens before the tap to play, looked at as a
// person would: the achievements screen from its row of the options clip, one medal's card, and
// the statistics list from the settings pop-up, each looked at for a second. Over the menu the
// back key opens the quit prompt, so each is closed by touch: the card by a tap beside it, the
// screen by its back button, the statistics list by a tap beside it. It sees only what the last
// frame drew; the Autoplay turns its steps into touches.
#include "engine/base/Geometry.h"

namespace engine {
struct DrawEntry;
}

namespace host {

class AutoplayRewards {
public:
    // What to do this frame.
    struct Step {
        bool done = false; // the pass is over (or the menu has none of its items)
        bool tap = false;
        bool back = false;
        bool beside = false;          // a tap that no button takes, beside the pop-ups
        engine::Vec2 point;           // the tap's point, y up
        const char* screen = nullptr; // a screen looked at in the last frame: its name
    };

    // Before a frame is looked at.
    void clear();
    // Each entry of the frame.
    void see(const engine::DrawEntry& entry);
    // One step of the pass.
    Step step(int frame);
    // The next time the menu shows, the pass starts again.
    void restart() { _stage = Stage::Achievements; }

private:
    enum class Stage {
        Achievements,     // tap the clip's achievements row (the options button first)
        AchievementsClip, // the clip drops
        Uniform,          // the screen shows: tap a medal once it has been looked at
        Card,             // the medal's card shows: the back key
        CardClosing,      // the card went: the back key on the screen
        Leaving,          // the screen went
        Settings,         // tap the clip's settings row (the options button first)
        SettingsClip,     // the clip drops
        SettingsOpen,     // the pop-up shows: tap its statistics item
        Statistics,       // the list shows: the back key
        Closing,          // the pop-up went
        Done
    };
    // The achievements screen's back button, or a tap beside when the frame has none.
    void closeUniform(Step& s) const;
    // Moves on to `next` at `frame`, logging what happened.
    void go(Stage next, int frame, const char* what);
    // Whether what `shown` tells of has been gone for a while (or the wait is over).
    bool gone(bool shown, int frame);

    Stage _stage = Stage::Achievements;
    int _since = 0;    // frame the stage began
    int _lastSeen = 0; // the last frame the stage's screen showed

    // What the last frame showed.
    bool _hasAchievementsItem = false, _uniform = false, _hasMedal = false, _card = false;
    bool _hasSettingsItem = false, _hasStatisticsItem = false, _statistics = false;
    bool _hasOptions = false, _hasBack = false;
    engine::Rect _achievementsItem, _medal, _settingsItem, _statisticsItem, _options, _back;
};

} // namespace host
