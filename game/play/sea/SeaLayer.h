#pragma once
// The sea of a run: 20 points across the screen that bob on a travelling sine wave, drawn as a
// band of water from the bottom of the layer up to the surface with the "shaderWater" program
// (which shows the frame drawn behind the sea, the texture given to create), plus a thin
// surface line. It is also the one place that answers where the water surface is.
//
// The play layer makes it with its scene's render target, adds it (tag 2, z 8), writes
// waveSpeed, amplitude and waterColor every frame and calls update once per sub-step, before
// anything else moves. Units: points from the layer's bottom-left corner, seconds.
//
// Nothing is allocated after create: the points and both vertex arrays are refilled in place
// every frame and drawn from one custom command (two draws: 114 water vertices, 38 line vertices).
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class ShaderProgram;
class Texture;
} // namespace engine

// One point of the strip; a point and its next (the one to its left) make a segment.
struct SeaPoint {
    SeaPoint* next = nullptr; // index + 1; null for the last point
    float phase = 0.0f;       // cycles; point i starts at 2i / numPoints
    float x = 0.0f;           // endX - i x segmentWidth: point 0 is at the right end
    float y = 0.0f;           // surface height
};

// The layout the water program's attributes read: 28 bytes.
struct SeaVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f; // z stays 0
    float u = 0.0f, v = 0.0f;           // (x / width, y / height) of the layer
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float topV = 0.0f; // "a_topV": the surface height of this column / layer height
};
static_assert(sizeof(SeaVertex) == 28, "the water program reads 28-byte vertices");

class SeaLayer : public engine::Layer {
public:
    // Attribute location of "a_topV" in the water program.
    static constexpr int kAttribTopV = 9;

    // Autoreleased. The texture (the frame behind the sea) is held; null draws the water without
    // it. Returned even when the engine's layer could not be set up (then nothing is built).
    static SeaLayer* create(engine::Texture* texture);
    // The water's program in the shader cache, made once a process (the launch makes it, so
    // the drawing backend can build its draw state before any frame).
    static engine::ShaderProgram* loadWaterProgram();

    // The rest level of the water: 7 metres in points.
    static float getDefaultHeight();

    // The surface height at x, on the straight line between the two strip points around x; the
    // rest level outside the strip (and for an x that is not a finite number).
    float getSeaHeightWithX(float x) const;
    // The rotation in degrees (clockwise positive) that lays an object along the surface at x;
    // 0 outside the strip (and for an x that is not a finite number).
    float getSeaAngleWithX(float x) const;

    // Advances the wave by dt seconds: max(waveSpeed x 0.007, 0.5) cycles a second.
    void update(float dt) override;

    engine::Scene* getGameScene() const; // the running scene

    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) override;
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;
    // The command's callback: the water, then the surface line. Nothing without "refraction.png".
    virtual void onDraw(const engine::Mat4& transform, uint32_t flags);

    // Written by the play layer every frame.
    float waveSpeed = 0.0f; // 8 x the scroll speed
    float amplitude = 5.0f; // points above and below the rest level
    engine::Color3B waterColor{100, 100, 255};
    int32_t lineOpacity = 128; // in the line vertices, which the line program does not read

    float getStartX() const { return startX; }
    float getEndX() const { return endX; }
    float getSegmentWidth() const { return segmentWidth; }
    int getNumPoints() const { return numPoints; }
    const SeaPoint* getPoints() const { return points.data(); }
    int getNumTriangleVertices() const { return numTriangleVertices; }
    const SeaVertex* getTriangleVertices() const { return triangleVertices.data(); }
    int getNumLineVertices() const { return numLineVertices; }
    const SeaVertex* getLineVertices() const { return lineVertices.data(); }
    const engine::Color4B& getTopColor() const { return topColor; }
    const engine::Color4B& getBottomColor() const { return bottomColor; }
    engine::Texture* getSceneTexture() const { return sceneTexture.get(); }
    engine::Texture* getRefractionTexture() const { return refractionTexture.get(); }
    engine::ShaderProgram* getWaterProgram() const { return waterProgram.get(); }

    // The points and vertices as the next visit leaves them (tests and benchmarks call it
    // without drawing).
    void fillVertices();

protected:
    SeaLayer() = default;
    bool init(engine::Texture* texture);

private:
    // The segment that holds x, or -1 outside the strip.
    int segmentAt(float x) const;
    float lineWidth() const;

    float defaultHeight = 0.0f;
    engine::RefPtr<engine::Texture> sceneTexture;
    float startX = 0.0f, endX = 0.0f;
    float segmentWidth = 0.0f;
    int32_t numPoints = 0;
    std::vector<SeaPoint> points;
    int32_t numTriangleVertices = 0;
    std::vector<SeaVertex> triangleVertices;
    int32_t numLineVertices = 0;
    std::vector<SeaVertex> lineVertices;
    engine::Color4B topColor, bottomColor;
    engine::CustomCommand command;
    engine::RefPtr<engine::Texture> refractionTexture;
    engine::RefPtr<engine::ShaderProgram> waterProgram;
    engine::RefPtr<engine::ShaderProgram> lineProgram; // the engine's uniform-colour program
    int lineColorLocation = -1;
};
