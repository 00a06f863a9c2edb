#pragma once
// The end-of-run screenshot over the whole game-over screen (added there at z 100): the picture
// grows out of the panel's thumbnail to fill the screen, stretched to its proportions, and a
// back button slides in from the left; closing shrinks the picture back into the thumbnail and
// removes the layer 0.5 s after the first close. The back key closes it too. A touch blocker
// at z -1 keeps the screen underneath from touches. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
class Sprite;
} // namespace engine
class GameState;

class ShareImageLayer : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static constexpr int kMenuTag = 1;
    static constexpr int kBackButtonTag = 2; // in the menu
    static constexpr int kPictureTag = 5;
    static constexpr float kSeconds = 0.5f; // each movement, and the removal after the close

    // Autoreleased; null when the run's screenshot cannot be read. The thumbnail stays the
    // panel's; only where it stands is kept.
    static ShareImageLayer* create(GameState* state, engine::Sprite* thumbnail);

    void didTapCloseItem();
    void didTapAndroidBackButton() override;

    engine::Sprite* getPicture() const;
    engine::MenuItemSprite* getBackButton() const { return _backButton; }
    bool isClosing() const { return _closing; }

    engine::Vec2 thumbnailPosition; // world space
    float thumbnailScaleX = 1.0f;
    float thumbnailScaleY = 1.0f;
    float thumbnailRotation = 0.0f; // degrees

protected:
    ShareImageLayer() = default;
    bool init(GameState* state, engine::Sprite* thumbnail);

private:
    engine::MenuItemSprite* _backButton = nullptr;
    bool _closing = false;
};
