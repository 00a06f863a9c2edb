#pragma once
// The local two-player setup, a modal layer the main menu opens over itself (z 3): a dark veil,
// the selection panel (MultiplayerMenuNode) in the middle, the currency header along the top
// (no delegate: its panels only show) and a back button in the top-left corner. While it is in
// the scene graph the running play scene is paused without its pause screen; leaving resumes it.
// Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

namespace engine {
class MenuItemSprite;
}
class HeaderLayer;
class MultiplayerMenuNode;

class MultiplayerLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    static constexpr int kVeilZ = 0;
    static constexpr int kPanelZ = 1;
    static constexpr int kHeaderZ = 2;
    static constexpr int kBackMenuZ = 3;
    static constexpr int kPanelTag = 1;
    static constexpr int kHeaderTag = 2;
    static constexpr int kBackMenuTag = 3;
    static constexpr int kBackItemTag = 1; // in the back menu
    static constexpr uint8_t kVeilOpacity = 200;

    static MultiplayerLayer* create(); // autoreleased
    bool init();

    // Pause and resume of the running play scene, when the running scene is one: during a scene
    // switch the scene that leaves is still the running one.
    void onEnter() override;
    void onExit() override;

    // "buttonClose.ogg" and the layer removed; the back button does the same.
    void didTapAndroidBackButton() override;

    MultiplayerMenuNode* getPanel() const;
    HeaderLayer* getHeader() const;
    engine::MenuItemSprite* getBackItem() const;

protected:
    MultiplayerLayer() = default;
};
