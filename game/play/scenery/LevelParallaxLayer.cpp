/*
 * Builds a theme's scenery by looking up its table row, copying the sea values and running the
 * row's builder for the requested side, which can lay strips through one shared routine, addStrip.
 * Each frame update() shifts whichever strips exist by a share of the window width and, for two
 * themes, runs rain, lightning and flashes on timers shared between layers. Drawing goes straight
 * to the base layer or, with a narrowed clipping rectangle, between two renderer commands that
 * switch the scissor on and off. While a blur is captured, visit() parks the sky at offset zero
 * and the next update() puts it back, so the two depend on each other through skyOffsetStored.
 */
#include "play/scenery/LevelParallaxLayer.h"

#include <algorithm>
#include <cstdlib>

#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/effects/Lightning.h"
#include "play/scenery/LevelParallaxNode.h"
#include "play/scenery/SceneryThemes.h"
#include "play/sea/SeaLayer.h"

namespace {

constexpr double kRandRange = 2147483648.0; // 2^31: rand() / 2^31 lies in [0, 1)
constexpr float kWeatherSpeedUp = 0.05f;    // extra particle time per metre of scroll
constexpr float kRainSoundPeriod = 2.3f;
constexpr float kRainImpactMaxInterval = 0.05f;
const std::vector<std::string> kThunder = {"thunder01.ogg", "thunder02.ogg"};

// The fraction of the window width each strip tag moves per metre scrolled.
struct StripTag {
    int tag;
    float ratio;
};
// In the order the strips are moved.
constexpr StripTag kStripTags[] = {
    {1, -0.0005f}, {10, -0.00075f}, {2, -0.001f}, {3, -0.002f}, {11, -0.003f}, {4, -0.004f},
    {5, -0.008f},  {6, -0.016f},    {7, -0.032f}, {8, -0.032f}, {9, -0.048f},
};

// Takes exactly one rand() draw per call, so adding or reordering calls shifts every later random
// value.
float randUnit() {
    return static_cast<float>(std::rand() / kRandRange);
}

// The comparison is exact on purpose: init() copies the rectangle from the content size, so an
// untouched one matches to the bit and any change selects the scissor path.
bool isWholeLayer(const engine::Rect& rect, const engine::Size& size) {
    return rect.origin.x == 0.0f && rect.origin.y == 0.0f && rect.size.width == size.width &&
           rect.size.height == size.height;
}

} // namespace

// The shape of one strip builder: how each sprite is scaled, anchored and placed, how far the
// cursor moves per frame (times the frame width) and whether the sprite draws without blending.
struct LevelParallaxLayer::StripShape {
    // Argument uses the scale field as given; Sky and Floor work the scale out from the image
    // height and ignore the field.
    enum class Scale { Argument, Sky, Floor } scaleRule;
    float scale;
    engine::Vec2 anchor;
    // Selects the position formula in addStrip. Each formula assumes a particular anchor, so place
    // and anchor have to be changed together.
    enum class Place { Sky, Base, Top, Floor, Bottom, Clouds } place;
    float spacing;
    bool opaque;
};

// The hook is registered once, on the first call, because it sits in the initialiser of a static.
// It assigns fresh timers in place, so references handed out earlier stay valid.
LevelParallaxLayer::WeatherTimers& LevelParallaxLayer::weatherTimers() {
    static WeatherTimers timers;
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("sceneryWeather", nullptr,
                                                       [] { timers = WeatherTimers(); });
        return true;
    }();
    (void)hooked;
    return timers;
}

// Returns null only when the allocation fails.
LevelParallaxLayer* LevelParallaxLayer::create(LevelType theme, bool foreground) {
    auto* layer = new (std::nothrow) LevelParallaxLayer();
    if (!layer) return nullptr;
    layer->init(theme, foreground); // the layer is handed over whatever the initialiser says
    layer->autorelease();
    return layer;
}

LevelParallaxLayer* LevelParallaxLayer::createBackground(LevelType theme) {
    return create(theme, false);
}

LevelParallaxLayer* LevelParallaxLayer::createForeground(LevelType theme) {
    return create(theme, true);
}

std::vector<std::string> LevelParallaxLayer::getTextureNames(LevelType theme) {
    const SceneryTheme* row = findSceneryTheme(theme);
    return row ? row->sheets : std::vector<std::string>();
}

float LevelParallaxLayer::getBase() {
    return SeaLayer::getDefaultHeight();
}

// Defaults are written before the theme lookup, so a theme without a row still succeeds with
// usable sea values and no strips. The base initialiser has to run first because the clipping
// rectangle is taken from the content size.
bool LevelParallaxLayer::init(LevelType theme, bool foreground) {
    if (!engine::Layer::init()) return false;
    levelType = theme;
    const engine::Size size = getContentSize();
    clippingRect = engine::Rect(0.0f, 0.0f, size.width, size.height);
    waterColor = kDefaultWaterColor;
    waterParticlesColorStart = waterParticlesColorEnd = engine::Color3B::WHITE;
    waterLineOpacity = kDefaultWaterLineOpacity;
    rainSoundTimer = 0.0f;
    skyOffsetStored = false;
    storedSkyOffset = engine::Vec2::ZERO;
    tideAmplitude = getPTMRatio() * kDefaultTideFactor;
    const SceneryTheme* row = findSceneryTheme(theme);
    if (!row) return true;
    levelName = row->titleKey ? LocalizedString(row->titleKey) : "";
    waterColor = row->water;
    waterParticlesColorStart = row->particlesStart;
    waterParticlesColorEnd = row->particlesEnd;
    waterLineOpacity = row->lineOpacity;
    tideAmplitude = getPTMRatio() * row->tideFactor;
    // The row holds pointers to member functions, hence the call through this. A side whose
    // pointer is null gets no children from here.
    if (auto build = foreground ? row->foreground : row->background) (this->*build)();
    return true;
}

// --- Strip builders ---------------------------------------------------------------------------

LevelParallaxNode* LevelParallaxLayer::addStrip(int z, int tag, const StripShape& shape,
                                                const std::vector<std::string>& frames) {
    // The strip starts with no size, since its length is known only after the laying below.
    LevelParallaxNode* strip = LevelParallaxNode::create(engine::Size(0.0f, 0.0f));
    addChild(strip, z, tag);
    const float width = getContentSize().width, height = getContentSize().height;
    const float base = getBase();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();

    float cursor = 0.0f;
    float widest = 0.0f;
    // Lays the whole frame list again and again, testing the length only after a full pass, so the
    // strip always ends on a complete list. With a 1000-point layer, one frame 400 points wide and
    // spacing 1, the limit is 1400: the cursor goes 400, 800, 1200, 1600 and the strip ends with
    // four sprites.
    for (bool firstPass = true;; firstPass = false) {
        const float passStart = cursor;
        for (const std::string& name : frames) {
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
            if (!sprite) {
                if (firstPass) engine::log("Scenery: frame %s is not registered, skipped", name.c_str());
                continue;
            }
            const engine::Size content = sprite->getContentSize();
            float scale = shape.scale;
            // Sky stretches the image over the space above the sea: height 640, base 160 and an
            // image 240 high give scale 2. Floor makes the image base / 0.87 high, so with base
            // 174 it is 200 high and rises 26 points above the base. An image of zero height gets
            // scale 0, which avoids the division and does not move the cursor.
            if (shape.scaleRule == StripShape::Scale::Sky)
                scale = content.height > 0.0f ? (height - base) / content.height : 0.0f;
            else if (shape.scaleRule == StripShape::Scale::Floor)
                scale = content.height > 0.0f ? base / (content.height * 0.87f) : 0.0f;
            sprite->setScale(scale);
            sprite->setAnchorPoint(shape.anchor);
            if (shape.opaque) sprite->setBlendFunc(engine::kDisable);
            const float w = content.width * scale, h = content.height * scale;
            engine::Vec2 at;
            // The x of cursor + w / 2 suits a horizontally centred anchor, putting the left edge
            // at the cursor; clouds are anchored at their left edge and use the cursor itself.
            // Vertically, Sky, Base and Floor count from the centre, Top and Bottom from the edge
            // they touch.
            switch (shape.place) {
            case StripShape::Place::Sky:
                at = engine::Vec2(cursor + w / 2, height - h / 2);
                break;
            case StripShape::Place::Base:
                at = engine::Vec2(cursor + w / 2, base + h / 2);
                break;
            case StripShape::Place::Top:
                at = engine::Vec2(cursor + w / 2, height);
                break;
            case StripShape::Place::Floor:
                at = engine::Vec2(cursor + w / 2, h / 2);
                break;
            case StripShape::Place::Bottom:
                at = engine::Vec2(cursor + w / 2, 0.0f);
                break;
            case StripShape::Place::Clouds:
                at = engine::Vec2(cursor, height);
                break;
            }
            strip->addChildParallax(sprite, at);
            // A spacing below 1 overlaps neighbours and one above 1 leaves gaps: a cloud 400
            // points wide at 1.5 moves the cursor 600, leaving 200 empty.
            cursor += w * shape.spacing;
            widest = std::max(widest, w);
        }
        // The extra widest frame beyond the screen width leaves spare length for scrolling. The
        // widest frame is multiplied by the spacing to match the way the cursor advances.
        if (cursor > widest * shape.spacing + width) break;
        // A pass that did not carry the cursor forward (no registered frame, zero-sized frames,
        // a spacing of 0 or less) would repeat for ever.
        if (!(cursor - passStart > 0.0f)) {
            engine::log("Scenery: strip %d lays nothing further, ended at %.1f points", tag, cursor);
            break;
        }
    }
    // The width includes the gap after the last sprite, so the distance to a repeated first sprite
    // equals the usual spacing.
    strip->stripSize = engine::Size(cursor, 0.0f);
    return strip;
}

// The 0 passed as scale is a filler, as the Sky rule computes its own. This is the one builder
// that turns blending off.
LevelParallaxNode* LevelParallaxLayer::addParallaxSky(int z, int tag,
                                                      const std::vector<std::string>& frames) {
    return addStrip(
        z, tag, {StripShape::Scale::Sky, 0.0f, engine::Vec2(0.5f, 0.5f), StripShape::Place::Sky, 1.0f, true},
        frames);
}

// Sprites stand with their lower edge on the sea's default height.
LevelParallaxNode* LevelParallaxLayer::addParallaxBase(int z, int tag, float scale,
                                                       const std::vector<std::string>& frames,
                                                       float spacing) {
    return addStrip(z, tag,
                    {StripShape::Scale::Argument, scale, engine::Vec2(0.5f, 0.5f), StripShape::Place::Base,
                     spacing, false},
                    frames);
}

// Sprites hang from the upper edge of the layer, whatever their scaled height.
LevelParallaxNode* LevelParallaxLayer::addParallaxTop(int z, int tag, float scale,
                                                      const std::vector<std::string>& frames, float spacing) {
    return addStrip(z, tag,
                    {StripShape::Scale::Argument, scale, engine::Vec2(0.5f, 1.0f), StripShape::Place::Top,
                     spacing, false},
                    frames);
}

// Sprites start at the lower edge of the layer, and the 0 passed as scale is ignored here too.
LevelParallaxNode* LevelParallaxLayer::addParallaxFloor(int z, int tag,
                                                        const std::vector<std::string>& frames) {
    return addStrip(
        z, tag,
        {StripShape::Scale::Floor, 0.0f, engine::Vec2(0.5f, 0.5f), StripShape::Place::Floor, 1.0f, false},
        frames);
}

// Sprites stand on the lower edge at the caller's scale, unlike the floor, which is fitted to the
// sea height.
LevelParallaxNode* LevelParallaxLayer::addParallaxBottom(int z, int tag, float scale,
                                                         const std::vector<std::string>& frames,
                                                         float spacing) {
    return addStrip(z, tag,
                    {StripShape::Scale::Argument, scale, engine::Vec2(0.5f, 0.0f), StripShape::Place::Bottom,
                     spacing, false},
                    frames);
}

// Fixed to tag 10, so its speed comes from that row of kStripTags.
LevelParallaxNode* LevelParallaxLayer::addClouds1(const std::vector<std::string>& frames) {
    return addStrip(
        2, 10,
        {StripShape::Scale::Argument, 4.0f, engine::Vec2(0.0f, 1.0f), StripShape::Place::Clouds, 1.5f, false},
        frames);
}

// Differs from the first clouds only in z and tag; tag 11 scrolls four times as fast as tag 10, at
// -0.003 against -0.00075.
LevelParallaxNode* LevelParallaxLayer::addClouds2(const std::vector<std::string>& frames) {
    return addStrip(
        5, 11,
        {StripShape::Scale::Argument, 4.0f, engine::Vec2(0.0f, 1.0f), StripShape::Place::Clouds, 1.5f, false},
        frames);
}

// --- Per frame --------------------------------------------------------------------------------

void LevelParallaxLayer::update(float scrollDistance, float dt) {
    const float width = engine::Director::getInstance()->getWindowSize().width;
    auto* sky = dynamic_cast<LevelParallaxNode*>(getChildByTag(kSkyTag));
    // Undoes the parking done by visit() before anything moves, so this frame's scroll is added to
    // the real offset and the sky does not jump after a capture.
    if (sky && skyOffsetStored) {
        skyOffsetStored = false;
        sky->parallaxOffset = storedSkyOffset;
    }
    for (const StripTag& row : kStripTags) {
        auto* strip = dynamic_cast<LevelParallaxNode*>(getChildByTag(row.tag));
        if (!strip) continue;
        // The ratios are negative, so forward travel moves strips left: in a window 1000 points
        // wide, one metre shifts tag 6 by 16 points and tag 1 by half a point.
        strip->moveParallaxWithPoint(engine::Vec2(width * row.ratio * scrollDistance, 0.0f));
        strip->update(dt);
    }
    // The step is the product of both arguments, so it is zero while the run stands still; 2 m in
    // a 0.05 s frame give 0.005 s.
    if (auto* weather = dynamic_cast<engine::ParticleSystem*>(getChildByTag(kWeatherTag)))
        weather->update(scrollDistance * dt * kWeatherSpeedUp);
    if (levelType == LevelType::China || levelType == LevelType::Tempest) stepWeather(dt);
}

void LevelParallaxLayer::stepWeather(float dt) {
    WeatherTimers& timers = weatherTimers();
    const float width = getContentSize().width, height = getContentSize().height;

    timers.rainImpactElapsed += dt;
    // At most one drop lands per call, and time beyond the interval is dropped. The interval
    // starts at zero, so the first call already makes an impact; later gaps are drawn anew up to
    // the maximum.
    if (timers.rainImpactElapsed >= timers.rainImpactInterval) {
        timers.rainImpactElapsed = 0.0f;
        timers.rainImpactInterval = randUnit() * kRainImpactMaxInterval;
        // The draw is made even when there is no play layer to receive the drop, which keeps the
        // random sequence the same either way.
        const float x = getPositionX() + randUnit() * width;
        if (GameLayer* layer = GameState::getGameLayer()) layer->addRainImpact(x);
    }

    if (levelType == LevelType::Tempest) {
        // The lightning timers stand still for a layer without a bolt child, so only a layer that
        // can show the strike uses them up.
        if (auto* bolt = dynamic_cast<Lightning*>(getChildByTag(kLightningTag))) {
            if (!timers.lightningDrawn) {
                timers.lightningDrawn = true;
                timers.lightningElapsed = static_cast<float>(std::rand() % 5 + 1);
            }
            timers.lightningElapsed += dt;
            if (timers.lightningElapsed >= timers.lightningInterval) {
                timers.lightningElapsed = 0.0f;
                // Pauses are whole seconds from 1 to 5: a draw of 12 gives 12 % 5 + 1 = 3.
                timers.lightningInterval = static_cast<float>(std::rand() % 5 + 1);
                const int whole = static_cast<int>(width);
                // A width under one point truncates to 0, and the test keeps it out of the modulo;
                // no number is drawn in that case.
                const float x = static_cast<float>(whole > 0 ? std::rand() % whole : 0);
                bolt->startPoint = engine::Vec2(x, height);
                // The foot of the bolt strays at most 5 % of the width from its top: at width
                // 1000, a draw of 0.75 puts it 25 points to the right.
                bolt->endPoint = engine::Vec2(x + width * 0.1f * (randUnit() - 0.5f), 0.0f);
                bolt->strikeWithSeed(std::rand());
                SoundManager::playRandomEffect(kThunder, false, 1.0f);
            }
        }
        if (auto* flash = dynamic_cast<engine::LayerColor*>(getChildByTag(kFlashTag))) {
            if (!timers.flashDrawn) {
                timers.flashDrawn = true;
                timers.flashElapsed = static_cast<float>(std::rand() % 7 + 3);
            }
            timers.flashElapsed += dt;
            if (timers.flashElapsed >= timers.flashInterval) {
                timers.flashElapsed = 0.0f;
                // Pauses run from 3 to 9 whole seconds, longer than the one-second fade below, so
                // a flash has time to fade before the next begins.
                timers.flashInterval = static_cast<float>(std::rand() % 7 + 3);
                // The previous fade left the layer transparent, so the opacity must be raised
                // again before each new fade.
                flash->setOpacity(192);
                flash->runAction(engine::FadeOut::create(1.0f));
                SoundManager::playRandomEffect(kThunder, false, 1.0f);
            }
        }
    }

    // This timer belongs to the layer, unlike the others here, and starts at zero, so a new layer
    // first plays the rain after a full period.
    rainSoundTimer += dt;
    if (rainSoundTimer > kRainSoundPeriod) {
        rainSoundTimer = 0.0f;
        SoundManager::playEffect("rain.ogg", false, 1.0f);
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void LevelParallaxLayer::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform,
                               uint32_t flags) {
    if (!isVisible()) return;
    if (auto* sky = dynamic_cast<LevelParallaxNode*>(getChildByTag(kSkyTag))) {
        GameScene* scene = GameState::getGameScene();
        // Testing skyOffsetStored keeps a second draw during the same capture from overwriting the
        // saved offset with the zero set here.
        if (scene && scene->blurCapturing && !skyOffsetStored) {
            skyOffsetStored = true;
            storedSkyOffset = sky->parallaxOffset;
            sky->parallaxOffset = engine::Vec2::ZERO;
            // A step of zero time lets the strip take up the changed offset before it is drawn
            // below.
            sky->update(0.0f);
        }
    }
    if (isWholeLayer(clippingRect, getContentSize()))
        engine::Layer::visit(renderer, parentTransform, flags);
    else
        scissorClippingVisit(renderer, parentTransform, flags);
}

void LevelParallaxLayer::scissorClippingVisit(engine::Renderer& renderer, const engine::Mat4& parentTransform,
                                              uint32_t flags) {
    // The commands need world coordinates, so the origin goes through the full transform while the
    // size is only multiplied by its scale: a width of 300 under scale 2 becomes 600.
    const engine::Mat4 world = parentTransform * getNodeToParentTransform();
    const engine::Vec2 origin = world.transformPoint(clippingRect.origin);
    scissorRect = engine::Rect(origin.x, origin.y, clippingRect.size.width * world.getScaleX(),
                               clippingRect.size.height * world.getScaleY());
    // The three steps must be queued in this order, so that the children's drawing falls between
    // switching the scissor on and off. Both commands are members passed by address and their
    // functions capture this, so the layer has to outlive the renderer's use of them.
    beforeVisitCommand.init(getGlobalZOrder());
    beforeVisitCommand.func = [this] { onBeforeVisitScissor(); };
    renderer.addCommand(&beforeVisitCommand);
    engine::Layer::visit(renderer, parentTransform, flags);
    afterVisitCommand.init(getGlobalZOrder());
    afterVisitCommand.func = [this] { onAfterVisitScissor(); };
    renderer.addCommand(&afterVisitCommand);
}

void LevelParallaxLayer::onBeforeVisitScissor() {
    engine::Director* director = engine::Director::getInstance();
    director->getRenderer()->setScissorEnabled(true);
    // With a view the rectangle is handed over in points through it; without one the renderer
    // takes the same numbers directly.
    if (engine::GLView* view = director->getView())
        view->setScissorInPoints(scissorRect.origin.x, scissorRect.origin.y, scissorRect.size.width,
                                 scissorRect.size.height);
    else
        director->getRenderer()->setScissorRect(scissorRect);
}

// Without this the clip would also cut whatever is drawn after the layer.
void LevelParallaxLayer::onAfterVisitScissor() {
    engine::Director::getInstance()->getRenderer()->setScissorEnabled(false);
}

// The children go first because their sprites use the frames and textures dropped below. Each
// sheet name stands for a pair, so "levelJungle01" removes the frames of "levelJungle01.plist" and
// the texture "levelJungle01.png". A theme without a row loses only its children.
void LevelParallaxLayer::removeChildrenAndTextures() {
    removeAllChildren();
    for (const std::string& name : getTextureNames(levelType)) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(name + ".png");
    }
}
