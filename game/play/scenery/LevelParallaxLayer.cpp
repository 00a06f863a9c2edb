#include "play/scenery/LevelParallaxLayer.h"

#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/Box2DHelpers.h"

namespace {

constexpr engine::Color3B kDefaultWater(14, 139, 193);
constexpr engine::Color3B kWhite(255, 255, 255);
constexpr int kDefaultLineOpacity = 150;
constexpr float kDefaultTideFactor = 0.1f;

struct ThemeRow {
    LevelType theme;
    const char* titleKey; // null: no title
    engine::Color3B water;
    engine::Color3B particlesStart;
    engine::Color3B particlesEnd;
    int lineOpacity;
    float tideFactor; // times the pixels-per-metre ratio
    std::vector<std::string> sheets;
};

const std::vector<ThemeRow>& themes() {
    static const std::vector<ThemeRow> rows = {
        {LevelType::Entry,
         nullptr,
         {14, 206, 193},
         kWhite,
         kWhite,
         50,
         0.05f,
         {"levelEntry01", "levelEntry02", "levelEntry03"}},
        {LevelType::Jungle,
         "GAME_LEVEL_JUNGLE",
         kDefaultWater,
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelJungle01", "levelJungle02-1", "levelJungle02-2", "levelJungle02-3", "levelJungle03"}},
        {LevelType::Volcano,
         "GAME_LEVEL_VOLCANO",
         {255, 97, 5},
         {255, 100, 0},
         {255, 255, 0},
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelVolcano01", "levelVolcano02-1", "levelVolcano02-2", "levelVolcano03"}},
        {LevelType::Snow,
         "GAME_LEVEL_SNOW",
         kDefaultWater,
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         0.07f,
         {"levelSnow01", "levelSnow02-1", "levelSnow02-2", "levelSnow02-3", "levelSnow03"}},
        {LevelType::Tempest,
         "GAME_LEVEL_TEMPEST",
         {20, 30, 80},
         kWhite,
         kWhite,
         60,
         0.8f,
         {"levelTempest01", "levelTempest02"}},
        {LevelType::Sunset,
         "GAME_LEVEL_SUNSET",
         {255, 160, 0},
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelSunset01", "levelSunset02-1", "levelSunset02-2", "levelSunset02-3", "levelSunset03"}},
        {LevelType::Japan,
         "GAME_LEVEL_ASIAN",
         {255, 132, 211},
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelJapan01", "levelJapan02-1", "levelJapan02-2", "levelJapan03"}},
        {LevelType::Chaos,
         "GAME_LEVEL_CITY",
         kDefaultWater,
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelChaos01", "levelChaos02-1", "levelChaos02-2", "levelChaos03"}},
        {LevelType::Carnival,
         "GAME_LEVEL_CARNIVAL",
         kDefaultWater,
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelCarnival01", "levelCarnival02"}},
        {LevelType::StPatrick,
         "GAME_LEVEL_ST_PATRICKS",
         {0, 240, 80},
         {50, 255, 50},
         {200, 255, 200},
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelStPatrick01", "levelStPatrick02"}},
        {LevelType::FourthOfJuly,
         "GAME_LEVEL_4TH_JULY",
         kDefaultWater,
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"level4thJuly01", "level4thJuly02"}},
        {LevelType::China,
         "GAME_LEVEL_CHINA",
         {80, 160, 115},
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelChina01", "levelChina02-1", "levelChina02-2", "levelChina03"}},
        {LevelType::Egypt,
         "GAME_LEVEL_EGYPT",
         {130, 70, 0},
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelEgypt01", "levelEgypt02", "levelEgypt03"}},
        {LevelType::Cave,
         nullptr,
         kDefaultWater,
         kWhite,
         kWhite,
         kDefaultLineOpacity,
         kDefaultTideFactor,
         {"levelTransition"}},
    };
    return rows;
}

const ThemeRow* findTheme(LevelType theme) {
    for (const ThemeRow& row : themes())
        if (row.theme == theme) return &row;
    return nullptr;
}

} // namespace

LevelParallaxLayer* LevelParallaxLayer::create(LevelType theme, bool foreground) {
    return engine::createRef(new (std::nothrow) LevelParallaxLayer(),
                             [&](LevelParallaxLayer* layer) { return layer->init(theme, foreground); });
}

LevelParallaxLayer* LevelParallaxLayer::createBackground(LevelType theme) {
    return create(theme, false);
}

LevelParallaxLayer* LevelParallaxLayer::createForeground(LevelType theme) {
    return create(theme, true);
}

std::vector<std::string> LevelParallaxLayer::getTextureNames(LevelType theme) {
    const ThemeRow* row = findTheme(theme);
    return row ? row->sheets : std::vector<std::string>();
}

bool LevelParallaxLayer::init(LevelType theme, bool /*foreground*/) {
    if (!engine::Layer::init()) return false;
    levelType = theme;
    const engine::Size size = getContentSize();
    clippingRect = engine::Rect(0.0f, 0.0f, size.width, size.height);
    waterColor = kDefaultWater;
    waterParticlesColorStart = waterParticlesColorEnd = kWhite;
    waterLineOpacity = kDefaultLineOpacity;
    tideAmplitude = getPTMRatio() * kDefaultTideFactor;
    if (const ThemeRow* row = findTheme(theme)) {
        levelName = row->titleKey ? LocalizedString(row->titleKey) : "";
        waterColor = row->water;
        waterParticlesColorStart = row->particlesStart;
        waterParticlesColorEnd = row->particlesEnd;
        waterLineOpacity = row->lineOpacity;
        tideAmplitude = getPTMRatio() * row->tideFactor;
    }
    return true;
}

void LevelParallaxLayer::update(float /*scrollDistance*/, float /*dt*/) {}

void LevelParallaxLayer::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform,
                               uint32_t flags) {
    if (!isVisible()) return;
    const engine::Size size = getContentSize();
    const bool whole = clippingRect.origin.x == 0.0f && clippingRect.origin.y == 0.0f &&
                       clippingRect.size.width == size.width && clippingRect.size.height == size.height;
    if (whole) {
        engine::Layer::visit(renderer, parentTransform, flags);
        return;
    }
    const engine::Mat4 world = parentTransform * getNodeToParentTransform();
    const engine::Vec2 origin = world.transformPoint(clippingRect.origin);
    renderer.pushScissor(engine::Rect(origin.x, origin.y, clippingRect.size.width * world.getScaleX(),
                                      clippingRect.size.height * world.getScaleY()),
                         getGlobalZOrder());
    engine::Layer::visit(renderer, parentTransform, flags);
    renderer.popScissor(getGlobalZOrder());
}

void LevelParallaxLayer::removeChildrenAndTextures() {
    removeAllChildren();
    for (const std::string& name : getTextureNames(levelType)) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(name + ".png");
    }
}
