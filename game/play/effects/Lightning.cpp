/*
 * Builds, colours and draws a jagged bolt. strike() queues the show-and-fade actions, counts the
 * segments, grows the buffers, lays the path with addLightning(), widens it with
 * vertexTexLineToPolygon() and sets the texture coordinates; onDraw() later sends that strip as it
 * stands. The path, the strip and their counts persist between strikes, so the geometry changes
 * only when a strike rebuilds it. A branch is a child Lightning that goes through the same
 * strike() with the first part of this path as its fixed start.
 */
#include "play/effects/Lightning.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/render/Texture.h"

using engine::BlendFactor;
using engine::Color3B;
using engine::Director;
using engine::Mat4;
using engine::Renderer;
using engine::Texture;
using engine::Vec2;

namespace {

// Both limits are compared with the angle between the two segments meeting at a path point, where
// 180 degrees means the path runs straight on.
constexpr float kSharpCorner = 1.2217305f; // 70 degrees
constexpr float kNearlyFlat = 2.9670596f;  // 170 degrees
constexpr int kInitialCapacity = 16;

// The product is computed as int, so it cannot overflow a byte, and the division drops the
// fraction: 200 scaled by 128 gives 100. A factor of 255 leaves the value unchanged.
uint8_t scaleByte(uint8_t value, uint8_t factor) {
    return static_cast<uint8_t>(value * factor / 255);
}

// The offset of a split point: r / 100 - 0.5 of the displacement, r = rand() % 101.
float randomOffset(int displacement) {
    // 101 values let both ends be reached: a displacement of 120 gives offsets from -60 to 60, and
    // r = 25 gives -30.
    const int r = std::rand() % 101;
    return (static_cast<float>(r) / 100.0f - 0.5f) * static_cast<float>(displacement);
}

} // namespace

Lightning* Lightning::create(const Vec2& start, const Vec2& end, float duration, float fadeDuration,
                             const std::string& textureFile) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
    if (!texture) {
        engine::log("Lightning: no texture %s, no bolt", textureFile.c_str());
        return nullptr;
    }
    return create(start, end, duration, fadeDuration, texture);
}

Lightning* Lightning::create(const Vec2& start, const Vec2& end, float duration, float fadeDuration,
                             Texture* texture) {
    // init() is protected, so the helper cannot call it by itself; the lambda can, being written
    // inside a member.
    return engine::createRef(new (std::nothrow) Lightning(), [&](Lightning* bolt) {
        return bolt->init(start, end, duration, fadeDuration, texture);
    });
}

Lightning::~Lightning() = default;

// A texture that cannot be loaded arrives as null in the other init(), which then returns false.
bool Lightning::init(const Vec2& start, const Vec2& end, float duration, float fadeDuration,
                     const std::string& textureFile) {
    return init(start, end, duration, fadeDuration,
                Director::getInstance()->getTextureCache()->addImage(textureFile));
}

bool Lightning::init(const Vec2& start, const Vec2& end, float durationSeconds, float fadeSeconds,
                     Texture* image) {
    if (!image) return false; // a bolt without its image would draw nothing
    if (!Node::init()) return false;

    program = engine::ShaderProgramCache::getInstance()->getProgram(
        engine::ShaderProgramCache::kPositionTextureUniformColor);
    if (program) colorLocation = program->getUniformLocation(engine::ShaderProgram::kUniformColor);

    texture = image;
    realColor = displayedColor = Color3B::WHITE;
    displayedOpacity = realOpacity = 255;
    // The qualified calls set only the node's flags. The bolt's own versions would also recompute
    // the displayed values, which were just set directly.
    Node::setCascadeColorEnabled(true);
    Node::setCascadeOpacityEnabled(true);
    blendFunc = engine::kAlphaPremultiplied;
    opacityModifyRGB = false;

    startPoint = start;
    branchEndPoint = Vec2::ZERO;
    endPoint = end;
    duration = durationSeconds;
    fadeDuration = fadeSeconds;
    hasBranch = false;
    displacement = 120;
    minDisplacement = 4;
    lineWidth = 1.0f;

    if (capacity < kInitialCapacity) ensureCapacity(kInitialCapacity);

    command.func = [this] { onDraw(command.getTransform(), command.getFlags()); };
    command.source.type = "Lightning";
    setVisible(false);
    return true;
}

// Two vertices belong to each path point, so 66 vertices go with 33 points. Resizing keeps the
// points already stored, which strike() relies on for the initial ones, but it may move both
// buffers, so pointers from getPathPoints() or getVertices() do not survive growth.
bool Lightning::ensureCapacity(int vertexCount) {
    if (capacity >= vertexCount) return false;
    vertices.resize(static_cast<size_t>(vertexCount));
    pathPoints.resize(static_cast<size_t>(vertexCount / 2));
    capacity = vertexCount;
    return true;
}

// A null pointer or a negative count clears the fixed start. The points must not lie in this
// bolt's own path, because growing may move it before the copy. They take effect at the next
// strike(), which begins its path after them.
void Lightning::setInitialPoints(const Vec2* points, int count) {
    count = points ? std::max(count, 0) : 0;
    numInitialPoints = count;
    ensureCapacity(2 * count);
    std::copy(points, points + count, pathPoints.begin());
}

// The count depends only on d and m, since d is halved whatever the offsets are. With 120 and 4
// the splits happen at 120, 60, 30, 15 and 7, and 3 ends them, giving 2^5 = 32 lines. The draws
// follow the same order as in addLightning(): x, y, left half, right half.
int Lightning::computeNumberOfLines(Vec2 a, Vec2 b, int d, int m) {
    m = std::max(m, 1); // a minimum of 0 or less would never end the split
    if (d < m) return 1;
    const float mx = (a.x + b.x) / 2.0f + randomOffset(d);
    const float my = (a.y + b.y) / 2.0f + randomOffset(d);
    const Vec2 mid(mx, my);
    const int h = d / 2;
    const int left = computeNumberOfLines(a, mid, h, m);
    return left + computeNumberOfLines(mid, b, h, m);
}

// Appends the path from a to b in order, each unsplit piece adding its end point. The result is
// the displaced midpoint of this call; only the outermost one is used, as the place where the
// branch forks off. The recursive calls drop theirs.
Vec2 Lightning::addLightning(Vec2 a, Vec2 b, int d, int m) {
    m = std::max(m, 1);
    Vec2 c = (a + b) / 2.0f;
    if (d < m) {
        // strike() makes room beforehand; a direct call grows the path as it goes.
        if (2 * (numPathPoints + 2) > capacity)
            ensureCapacity(std::max(2 * capacity, 2 * (numPathPoints + 2)));
        // The start is stored only on an empty path. With initial points in place, the path
        // continues from the last of them.
        if (numPathPoints == 0) pathPoints[static_cast<size_t>(numPathPoints++)] = a;
        pathPoints[static_cast<size_t>(numPathPoints++)] = b;
        return c;
    }
    c.x += randomOffset(d);
    c.y += randomOffset(d);
    const int h = d / 2;
    addLightning(a, c, h, m);
    addLightning(c, b, h, m);
    return c;
}

// Gives each point a unit direction across the path and puts one vertex half a width to either
// side. Indices are absolute in both arrays, so `out` needs room for 2 * (offset + count)
// vertices. At least two points are needed because the ends take their direction from their only
// neighbour.
void Lightning::vertexTexLineToPolygon(const Vec2* points, float width, LightningVertex* out, int offset,
                                       int count) {
    if (offset + count < 2 || count < 1 || offset < 0) return;
    const float h = width / 2.0f;
    const int last = offset + count - 1;
    for (int i = offset; i <= last; ++i) {
        const Vec2 p = points[i];
        Vec2 s;
        if (i == 0) {
            s = (p - points[1]).getNormalized().perp();
        } else if (i == last) {
            s = (points[i - 1] - p).getNormalized().perp();
        } else {
            const Vec2 a = (points[i + 1] - p).getNormalized();
            const Vec2 b = (points[i - 1] - p).getNormalized();
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN; the clamp prevents that.
            const float t = std::acos(std::clamp(a.dot(b), -1.0f, 1.0f));
            // a and b point to the next and the previous point. In a sharp corner the strip is
            // laid across the bisector, and in a moderate bend along it. On a nearly straight run
            // a + b is close to zero and gives no reliable direction, so the line between the two
            // neighbours is used.
            if (t < kSharpCorner)
                s = ((a + b) / 2.0f).getNormalized().perp();
            else if (t < kNearlyFlat)
                s = ((a + b) / 2.0f).getNormalized();
            else
                s = (points[i + 1] - points[i - 1]).getNormalized().perp();
        }
        const Vec2 left = p + s * h, right = p - s * h;
        out[2 * i].x = left.x;
        out[2 * i].y = left.y;
        out[2 * i + 1].x = right.x;
        out[2 * i + 1].y = right.y;
    }

    // Untwist: the diagonals of each quad must cross inside it.
    auto at = [out](int k) { return Vec2(out[k].x, out[k].y); };
    // The directions above may point to either side of the path, so neighbouring pairs can be in
    // opposite order. The loop starts one quad early to join points widened before, and must run
    // forwards because a swap changes the start of the next quad.
    for (int i = std::max(offset - 1, 0); i <= last - 1; ++i) {
        const Vec2 a = at(2 * i), b = at(2 * i + 3), c = at(2 * i + 1), d = at(2 * i + 2);
        bool twisted = a == b || c == d;
        if (!twisted) {
            // Finds where diagonal a-b meets the line through c-d, as a fraction s of a-b. For
            // (0,1), (0,-1), (10,-1), (10,1) the diagonals are parallel and the second pair is
            // swapped; after that s is 0.5.
            const float denominator = (b - a).cross(d - c);
            if (denominator == 0.0f) {
                twisted = true;
            } else {
                const float s = (c - a).cross(d - c) / denominator;
                twisted = s < 0.0f || s > 1.0f;
            }
        }
        if (twisted) std::swap(out[2 * i + 2], out[2 * i + 3]);
    }
}

void Lightning::strike() {
    setVisible(false);
    // Taken before the fade runs, since FadeOut works through setOpacity() and leaves realOpacity
    // at 0.
    const uint8_t openingOpacity = realOpacity;
    auto* done = engine::CallFunc::create([this, openingOpacity] {
        if (removeWhenDone) {
            // Removal may release the last reference to the bolt, so nothing may touch it after
            // this.
            removeFromParent(true);
        } else {
            setVisible(false);
            setOpacity(openingOpacity);
        }
    });
    // The times are handed over here, so changing duration or fadeDuration later affects only the
    // next strike.
    runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(duration),
                                       engine::FadeOut::create(fadeDuration), done));

    std::srand(static_cast<unsigned>(seed));
    const int lines = computeNumberOfLines(startPoint, endPoint, displacement, minDisplacement);
    // The extra point is the start, which addLightning() stores when there are no initial points:
    // 32 lines need 33 points and 66 vertices.
    const int needed = numInitialPoints + lines + 1;
    if (capacity < 2 * needed) ensureCapacity(2 * needed);

    numPathPoints = numInitialPoints;
    // Seeding again makes the path use the seed's first draws. Otherwise it would begin after
    // those spent on counting, 62 of them for 32 lines.
    std::srand(static_cast<unsigned>(seed));
    const Vec2 mid = addLightning(startPoint, endPoint, displacement, minDisplacement);

    vertexTexLineToPolygon(pathPoints.data(), lineWidth, vertices.data(), 0, numPathPoints);
    // Texture coordinates are set after widening, because the untwisting swaps whole vertices.
    // Even vertices then have u = 0 and odd ones u = 1. With 33 points v ends at 32/33, just short
    // of 1.
    const float along = numPathPoints > 0 ? 1.0f / static_cast<float>(numPathPoints) : 0.0f;
    for (int k = 0; k < numPathPoints; ++k) {
        const float v = static_cast<float>(k) * along;
        vertices[static_cast<size_t>(2 * k)].u = 0.0f;
        vertices[static_cast<size_t>(2 * k)].v = v;
        vertices[static_cast<size_t>(2 * k + 1)].u = 1.0f;
        vertices[static_cast<size_t>(2 * k + 1)].v = v;
    }

    if (!hasBranch) return;
    // A branch that has left this bolt is replaced; one that only hid itself is struck again. A
    // new branch starts with hasBranch false, so the forking stops after one level.
    if (!branch || branch->getParent() != this) {
        branch = create(mid, branchEndPoint, duration, fadeDuration, texture.get());
        if (!branch) return;
        addChild(branch.get(), -1);
    }
    Lightning& b = *branch;
    b.startPoint = mid;
    b.endPoint = branchEndPoint;
    b.minDisplacement = minDisplacement;
    b.displacement = static_cast<int32_t>(static_cast<float>(displacement) * 0.5f);
    b.lineWidth = lineWidth;
    b.setColor(realColor);
    // The opacity has to be in place before b.strike(), which remembers it as the value to
    // restore.
    b.setOpacity(realOpacity);
    b.fadeDuration = fadeDuration;
    b.duration = duration;
    b.setOpacityModifyRGB(opacityModifyRGB);
    // For 33 points this gives 17.5, cut to 17, so the shared part ends exactly at the midpoint,
    // index 16, where the branch starts.
    const int shared = static_cast<int>(static_cast<float>(numPathPoints) * 0.5f + 1.0f);
    b.setInitialPoints(pathPoints.data(), std::min(shared, numPathPoints));
    b.seed = seed;
    b.strike();
}

void Lightning::strikeRandom() {
    // After an earlier strike this draw continues from that strike's seed, so successive random
    // strikes follow from the first one unless something else uses rand() in between.
    seed = std::rand();
    strike();
}

void Lightning::strikeWithSeed(int value) {
    seed = value;
    strike();
}

// --- Colour and opacity ----------------------------------------------------------------------

Color3B Lightning::parentDisplayedColor() const {
    // White leaves a colour unchanged when multiplied in, so it stands for having no parent or one
    // that does not cascade. A parent bolt is asked for its own displayedColor, which it keeps
    // apart from the node's.
    const Node* parent = getParent();
    if (!parent || !parent->isCascadeColorEnabled()) return Color3B::WHITE;
    if (auto* bolt = dynamic_cast<const Lightning*>(parent)) return bolt->displayedColor;
    return parent->getDisplayedColor();
}

uint8_t Lightning::parentDisplayedOpacity() const {
    const Node* parent = getParent();
    if (!parent || !parent->isCascadeOpacityEnabled()) return 255;
    if (auto* bolt = dynamic_cast<const Lightning*>(parent)) return bolt->displayedOpacity;
    return parent->getDisplayedOpacity();
}

void Lightning::setColor(const Color3B& color) {
    realColor = color;
    Node::setColor(color); // tint actions start from the node's colour
    displayedColor = color;
    if (opacityModifyRGB) {
        displayedColor.r = scaleByte(color.r, realOpacity);
        displayedColor.g = scaleByte(color.g, realOpacity);
        displayedColor.b = scaleByte(color.b, realOpacity);
    }
    if (isCascadeColorEnabled()) updateDisplayedColor(parentDisplayedColor());
}

// Each channel is multiplied by the parent's, and the result is passed on to the children, so a
// branch gets this bolt's tint combined with those above it.
void Lightning::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor.r = scaleByte(realColor.r, parentColor.r);
    displayedColor.g = scaleByte(realColor.g, parentColor.g);
    displayedColor.b = scaleByte(realColor.b, parentColor.b);
    for (Node* child : getChildren())
        child->updateDisplayedColor(displayedColor);
}

void Lightning::setOpacity(uint8_t opacity) {
    realOpacity = opacity;
    Node::setOpacity(opacity); // fade actions start from the node's opacity
    displayedOpacity = opacity;
    if (isCascadeOpacityEnabled()) updateDisplayedOpacity(parentDisplayedOpacity());
    // In this mode the colour calculation reads realOpacity, so it is repeated after the opacity
    // has changed. setColor() does not call back here, so the two cannot loop.
    if (opacityModifyRGB) setColor(realColor);
}

void Lightning::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity = scaleByte(realOpacity, parentOpacity);
    for (Node* child : getChildren())
        child->updateDisplayedOpacity(displayedOpacity);
}

Color3B Lightning::getColor() const {
    return opacityModifyRGB ? realColor : displayedColor;
}

void Lightning::setOpacityModifyRGB(bool modify) {
    // Read before the flag changes, because getColor() chooses its source by that flag.
    const Color3B color = getColor();
    opacityModifyRGB = modify;
    Node::setOpacityModifyRGB(modify);
    setColor(color);
}

void Lightning::setCascadeColorEnabled(bool enabled) {
    Node::setCascadeColorEnabled(enabled);
    // Turning the cascade off passes white, which brings displayedColor back to realColor.
    updateDisplayedColor(enabled ? parentDisplayedColor() : Color3B::WHITE);
}

void Lightning::setCascadeOpacityEnabled(bool enabled) {
    Node::setCascadeOpacityEnabled(enabled);
    updateDisplayedOpacity(enabled ? parentDisplayedOpacity() : 255);
}

// --- Texture -----------------------------------------------------------------------------------

void Lightning::setTexture(Texture* value) {
    if (texture.get() == value) return;
    texture = value;
    updateBlendFunc();
}

// No texture counts as one without premultiplied alpha. Only that case clears opacityModifyRGB; a
// premultiplied texture leaves the flag as it was.
void Lightning::updateBlendFunc() {
    if (texture && texture->hasPremultipliedAlpha()) {
        blendFunc = engine::kAlphaPremultiplied;
    } else {
        blendFunc = engine::kAlphaNonPremultiplied;
        setOpacityModifyRGB(false);
    }
}

// --- Drawing -----------------------------------------------------------------------------------

void Lightning::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    // The command is a member passed by address, so the bolt must stay alive until the renderer
    // has run it.
    command.init(getGlobalZOrder(), transform, flags);
    renderer.addCommand(&command);
}

void Lightning::onDraw(const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!program) {
        engine::log("Assert failed: %s", "No shader program set for this node");
        return;
    }
    Renderer& renderer = *Director::getInstance()->getRenderer();
    program->use();
    program->setBuiltinUniforms(transform);
    renderer.setBlendFunc(BlendFactor::SrcAlpha, BlendFactor::One); // the bolt adds light
    renderer.bindTexture(0, texture.get());
    // The colour includes the parents' tint, while alpha is the bolt's own realOpacity, so a
    // branch fades through its own sequence.
    program->setUniformVec4(colorLocation, displayedColor.r / 255.0f, displayedColor.g / 255.0f,
                            displayedColor.b / 255.0f, realOpacity / 255.0f);
    renderer.enableVertexAttributes(engine::kVertexAttribFlagPosition | engine::kVertexAttribFlagTexCoord);
    constexpr int kStride = sizeof(LightningVertex);
    const LightningVertex* first = vertices.data();
    renderer.setVertexAttribute(engine::kVertexAttribPosition, 2, engine::VertexType::Float, false, kStride,
                                &first->x);
    renderer.setVertexAttribute(engine::kVertexAttribTexCoord, 2, engine::VertexType::Float, false, kStride,
                                &first->u);
    // Two vertices per path point: 33 points give 66 vertices and 64 triangles. Vertices beyond
    // that, left by a longer earlier path, are not drawn.
    renderer.drawArrays(engine::Primitive::TriangleStrip, 0, 2 * numPathPoints);
    if (int error = renderer.getError()) {
        engine::log("OpenGL error 0x%04X in %s %s %d\n", static_cast<unsigned>(error), __FILE__, "onDraw",
                    __LINE__);
    }
}
