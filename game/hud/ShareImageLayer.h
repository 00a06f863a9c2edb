#pragma once
// The end-of-run screenshot over the whole game-over screen (added there at z 100): the picture
// grows out of the panel's thumbnail to fill the screen, stretched to its proportions, and a
// back button slides in from the left; closing shrinks the picture back into the thumbnail and
// removes the layer 0.5 s after the first close. The back key closes it too. A touch blocker
// at z -1 keeps the screen underneath from touches. Game thread only.
#include <string>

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

    // Autoreleased; null without a thumbnail picture. The thumbnail stays the panel's; its
    // picture is shown and where it stands is kept.
    static ShareImageLayer* create(GameState* state, engine::Sprite* thumbnail);
    // The run's screenshot file as a sprite, read anew and cached under the file's own name (not
    // the folder it was written to, so a seeded run draws the same frames wherever it writes);
    // null, with the file reader's log line, when the file is missing or unreadable.
    static engine::Sprite* createPicture(const std::string& path);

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
