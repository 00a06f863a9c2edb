#pragma once
// The scenery of one stage theme, as background (behind the play objects and the sea) or as
// foreground (in front of everything): endless parallax strips of sprite frames, their
// decorations and the theme's weather. It carries the theme's values for the sea, its localised
// title and the names of its sprite sheets. Game thread only.
//
// Children are found by tag: 1 to 11 strips (each tag with its own scroll ratio), 12 the weather
// particle effect, 13 the lightning bolt, 14 the flash layer. The layer expects every frame its
// theme names to be registered before it is built; a missing frame is skipped with a log line.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "kinds/LevelType.h"

class LevelParallaxNode;
struct SceneryStrip;

class LevelParallaxLayer : public engine::Layer {
public:
    static constexpr int kSkyTag = 1, kWeatherTag = 12, kLightningTag = 13, kFlashTag = 14;

    // Autoreleased; a theme outside 1 to 14 makes an empty layer with the default values.
    static LevelParallaxLayer* createBackground(LevelType theme);
    static LevelParallaxLayer* createForeground(LevelType theme);
    // Sheet base names of the theme, in order ("levelJungle01", ...); empty for other values.
    static std::vector<std::string> getTextureNames(LevelType theme);
    // The sea's default height, in points: where the strips stand.
    static float getBase();

    using engine::Layer::update;
    // One frame: scrollDistance in metres advanced this frame (0 while idle), dt in seconds.
    // Moves the strips, speeds the weather particles with the run and times rain, lightning
    // and flashes (China and tempest).
    void update(float scrollDistance, float dt);
    // Draws nothing while hidden; through the scissor while the clipping rectangle is narrowed.
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) override;
    void scissorClippingVisit(engine::Renderer& renderer, const engine::Mat4& parentTransform,
                              uint32_t flags);
    void onBeforeVisitScissor();
    void onAfterVisitScissor();

    // Removes every child, then the theme's sheets from the frame and texture caches.
    void removeChildrenAndTextures();

    // The seven strip builders; each returns the new strip, already added with z and tag.
    // Frames that are not registered are skipped (one log line each); the laying ends once a
    // pass has carried the cursor past the screen and one widest frame, or has not moved it.
    LevelParallaxNode* addParallaxSky(int z, int tag, const std::vector<std::string>& frames);
    LevelParallaxNode* addParallaxBase(int z, int tag, float scale, const std::vector<std::string>& frames,
                                       float spacing);
    LevelParallaxNode* addParallaxTop(int z, int tag, float scale, const std::vector<std::string>& frames,
                                      float spacing);
    LevelParallaxNode* addParallaxFloor(int z, int tag, const std::vector<std::string>& frames);
    LevelParallaxNode* addParallaxBottom(int z, int tag, float scale, const std::vector<std::string>& frames,
                                         float spacing);
    LevelParallaxNode* addClouds1(const std::vector<std::string>& frames);
    LevelParallaxNode* addClouds2(const std::vector<std::string>& frames);

    // The theme builders (init calls one of them).
    void setBackgroundEntry();
    void setForegroundEntry();
    void setBackgroundCave();
    void setForegroundCave();
    void setBackgroundJungle();
    void setForegroundJungle();
    void setBackgroundVolcano();
    void setForegroundVolcano();
    void setBackgroundSnow();
    void setForegroundSnow();
    void setBackgroundTempest();
    void setForegroundTempest();
    void setBackgroundSunset();
    void setForegroundSunset();
    void setBackgroundJapan();
    void setForegroundJapan();
    void setBackgroundChaos();
    void setForegroundChaos();
    void setBackgroundCarnival();
    void setForegroundCarnival();
    void setBackgroundStPatrick();
    void setForegroundStPatrick();
    void setBackground4thJuly();
    void setForeground4thJuly();
    void setBackgroundChina();
    void setForegroundChina();
    void setBackgroundEgypt();
    void setForegroundEgypt();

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

    // Read by the play layer and the HUD; clippingRect is written by the play layer.
    std::string levelName;
    LevelType levelType = LevelType::None;
    float tideAmplitude = 0.0f; // points
    engine::Color3B waterColor;
    engine::Color3B waterParticlesColorStart;
    engine::Color3B waterParticlesColorEnd;
    int waterLineOpacity = 150;
    engine::Rect clippingRect;
    float rainSoundTimer = 0.0f; // seconds since this layer last played the rain sound
    bool skyOffsetStored = false;
    engine::Vec2 storedSkyOffset;

    // The weather timers every scenery layer shares for the life of the program (a fresh
    // director starts them again). The lightning and flash elapsed values are drawn at their
    // first use, with zero intervals, so the first bolt and flash come on the first frame.
    struct WeatherTimers {
        float rainImpactElapsed = 0.0f, rainImpactInterval = 0.0f;
        float lightningElapsed = 0.0f, lightningInterval = 0.0f;
        float flashElapsed = 0.0f, flashInterval = 0.0f;
        bool lightningDrawn = false, flashDrawn = false;
    };
    static WeatherTimers& weatherTimers();

protected:
    LevelParallaxLayer() = default;
    static LevelParallaxLayer* create(LevelType theme, bool foreground);
    bool init(LevelType theme, bool foreground);

private:
    struct StripShape;
    LevelParallaxNode* addStrip(int z, int tag, const StripShape& shape,
                                const std::vector<std::string>& frames);
    // Lays the theme's strips of this side in table order, each decorated right after it is made.
    void addThemeStrips(bool foreground);
    void addEntryLamps(LevelParallaxNode* strip);
    void addEntryFloorLights(LevelParallaxNode* strip);
    void addVolcanoMidMountains(LevelParallaxNode* strip);
    void addVolcanoGlows(LevelParallaxNode* strip, const char* format, int count, float scale);
    void addChaosLampLights(LevelParallaxNode* strip);
    void addLightning();
    void addWeather(const char* file, const engine::Vec2& position, const engine::BlendFunc& blend);
    void stepWeather(float dt);

    engine::CustomCommand beforeVisitCommand;
    engine::CustomCommand afterVisitCommand;
    engine::Rect scissorRect; // the clipping rectangle in world points, for the commands
};
