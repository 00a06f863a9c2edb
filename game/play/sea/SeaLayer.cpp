/*
 * Simulates the sea surface as a row of points and turns it into water and line geometry. After
 * create has built the points, arrays and programs, update moves the phases and heights, and the
 * height and angle queries read the points as the last update left them. Drawing goes in three
 * stages: visit refills the vertices, draw queues the command, and the command's callback issues
 * the draw calls. Amplitude and wave speed therefore take effect at the next update, the water
 * colour at the next visit.
 */
#include "play/sea/SeaLayer.h"

#include <cmath>
#include <new>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"

using engine::BlendFactor;
using engine::Color4B;
using engine::Director;
using engine::Mat4;
using engine::Primitive;
using engine::Renderer;
using engine::ShaderProgram;
using engine::ShaderProgramCache;
using engine::Texture;
using engine::VertexType;

namespace {

constexpr const char* kWaterProgramName = "shaderWater";
constexpr double kTwoPi = 6.283185307179586;

} // namespace

// A failed init leaves numPoints at 0 and the vectors empty. update, segmentAt, fillVertices and
// draw each check for that, so such a layer can still be updated, queried and visited.
SeaLayer* SeaLayer::create(Texture* texture) {
    auto* layer = new (std::nothrow) SeaLayer();
    if (!layer) return nullptr;
    layer->init(texture); // the layer comes back whatever init says
    layer->autorelease();
    return layer;
}

float SeaLayer::getDefaultHeight() {
    return 7.0f * getPTMRatio();
}

bool SeaLayer::init(Texture* texture) {
    if (!Layer::init()) return false;

    const float width = getContentSize().width;
    sceneTexture = texture;
    numPoints = 20;
    defaultHeight = getDefaultHeight();
    // The strip overhangs the layer by 2% on each side, which keeps its ends out of view. A width
    // of 1000 gives -20 to 1020 and 19 segments of about 54.7.
    startX = -0.02f * width;
    endX = 1.02f * width;
    waveSpeed = 0.0f;
    amplitude = 5.0f;
    segmentWidth = (endX - startX) / static_cast<float>(numPoints - 1);
    waterColor = engine::Color3B(100, 100, 255);
    lineOpacity = 128;

    // Each point holds a raw pointer to its neighbour inside this vector, so the vector must not
    // be resized or copied elsewhere without setting the links again.
    points.assign(static_cast<size_t>(numPoints), SeaPoint());
    for (int i = 0; i < numPoints; ++i) {
        SeaPoint& p = points[static_cast<size_t>(i)];
        p.y = defaultHeight;
        // Phases run from 0 to 1.9 cycles over the 20 points, so nearly two full waves span the
        // strip.
        p.phase = 2.0f * static_cast<float>(i) / static_cast<float>(numPoints);
        p.x = endX - static_cast<float>(i) * segmentWidth;
        p.next = i + 1 < numPoints ? &points[static_cast<size_t>(i + 1)] : nullptr;
    }

    // Each of the 19 segments takes two triangles and one line. fillVertices writes through bare
    // pointers with no bounds check, so these sizes must match what its loop puts out.
    numTriangleVertices = 6 * numPoints - 6;
    triangleVertices.assign(static_cast<size_t>(numTriangleVertices), SeaVertex());
    numLineVertices = 2 * numPoints - 2;
    lineVertices.assign(static_cast<size_t>(numLineVertices), SeaVertex());

    ShaderProgramCache* programs = ShaderProgramCache::getInstance();
    waterProgram = loadWaterProgram();
    lineProgram = programs->getProgram(ShaderProgramCache::kPositionUniformColor);
    if (lineProgram) lineColorLocation = lineProgram->getUniformLocation(ShaderProgram::kUniformColor);

    Texture* refraction = Director::getInstance()->getTextureCache()->addImage("refraction.png");
    if (refraction) {
        refraction->setFiltering(Texture::Filter::Linear);
        refraction->setWrap(Texture::Wrap::Repeat);
    }
    // Without the image this stays null and onDraw draws nothing, but the wave and the height
    // queries go on working.
    refractionTexture = refraction;

    // Bound once: the per-frame draw only re-initialises the command.
    command.func = [this] { onDraw(command.getTransform(), command.getFlags()); };
    command.source.type = "SeaLayer";
    return true;
}

// A failed load is not cached, so the next call tries again.
ShaderProgram* SeaLayer::loadWaterProgram() {
    ShaderProgramCache* programs = ShaderProgramCache::getInstance();
    if (ShaderProgram* water = programs->getProgram(kWaterProgramName)) return water;
    ShaderProgram* water = ShaderProgram::createWithFiles("shaderWater.vert", "shaderWater.frag");
    if (!water) return nullptr; // logged by the engine
    // Attribute locations take effect only at linking, so they are bound first; uniform locations
    // exist only after it, so the samplers are set later.
    water->bindAttribLocation(ShaderProgram::kAttributePosition, engine::kVertexAttribPosition);
    water->bindAttribLocation(ShaderProgram::kAttributeColor, engine::kVertexAttribColor);
    water->bindAttribLocation(ShaderProgram::kAttributeTexCoord, engine::kVertexAttribTexCoord);
    water->bindAttribLocation("a_topV", kAttribTopV);
    water->link();
    water->updateUniforms();
    // Units 0 and 1 must match the bindTexture calls in onDraw: the scene first, then the
    // refraction image.
    water->setUniformInt(water->getUniformLocation("u_texColor"), 0);
    water->setUniformInt(water->getUniformLocation("u_texRefraction"), 1);
    // The water replaces what lies under it, reading the frame behind the sea (the screen's
    // size) and the tiled refraction image.
    water->addUsualDrawState({engine::kDisable, {ShaderProgram::UnitSampling{}, {false, true, 2, 2}}});
    programs->addProgram(water, kWaterProgramName);
    return water;
}

// Indices count from the right end, as the points do. On a strip from -20 to 1020, x = 500 gives
// 520 / 54.7 = 9.5, so segment 9, between points 9 and 10.
int SeaLayer::segmentAt(float x) const {
    if (numPoints < 2 || !(segmentWidth > 0.0f)) return -1;
    // Compared as a float first: NaN, infinities and far-off values never reach the int.
    const float index = std::floor((endX - x) / segmentWidth);
    // The limit is numPoints - 1 so that the point at index + 1, which the callers read, exists.
    // The negated test also catches NaN, for which every comparison is false.
    if (!(index >= 0.0f && index < static_cast<float>(numPoints - 1))) return -1;
    return static_cast<int>(index);
}

// The tangent of the segment's angle is its slope, so this is linear interpolation from the left
// point b. With a at (110, 230) and b at (60, 220), x = 85 gives 220 + 25 x 0.2 = 225.
float SeaLayer::getSeaHeightWithX(float x) const {
    const int i = segmentAt(x);
    if (i < 0) return defaultHeight;
    const SeaPoint& a = points[static_cast<size_t>(i)];
    const SeaPoint& b = points[static_cast<size_t>(i + 1)];
    const float theta = std::atan2(a.y - b.y, a.x - b.x);
    return b.y + (x - b.x) * std::tan(theta);
}

float SeaLayer::getSeaAngleWithX(float x) const {
    const int i = segmentAt(x);
    if (i < 0) return 0.0f;
    const SeaPoint& a = points[static_cast<size_t>(i)];
    const SeaPoint& b = points[static_cast<size_t>(i + 1)];
    // Converts radians to degrees and flips the sign, since a positive rotation is clockwise: a
    // surface rising 10 over 50 to the right gives about -11.3. The angle is constant along a
    // segment and jumps at its ends.
    return std::atan2(a.y - b.y, a.x - b.x) * -57.29578f;
}

// All phases drop by the same step, so the wave keeps its shape. As phase grows towards the left,
// lowering it moves the crests left.
void SeaLayer::update(float dt) {
    if (numPoints < 1) return;
    // A waveSpeed of 200 gives 1.4 cycles a second; below about 71.4 the floor of 0.5 applies, so
    // the sea keeps moving when the scroll stops.
    const float step = std::max(waveSpeed * 0.007f, 0.5f) * dt;
    for (SeaPoint& p : points) {
        p.phase -= step;
        // 2 pi x phase in double, rounded to float before the sine.
        p.y = defaultHeight + amplitude * std::sin(static_cast<float>(kTwoPi * static_cast<double>(p.phase)));
    }
}

engine::Scene* SeaLayer::getGameScene() const {
    return Director::getInstance()->getRunningScene();
}

void SeaLayer::fillVertices() {
    if (points.empty()) return;
    // The bottom has half of each channel and a higher alpha: (100, 100, 255) becomes (50, 50,
    // 127), with 230 against 150 at the surface.
    bottomColor = Color4B(static_cast<uint8_t>(waterColor.r >> 1), static_cast<uint8_t>(waterColor.g >> 1),
                          static_cast<uint8_t>(waterColor.b >> 1), 230);
    topColor = Color4B(waterColor.r, waterColor.g, waterColor.b, 150);
    const Color4B lineColor(waterColor.r, waterColor.g, waterColor.b, static_cast<uint8_t>(lineOpacity));
    const float width = getContentSize().width, height = getContentSize().height;
    // A layer without width or height gets zero texture coordinates instead of a division by zero.
    const float invW = width > 0.0f ? 1.0f / width : 0.0f;
    const float invH = height > 0.0f ? 1.0f / height : 0.0f;

    auto put = [&](SeaVertex& v, float x, float y, const Color4B& c, float topY) {
        v.x = x;
        v.y = y;
        v.z = 0.0f;
        v.u = x * invW;
        v.v = y * invH;
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        // Bottom vertices carry the surface height of their column too, so the value stays
        // constant down a column and changes only along the strip.
        v.topV = topY * invH;
    };
    SeaVertex* tri = triangleVertices.data();
    SeaVertex* line = lineVertices.data();
    // a is the right end of a segment and b the left. The last point has no next, so the loop ends
    // after 19 segments.
    for (const SeaPoint& a : points) {
        const SeaPoint* b = a.next;
        if (!b) break;
        put(*tri++, a.x, a.y, topColor, a.y);
        put(*tri++, a.x, 0.0f, bottomColor, a.y);
        put(*tri++, b->x, 0.0f, bottomColor, b->y);
        put(*tri++, b->x, 0.0f, bottomColor, b->y);
        put(*tri++, b->x, b->y, topColor, b->y);
        put(*tri++, a.x, a.y, topColor, a.y);
        // Lines are drawn as separate pairs, so each inner point is written twice, once for each
        // segment it ends.
        put(*line++, a.x, a.y, lineColor, a.y);
        put(*line++, b->x, b->y, lineColor, b->y);
    }
}

void SeaLayer::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t flags) {
    // The refill comes before the base visit so that the arrays are current when the queued
    // command runs. A hidden layer skips the work.
    if (isVisible()) fillVertices();
    Layer::visit(renderer, parentTransform, flags);
}

void SeaLayer::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    if (points.empty()) return; // the layer was never built
    // The renderer is given the address of this member, so the layer must stay alive until the
    // queue has been run. The transform stored here is what the callback passes to onDraw.
    command.init(getGlobalZOrder(), transform, flags);
    renderer.addCommand(&command);
}

// The width is 0.06 metres, rounded to a whole number: at 32 points a metre and a content scale of
// 2 it is 3.84, so 4. While the scene's blur is on, its scale shrinks or widens the line to match.
float SeaLayer::lineWidth() const {
    float f = 1.0f;
    if (auto* scene = dynamic_cast<GameScene*>(getGameScene()); scene && scene->blurEnabled)
        f = scene->blurScale;
    return static_cast<float>(
        std::lround(f * getPTMRatio() * 0.06f * Director::getInstance()->getContentScaleFactor()));
}

void SeaLayer::onDraw(const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!refractionTexture || !waterProgram) return;
    Renderer& renderer = *Director::getInstance()->getRenderer();

    waterProgram->use();
    waterProgram->setBuiltinUniforms(transform);
    renderer.bindTexture(0, sceneTexture.get());
    renderer.bindTexture(1, refractionTexture.get());
    renderer.enableVertexAttributes(engine::kVertexAttribFlagPosColorTex | (1u << kAttribTopV));
    renderer.setBlendFunc(BlendFactor::One, BlendFactor::Zero); // the water replaces what lies under it

    const SeaVertex* tri = triangleVertices.data();
    constexpr int kStride = sizeof(SeaVertex);
    renderer.setVertexAttribute(engine::kVertexAttribPosition, 3, VertexType::Float, false, kStride, &tri->x);
    renderer.setVertexAttribute(engine::kVertexAttribTexCoord, 2, VertexType::Float, false, kStride, &tri->u);
    // The bytes are normalised, so 0 to 255 reaches the shader as 0 to 1.
    renderer.setVertexAttribute(engine::kVertexAttribColor, 4, VertexType::UnsignedByte, true, kStride,
                                &tri->r);
    renderer.setVertexAttribute(kAttribTopV, 1, VertexType::Float, false, kStride, &tri->topV);
    renderer.drawArrays(Primitive::Triangles, 0, numTriangleVertices);

    // The line's colour has an alpha of 150 / 255, about 0.59, so it needs ordinary blending in
    // place of the overwrite used for the water.
    renderer.setBlendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);

    if (lineProgram) {
        lineProgram->use();
        lineProgram->setBuiltinUniforms(transform);
        // topColor is set by fillVertices, so the line follows the water colour of the last
        // refill.
        lineProgram->setUniformVec4(lineColorLocation, topColor.r / 255.0f, topColor.g / 255.0f,
                                    topColor.b / 255.0f, topColor.a / 255.0f);
        renderer.setLineWidth(lineWidth());
        renderer.enableVertexAttributes(engine::kVertexAttribFlagPosition);
        // The line reads only x and y, but its vertices share the water's layout, so the stride
        // stays the full vertex size.
        renderer.setVertexAttribute(engine::kVertexAttribPosition, 2, VertexType::Float, false, kStride,
                                    &lineVertices.data()->x);
        renderer.drawArrays(Primitive::Lines, 0, numLineVertices);
        // Line width is renderer state that outlasts this call, so it is put back to 1 for
        // whatever draws lines next.
        renderer.setLineWidth(1.0f);
    }

    if (int error = renderer.getError()) {
        engine::log("OpenGL error 0x%04X in %s %s %d\n", static_cast<unsigned>(error), __FILE__, "onDraw",
                    __LINE__);
    }
}
