#pragma once
// A jagged lightning bolt between two points: a path made by recursive midpoint displacement from
// a seed, widened into a textured triangle strip (u across the bolt, v along it) and drawn with
// additive blending in one draw. A strike shows the bolt at once, keeps it for `duration`, fades it
// over `fadeDuration`, then removes it from its parent (removeWhenDone) or hides it with its
// opacity restored. With hasBranch a strike also strikes a child bolt that follows the first half
// of the path and then forks off to branchEndPoint with half the displacement.
//
// Points are in the bolt's own coordinates; the bolt stays at its parent's origin, so they are the
// parent's. A strike seeds the process-wide rand() with the bolt's seed and draws from it, so
// whatever draws after a strike continues from that seed.
//
// The bolt keeps colour and opacity of its own (realColor, realOpacity, ...), cascading them to
// its branch as the setters below say; it mirrors them into the engine node so actions that read
// the node's colour or opacity start from the bolt's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureHolder.h"

namespace engine {
class ShaderProgram;
class Texture;
} // namespace engine

struct LightningVertex {
    float x = 0.0f, y = 0.0f; // points
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(LightningVertex) == 16, "the strip is drawn with a stride of 16 bytes");

class Lightning : public engine::Node, public engine::TextureHolder {
public:
    // Autoreleased, hidden until struck; null when the texture cannot be had (a bolt needs one).
    static Lightning* create(const engine::Vec2& start, const engine::Vec2& end, float duration,
                             float fadeDuration, const std::string& textureFile);
    static Lightning* create(const engine::Vec2& start, const engine::Vec2& end, float duration,
                             float fadeDuration, engine::Texture* texture);
    ~Lightning() override;

    // Builds a new path from `seed` and starts the show-and-fade sequence (it does not stop one
    // still running from an earlier strike).
    void strike();
    void strikeRandom();            // seed = rand(), then strike()
    void strikeWithSeed(int value); // seed = value, then strike()

    // Leading points kept at every strike (the branch gets the main bolt's first half).
    void setInitialPoints(const engine::Vec2* points, int count);
    // Grows the strip to vertexCount vertices (and the path to half as many points) when it
    // holds fewer; true when it grew. Never shrinks.
    bool ensureCapacity(int vertexCount);

    // The two passes over the path. Both draw two rand() values per split; a displacement below
    // the minimum (which counts as at least 1) ends the split.
    int computeNumberOfLines(engine::Vec2 a, engine::Vec2 b, int displacement, int minDisplacement);
    engine::Vec2 addLightning(engine::Vec2 a, engine::Vec2 b, int displacement, int minDisplacement);

    // Widens a polyline of `count` points from `offset` into strip vertices (x and y only: two per
    // point), then swaps vertex pairs where the strip would twist.
    static void vertexTexLineToPolygon(const engine::Vec2* points, float width, LightningVertex* vertices,
                                       int offset, int count);

    // Colour and opacity (see the class comment).
    void setColor(const engine::Color3B& color) override;
    engine::Color3B getColor() const; // realColor when opacity modifies RGB, else displayedColor
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const { return realOpacity; }
    void setOpacityModifyRGB(bool modify) override;
    bool doesOpacityModifyRGB() const { return opacityModifyRGB; }
    void updateDisplayedColor(const engine::Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setCascadeColorEnabled(bool enabled);
    void setCascadeOpacityEnabled(bool enabled);
    const engine::Color3B& getBoltDisplayedColor() const { return displayedColor; }
    uint8_t getBoltDisplayedOpacity() const { return displayedOpacity; }

    // Texture interface. The blend is kept and reported; the bolt always draws additively.
    engine::Texture* getTexture() const override { return texture.get(); }
    void setTexture(engine::Texture* value) override; // nothing when it is the same
    engine::BlendFunc getBlendFunc() const override { return blendFunc; }
    void setBlendFunc(const engine::BlendFunc& blend) override { blendFunc = blend; }
    void updateBlendFunc();

    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;
    void onDraw(const engine::Mat4& transform, uint32_t flags);

    // Set by the owner before a strike.
    engine::Vec2 startPoint;
    engine::Vec2 branchEndPoint;
    engine::Vec2 endPoint;
    bool removeWhenDone = false;
    bool hasBranch = false;
    int32_t displacement = 120;  // points: the largest random offset of the top midpoint
    int32_t minDisplacement = 4; // subdivision stops below it
    float lineWidth = 1.0f;      // points
    float fadeDuration = 0.0f;   // seconds
    float duration = 0.0f;       // seconds shown before the fade

    int getCapacity() const { return capacity; }
    int getNumPathPoints() const { return numPathPoints; }
    int getNumInitialPoints() const { return numInitialPoints; }
    const engine::Vec2* getPathPoints() const { return pathPoints.data(); }
    const LightningVertex* getVertices() const { return vertices.data(); }
    int getSeed() const { return seed; }
    Lightning* getBranch() const { return branch.get(); }

protected:
    Lightning() = default;
    bool init(const engine::Vec2& start, const engine::Vec2& end, float duration, float fadeDuration,
              const std::string& textureFile);
    bool init(const engine::Vec2& start, const engine::Vec2& end, float duration, float fadeDuration,
              engine::Texture* texture);

private:
    engine::Color3B parentDisplayedColor() const;
    uint8_t parentDisplayedOpacity() const;

    engine::Color3B displayedColor = engine::Color3B::WHITE;
    uint8_t displayedOpacity = 255;
    std::vector<LightningVertex> vertices;
    int32_t capacity = 0;
    std::vector<engine::Vec2> pathPoints;
    int32_t numPathPoints = 0;
    int32_t numInitialPoints = 0;
    int32_t seed = 0;
    engine::Color3B realColor = engine::Color3B::WHITE;
    uint8_t realOpacity = 255;
    bool opacityModifyRGB = false;
    engine::BlendFunc blendFunc = engine::kAlphaPremultiplied;
    engine::RefPtr<engine::Texture> texture;
    engine::RefPtr<Lightning> branch; // a child of this bolt, made at the first strike that needs it
    engine::RefPtr<engine::ShaderProgram> program;
    int colorLocation = -1;
    engine::CustomCommand command;
};
