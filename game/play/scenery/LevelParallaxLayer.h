#pragma once
// The scenery of one stage theme, as background (behind the play objects and the sea) or as
// foreground (in front of everything). It carries the theme's values for the sea, its localised
// title and the names of its sprite sheets. This form holds the theme values, the sheet lists and
// the clipped drawing; the strips, decorations and weather of the themes are built on it.
// Game thread only.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "kinds/LevelType.h"

class LevelParallaxLayer : public engine::Layer {
public:
    // Autoreleased; a theme outside 1 to 14 makes an empty layer with the default values.
    static LevelParallaxLayer* createBackground(LevelType theme);
    static LevelParallaxLayer* createForeground(LevelType theme);
    // Sheet base names of the theme, in order ("levelJungle01", ...); empty for other values.
    static std::vector<std::string> getTextureNames(LevelType theme);

    using engine::Layer::update;
    // One frame: scrollDistance in metres advanced this frame (0 while idle), dt in seconds.
    void update(float scrollDistance, float dt);
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) override;

    // Removes every child, then the theme's sheets from the frame and texture caches.
    void removeChildrenAndTextures();

    LevelType getLevelType() const { return levelType; }
    const std::string& getLevelName() const { return levelName; }
    const engine::Color3B& getWaterColor() const { return waterColor; }
    const engine::Color3B& getWaterParticlesColorStart() const { return waterParticlesColorStart; }
    const engine::Color3B& getWaterParticlesColorEnd() const { return waterParticlesColorEnd; }
    int getWaterLineOpacity() const { return waterLineOpacity; }
    float getTideAmplitude() const { return tideAmplitude; }
    // Layer coordinates; the whole layer draws the plain way, a narrower one through the scissor.
    void setClippingRect(const engine::Rect& rect) { clippingRect = rect; }
    const engine::Rect& getClippingRect() const { return clippingRect; }

    std::string levelName;
    LevelType levelType = LevelType::None;
    float tideAmplitude = 0.0f; // points
    engine::Color3B waterColor;
    engine::Color3B waterParticlesColorStart;
    engine::Color3B waterParticlesColorEnd;
    int waterLineOpacity = 150;
    engine::Rect clippingRect;

protected:
    LevelParallaxLayer() = default;
    static LevelParallaxLayer* create(LevelType theme, bool foreground);
    bool init(LevelType theme, bool foreground);
};
