#pragma once
// The shop scene as the scene switching sees it: one of the two scenes the scene manager
// loads, its resource lists, the run state it takes over from a game-over screen and hands
// back to a new play scene, the back button and the back key. It has no body, header or
// tutorial.
//
// Ownership of the run state: released by the running play scene only when the switch to the
// shop is accepted (didStartTransition), owned by the shop until an accepted switch hands it
// to a new play scene, destroyed with the shop otherwise. Game thread only.
#include <memory>
#include <string>
#include <vector>

#include "core/scenes/ResourceScene.h"
#include "engine/base/Ref.h"
#include "engine/events/KeyCode.h"

namespace engine {
class Event;
class KeyboardListener;
} // namespace engine
class GameState;
class ItemConfig;

class ShopScene : public ResourceScene {
public:
    // Autoreleased. With takeRunState the shop takes the run state of the play scene that is
    // running when the switch to the shop is accepted (none when it is no play scene).
    static ShopScene* create(bool takeRunState);
    ~ShopScene() override;

    std::vector<std::string> getNonPreloadTextureFilenames() override; // 113 sheets
    std::vector<std::string> getPreloadTextureFilenames() override;    // none
    std::vector<std::string> getSoundFilenames() override;             // the 22 avatar voices
    void loadScene() override;
    void didFinishTransition() override; // starts the shop music
    void didStartTransition() override;  // takes the run state over when asked to

    virtual bool init(bool takeRunState);
    // Back to a play scene holding this shop's run state (the main menu with a new one when
    // the shop holds none). The state changes hands only when the switch is accepted; a press
    // while a switch runs leaves it with the shop.
    virtual void didTapBackButton();
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    std::unique_ptr<GameState> runState;
    bool takeRunState = false;

    // The header's missions button: the missions pop-up at z 6.
    void didTapMissionsButton();
    // Set by the opener right after create: the item the shop shows first (not owned).
    ItemConfig* itemToShow = nullptr;

protected:
    ShopScene() = default;

private:
    engine::RefPtr<engine::KeyboardListener> _keyboardListener;
};
