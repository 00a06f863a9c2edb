#pragma once
// The developer menu: a dark overlay over the whole running scene, opened by the "DBG" button
// of the main menu on the team's test devices. It shows the current military rank and the
// device's advertising id, moves the rank one step up or down, shows an interstitial or a
// rewarded video, and closes ("Cerrar"), rebuilding the menu scene when the rank was changed.
// Only builds with SKERRIN_DEVELOPER_MENU carry it; in the others addButton adds nothing.
// Game thread only.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Label;
class TouchListener;
} // namespace engine
class MilitarRange;

class DebugMenu : public engine::LayerColor {
public:
    // On a test device only: the "DBG" button one scaled size in from the node's top-left
    // corner, in a menu at the top of the node.
    static void addButton(engine::Node* node);

#if SKERRIN_DEVELOPER_MENU
    static constexpr const char* kFont = "fontMedium.fnt";
    static constexpr float kButtonScale = 0.6f;
    static constexpr float kInfoScale = 0.5f;
    static constexpr float kMessageScale = 0.6f;
    static constexpr int kMessageZ = 10;
    static const char* const kLastLevelMessage;
    static const char* const kFirstLevelMessage;

    static DebugMenu* create(); // autoreleased
    ~DebugMenu() override;
    // The overlay (0, 0, 0, 200) that claims and swallows every touch, the info text and the
    // five buttons.
    bool init();

    void updateInfoLabel();
    void levelUp();   // the current rank passed, unless it is the last one
    void levelDown(); // the last passed rank current again, unless none is passed
    void showInterstitial();
    void showVideoReward();
    // A short-lived line at the bottom of the overlay; messages may overlap.
    void showMessage(const std::string& text);
    // After a rank step, a new menu scene; otherwise the overlay goes.
    void close();

    bool hasChangedRange() const {
        return didChangeRange;
    }
    engine::Label* getInfoLabel() const {
        return infoLabel;
    }

    // A rank passed: each of its missions accomplished and rewarded, then the rank rewarded.
    static void completeRange(MilitarRange* rank);

protected:
    DebugMenu() = default;

private:
    engine::Label* infoLabel = nullptr; // a child
    bool didChangeRange = false;
    engine::RefPtr<engine::TouchListener> _touchListener;
#endif
};
