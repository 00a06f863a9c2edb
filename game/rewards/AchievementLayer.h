#pragma once
// The achievements screen: the player's uniform filling the screen ("Uniform.ccbi", read into
// the layer), the current rank's insignia on its badge and one medal per achievement pinned on
// it in rows of 11, the first row the lowest, dimmed while the achievement is not accomplished.
// The medals show what was accomplished when the screen was built. A medal opens its card in a
// dimmed pop-up that any tap closes. The screen slides in from the right; its back button
// slides it out to the left; the back key closes an open card first, else removes the screen
// at once. The main menu adds it (z 3). Without its layout it still shows the back button and
// takes the back key. Game thread only.
//
// Node tree: touch blocker (z -1000); uniform (tag 1) with its background (2), rank badge (4),
// a layout node in front of the medals (9, z 1000), two layout nodes it hides (3, 20) and the
// medals' menu (z 0); the back menu (tag 5, z 1) with the back button (tag 8).
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Ref;
} // namespace engine
class Achievement;

class AchievementLayer : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static constexpr int kUniformTag = 1;
    static constexpr int kBackgroundTag = 2;
    static constexpr int kHiddenTag = 3;
    static constexpr int kBadgeTag = 4;
    static constexpr int kMenuTag = 5;
    static constexpr int kBackItemTag = 8;
    static constexpr int kFrontTag = 9;
    static constexpr int kSecondHiddenTag = 20;
    static constexpr int kMedalsTag = 6; // the medals' menu in the uniform
    static constexpr int kPopUpZ = 1000;
    static constexpr int kMedalsPerRow = 11;
    static constexpr float kMedalScale = 0.9f;
    static constexpr uint8_t kDimmedOpacity = 60;
    static constexpr float kSlideInSeconds = 0.75f;
    static constexpr float kSlideOutSeconds = 0.7f;
    static constexpr const char* kSheet = "uniform.plist";
    static constexpr const char* kTexture = "uniform.png"; // the sheet's texture

    static AchievementLayer* create(); // autoreleased; null when the layer cannot be made
    // Removes the "uniform.plist" frames and the "uniform.png" texture (a run starts).
    static void removeTextures();
    // Decodes the sheet's texture in the background ahead of a create that may come soon.
    static void prefetchTextures();

    void onEnter() override;
    // The back button: the screen slides out to the left behind a touch blocker, then goes.
    void didTapCloseItem();
    // A medal: its card in a dimmed pop-up (z 1000). The sender's user data is the achievement.
    void didTapAchievement(engine::Ref* sender);
    void didTapAndroidBackButton() override;

    engine::Node* getUniform() const { return getChildByTag(kUniformTag); }
    engine::Menu* getMedals() const;

    bool init(); // the layout, then configure()
    void configure();

protected:
    AchievementLayer() = default;

private:
    void addMedals(engine::Node* uniform);
};
