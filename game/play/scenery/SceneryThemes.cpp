// The stage themes: their values, their strip tables, the builders that lay them and the
// decorations and weather some of them add.
#include "play/scenery/SceneryThemes.h"

#include <cstdio>
#include <cstdlib>

#include "core/media/ParticleManager.h"
#include "core/ui/DelayTimeRandom.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/effects/Lightning.h"
#include "play/scenery/LevelParallaxLayer.h"
#include "play/scenery/LevelParallaxNode.h"

// Fills the number into the format for first to last, both included: "levelJungleSky%02d.png" with
// 1 and 4 gives levelJungleSky01.png to levelJungleSky04.png. Equal ends give exactly one name,
// which the decorations below rely on when they take element 0. If last is below first the list is
// empty. The format must hold exactly one integer placeholder.
std::vector<std::string> frameRange(const char* format, int first, int last) {
    std::vector<std::string> names;
    char buffer[96];
    for (int i = first; i <= last; ++i) {
        // snprintf cuts a name off after 95 characters instead of overrunning the buffer, so a
        // longer name would come out shortened.
        std::snprintf(buffer, sizeof buffer, format, i);
        names.emplace_back(buffer);
    }
    return names;
}

namespace {

using B = StripBuilder;
using D = StripDecoration;
using Frames = std::vector<std::string>;

const engine::Color3B kWhite(255, 255, 255);

// The cloud art is shared between themes and split in two: frames 1 to 4 here, 5 to 8 in clouds2,
// so the two cloud strips of a theme do not show the same shapes.
Frames clouds1() {
    return frameRange("cloudsCloud%02d.png", 1, 4);
}
Frames clouds2() {
    return frameRange("cloudsCloud%02d.png", 5, 8);
}

// builder, z, tag, scale, spacing, frames [, retag, decoration]
const std::vector<SceneryStrip> kEntryBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelEntrySky%02d.png", 1, 4)},
    {B::Base, 6, 4, 1, 1, {"levelEntryBackground02.png"}},
    {B::Base, 7, 5, 1, 1, {"levelEntryBackground03-01.png", "levelEntryBackground03-02.png"}},
    {B::Base, 8, 6, 1, 1, {"levelEntryBackground04-01.png", "levelEntryBackground04-02.png"}},
    {B::Top, 9, 7, 1.3f, 1, {"levelEntryLamp.png"}, 0, D::EntryLamps},
    {B::Floor, 10, 8, 0, 0, frameRange("levelEntryFloor%02d.png", 1, 4), 0, D::EntryFloorLights},
};

// Sky and Floor rows carry 0 for scale and spacing because addThemeStrips does not hand these two
// columns to their builders.
const std::vector<SceneryStrip> kCaveBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelTransitionSky%02d.png", 1, 4)},
    {B::Top, 3, 2, 1, 1, frameRange("levelTransitionFar%02d.png", 1, 4)},
    {B::Base, 4, 3, 1, 1, {"levelTransitionMid01.png", "levelTransitionMid02.png"}},
    {B::Top, 6, 4, 1, 1, frameRange("levelTransitionNear%02d.png", 1, 5)},
    {B::Floor, 10, 8, 0, 0, frameRange("levelTransitionFloor%02d.png", 1, 4)},
};

// The z column runs from the sky at 1 to the floor at 10, with 2 and 5 left to the cloud rows. The
// detail frames are listed by hand because they are not in number order, which frameRange cannot
// produce.
const std::vector<SceneryStrip> kJungleBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelJungleSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 5, 1.5f, frameRange("levelJungleFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 2.5f, 1.5f, frameRange("levelJungleMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 2, 1.5f, frameRange("levelJungleNearMountain%02d.png", 1, 3)},
    {B::Base, 7, 5, 3, 1, frameRange("levelJungleTreeBack%02d.png", 1, 5)},
    {B::Base, 8, 6, 1.8f, 1, frameRange("levelJungleTreeFront%02d.png", 1, 6)},
    {B::Base,
     9,
     7,
     1.8f,
     1,
     {"levelJungleDetail01.png", "levelJungleDetail04.png", "levelJungleDetail02.png",
      "levelJungleDetail05.png", "levelJungleDetail03.png", "levelJungleDetail06.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelJungleFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
    {B::Clouds2, 5, 11, 0, 0, clouds2()},
};
// z 12 is above the floor's 10 and below the 13 that addWeather uses.
const std::vector<SceneryStrip> kJungleForeground = {
    {B::Bottom, 12, 9, 6, 0.75f, frameRange("levelJungleDetailBlur%02d.png", 1, 4)},
};

// Three strips get lava decorations that pick their frame from the child's index. The mountain
// decorations cycle by 3 and the floor's by 4, the same as the frame counts here, so changing one
// of these counts means changing the cycle in the decoration too.
const std::vector<SceneryStrip> kVolcanoBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelVolcanoSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 3, 1.5f, frameRange("levelVolcanoFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 3, 1.5f, frameRange("levelVolcanoMidMountain%02d.png", 1, 3), 0, D::VolcanoMidMountains},
    {B::Base, 6, 4, 2, 3, frameRange("levelVolcanoNearMountain%02d.png", 1, 3), 0, D::VolcanoNearMountains},
    {B::Base, 7, 5, 2.5f, 1, frameRange("levelVolcanoTreeBack%02d.png", 1, 7)},
    {B::Base, 8, 6, 2, 1, frameRange("levelVolcanoTreeFront%02d.png", 1, 6)},
    {B::Floor, 10, 8, 0, 0, frameRange("levelVolcanoFloor%02d.png", 1, 4), 0, D::VolcanoFloor},
};
const std::vector<SceneryStrip> kVolcanoForeground = {
    {B::Bottom, 12, 9, 4, 1.5f, frameRange("levelVolcanoDetailBlur%02d.png", 1, 5)},
};

// The sky is a single frame here, where the other themes list four.
const std::vector<SceneryStrip> kSnowBackground = {
    {B::Sky, 1, 1, 0, 0, {"levelSnowSky.png"}},
    {B::Base, 3, 2, 2, 1.5f, frameRange("levelSnowFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 2, 1.5f, frameRange("levelSnowMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 2, 1.5f, frameRange("levelSnowNearMountain%02d.png", 1, 3)},
    {B::Base, 7, 5, 2.5f, 1, frameRange("levelSnowTreeBack%02d.png", 1, 4)},
    {B::Base, 8, 6, 1.5f, 1, frameRange("levelSnowTreeFront%02d.png", 1, 6)},
    {B::Base,
     9,
     7,
     1,
     1,
     {"levelSnowDetail01.png", "levelSnowDetail04.png", "levelSnowDetail02.png", "levelSnowDetail05.png",
      "levelSnowDetail03.png", "levelSnowDetail06.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelSnowFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
    {B::Clouds2, 5, 11, 0, 0, clouds2()},
};
const std::vector<SceneryStrip> kSnowForeground = {
    {B::Bottom, 12, 9, 6, 2.5f, frameRange("levelSnowDetailBlur%02d.png", 1, 4)},
};

// The sea is three Floor strips of the same wave frame with their own z and tag, so they can be
// told apart and moved separately. The cloud rows are in the foreground table, not here.
const std::vector<SceneryStrip> kTempestBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelTempestSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 1, 1.5f, {"levelTempestLightHouse.png", "levelTempestShip03.png"}},
    {B::Base, 4, 3, 1, 5, {"levelTempestCracken.png", "levelTempestShip02.png"}},
    {B::Base,
     6,
     4,
     2,
     5,
     {"levelTempestShip01.png", "levelTempestOilPlatform.png", "levelTempestShip04.png"}},
    {B::Floor, 7, 5, 0, 0, {"levelTempestWaves.png"}},
    {B::Floor, 8, 6, 0, 0, {"levelTempestWaves.png"}},
    {B::Floor, 9, 7, 0, 0, {"levelTempestWaves.png"}},
};
// The last column is the retag: addThemeStrips sets 5 and 6 on the strips after the cloud builders
// have returned, replacing whatever tag those gave. Each list repeats its two frames to make four,
// as many as the shared cloud lists have.
const std::vector<SceneryStrip> kTempestForeground = {
    {B::Clouds1,
     2,
     10,
     0,
     0,
     {"levelTempestCloud01.png", "levelTempestCloud02.png", "levelTempestCloud01.png",
      "levelTempestCloud02.png"},
     5},
    {B::Clouds2,
     5,
     11,
     0,
     0,
     {"levelTempestCloud03.png", "levelTempestCloud04.png", "levelTempestCloud03.png",
      "levelTempestCloud04.png"},
     6},
};

// Laid out like the jungle with the same scales and spacings, but with five detail frames instead
// of six.
const std::vector<SceneryStrip> kSunsetBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelSunsetSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 5, 1.5f, frameRange("levelSunsetFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 2.5f, 1.5f, frameRange("levelSunsetMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 2, 1.5f, frameRange("levelSunsetNearMountain%02d.png", 1, 3)},
    {B::Base, 7, 5, 3, 1, frameRange("levelSunsetTreeBack%02d.png", 1, 5)},
    {B::Base, 8, 6, 1.8f, 1, frameRange("levelSunsetTreeFront%02d.png", 1, 6)},
    {B::Base,
     9,
     7,
     1.8f,
     1,
     {"levelSunsetDetail01.png", "levelSunsetDetail02.png", "levelSunsetDetail03.png",
      "levelSunsetDetail05.png", "levelSunsetDetail04.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelSunsetFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
    {B::Clouds2, 5, 11, 0, 0, clouds2()},
};
const std::vector<SceneryStrip> kSunsetForeground = {
    {B::Bottom, 12, 9, 6, 0.75f, frameRange("levelSunsetDetailBlur%02d.png", 1, 4)},
};

// The back trees (z 6) are behind the near mountains (z 7) here, unlike in the jungle. The z 9
// strip reuses the front tree frames in another order and at scale 2.2 instead of 1.8, so the two
// tree rows do not look like copies.
const std::vector<SceneryStrip> kJapanBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelJapanSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 3, 1.5f, frameRange("levelJapanFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 3, 1.5f, frameRange("levelJapanMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 1.8f, 1, frameRange("levelJapanTreeBack%02d.png", 1, 5)},
    {B::Base, 7, 5, 2, 1.5f, frameRange("levelJapanNearMountain%02d.png", 1, 3)},
    {B::Base, 8, 6, 1.8f, 1, frameRange("levelJapanTreeFront%02d.png", 1, 4)},
    {B::Base,
     9,
     7,
     2.2f,
     1,
     {"levelJapanTreeFront01.png", "levelJapanTreeFront04.png", "levelJapanTreeFront03.png",
      "levelJapanTreeFront02.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelJapanFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
    {B::Clouds2, 5, 11, 0, 0, clouds2()},
};
const std::vector<SceneryStrip> kJapanForeground = {
    {B::Bottom, 12, 9, 4, 1.5f, frameRange("levelJapanDetailBlur%02d.png", 1, 4)},
};

// The street lamps are laid by the Floor builder, although they are not the ground, and sit at z 8
// behind the real floor at 10. Their two frames alternate, and addChaosLampLights alternates its
// light frames by the same count.
const std::vector<SceneryStrip> kChaosBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelChaosSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 2.1f, 1, frameRange("levelChaosFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 2.1f, 1.2f, frameRange("levelChaosMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 2.1f, 1.2f, frameRange("levelChaosNearMountain%02d.png", 1, 3)},
    {B::Floor, 8, 6, 0, 0, {"levelChaosLamp01.png", "levelChaosLamp02.png"}, 0, D::ChaosStreetLamps},
    {B::Floor, 10, 8, 0, 0, frameRange("levelChaosFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
};
// The second cloud strip is built with the foreground, while the first belongs to the background
// table.
const std::vector<SceneryStrip> kChaosForeground = {
    {B::Bottom, 12, 9, 4, 0.75f, {"levelChaosDetailBlur01.png", "levelChaosDetailBlur02.png"}},
    {B::Clouds2, 5, 11, 0, 0, clouds2()},
};

// No cloud rows in this theme. The blurred detail is split between a Top strip here and a Bottom
// strip in the foreground table.
const std::vector<SceneryStrip> kCarnivalBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelCarnivalSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 2.1f, 1, frameRange("levelCarnivalFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 2.1f, 1.2f, frameRange("levelCarnivalMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 2.1f, 1.2f, frameRange("levelCarnivalNearMountain%02d.png", 1, 3)},
    {B::Base, 8, 6, 1, 1, frameRange("levelCarnivalDetail%02d.png", 1, 9)},
    {B::Top, 9, 7, 2.5f, 0.75f, {"levelCarnivalDetailBlur01.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelCarnivalGrass%02d.png", 1, 4)},
};
const std::vector<SceneryStrip> kCarnivalForeground = {
    {B::Bottom, 12, 9, 4, 1.75f, frameRange("levelCarnivalDetailBlurBottom%02d.png", 1, 4)},
};

// The z 9 strip spreads its rare pieces by repeating the common ones: of its 16 entries, details
// 02, 03 and 04 appear four times each, 06 twice, 01 and 05 once. The order of the list is
// therefore part of the look.
const std::vector<SceneryStrip> kChinaBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelChinaSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 3.5f, 1.5f, frameRange("levelChinaFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 1.5f, 1.5f, {"levelChinaMidMountain01.png", "levelChinaMidMountain02.png"}},
    {B::Base, 6, 4, 2.5f, 1, frameRange("levelChinaNearMountain%02d.png", 1, 3)},
    {B::Base,
     8,
     6,
     1.2f,
     0.7f,
     {"levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
      "levelChinaDetail06.png"}},
    {B::Base,
     9,
     7,
     1.8f,
     1,
     {"levelChinaDetail01.png", "levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
      "levelChinaDetail06.png", "levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
      "levelChinaDetail05.png", "levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
      "levelChinaDetail02.png", "levelChinaDetail03.png", "levelChinaDetail04.png",
      "levelChinaDetail06.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelChinaFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
};
// As in the chaos theme, the second cloud strip is laid with the foreground.
const std::vector<SceneryStrip> kChinaForeground = {
    {B::Bottom, 12, 9, 8, 1.5f, frameRange("levelChinaBlur%02d.png", 1, 4)},
    {B::Clouds2, 5, 11, 0, 0, clouds2()},
};

// Details 01 and 02 are listed twice among the seven entries, kept apart from their own copies by
// other pieces.
const std::vector<SceneryStrip> kEgyptBackground = {
    {B::Sky, 1, 1, 0, 0, frameRange("levelEgyptSky%02d.png", 1, 4)},
    {B::Base, 3, 2, 2, 1.5f, frameRange("levelEgyptFarMountain%02d.png", 1, 3)},
    {B::Base, 4, 3, 1.5f, 1.5f, frameRange("levelEgyptMidMountain%02d.png", 1, 3)},
    {B::Base, 6, 4, 1, 1, frameRange("levelEgyptNearMountain%02d.png", 1, 3)},
    {B::Base,
     8,
     6,
     1.2f,
     0.7f,
     {"levelEgyptDetail01.png", "levelEgyptDetail03.png", "levelEgyptDetail02.png", "levelEgyptDetail01.png",
      "levelEgyptDetail04.png", "levelEgyptDetail02.png", "levelEgyptDetail05.png"}},
    {B::Floor, 10, 8, 0, 0, frameRange("levelEgyptFloor%02d.png", 1, 4)},
    {B::Clouds1, 2, 10, 0, 0, clouds1()},
};
const std::vector<SceneryStrip> kEgyptForeground = {
    {B::Bottom, 12, 9, 6, 0.75f, frameRange("levelEgyptBlur%02d.png", 1, 4)},
};

// sceneryStrips returns references, so the empty answer also needs an object that outlives the
// call.
const std::vector<SceneryStrip> kNoStrips;

using L = LevelParallaxLayer;

// The rows are built on the first call and then kept, so pointers to them stay valid between
// calls. A null title key or builder is a legal value that readers of a row must check for: Entry
// and Cave have neither title nor foreground builder, StPatrick and FourthOfJuly have no builders
// at all. The initialisers are positional, so a new field in SceneryTheme must be added in the
// same place in each row.
const std::vector<SceneryTheme>& themes() {
    // theme, title key, water, particles start / end, water-line opacity, tide factor,
    // background and foreground builders, sheets
    static const std::vector<SceneryTheme> rows = {
        {LevelType::Entry,
         nullptr,
         {14, 206, 193},
         kWhite,
         kWhite,
         50,
         0.05f,
         &L::setBackgroundEntry,
         nullptr,
         {"levelEntry01", "levelEntry02", "levelEntry03"}},
        {LevelType::Jungle,
         "GAME_LEVEL_JUNGLE",
         kDefaultWaterColor,
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundJungle,
         &L::setForegroundJungle,
         {"levelJungle01", "levelJungle02-1", "levelJungle02-2", "levelJungle02-3", "levelJungle03"}},
        {LevelType::Volcano,
         "GAME_LEVEL_VOLCANO",
         {255, 97, 5},
         {255, 100, 0},
         {255, 255, 0},
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundVolcano,
         &L::setForegroundVolcano,
         {"levelVolcano01", "levelVolcano02-1", "levelVolcano02-2", "levelVolcano03"}},
        {LevelType::Snow,
         "GAME_LEVEL_SNOW",
         kDefaultWaterColor,
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         0.07f,
         &L::setBackgroundSnow,
         &L::setForegroundSnow,
         {"levelSnow01", "levelSnow02-1", "levelSnow02-2", "levelSnow02-3", "levelSnow03"}},
        {LevelType::Tempest,
         "GAME_LEVEL_TEMPEST",
         {20, 30, 80},
         kWhite,
         kWhite,
         60,
         0.8f,
         &L::setBackgroundTempest,
         &L::setForegroundTempest,
         {"levelTempest01", "levelTempest02"}},
        {LevelType::Sunset,
         "GAME_LEVEL_SUNSET",
         {255, 160, 0},
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundSunset,
         &L::setForegroundSunset,
         {"levelSunset01", "levelSunset02-1", "levelSunset02-2", "levelSunset02-3", "levelSunset03"}},
        {LevelType::Japan,
         "GAME_LEVEL_ASIAN",
         {255, 132, 211},
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundJapan,
         &L::setForegroundJapan,
         {"levelJapan01", "levelJapan02-1", "levelJapan02-2", "levelJapan03"}},
        {LevelType::Chaos,
         "GAME_LEVEL_CITY",
         kDefaultWaterColor,
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundChaos,
         &L::setForegroundChaos,
         {"levelChaos01", "levelChaos02-1", "levelChaos02-2", "levelChaos03"}},
        {LevelType::Carnival,
         "GAME_LEVEL_CARNIVAL",
         kDefaultWaterColor,
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundCarnival,
         &L::setForegroundCarnival,
         {"levelCarnival01", "levelCarnival02"}},
        {LevelType::StPatrick,
         "GAME_LEVEL_ST_PATRICKS",
         {0, 240, 80},
         {50, 255, 50},
         {200, 255, 200},
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         nullptr,
         nullptr,
         {"levelStPatrick01", "levelStPatrick02"}},
        {LevelType::FourthOfJuly,
         "GAME_LEVEL_4TH_JULY",
         kDefaultWaterColor,
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         nullptr,
         nullptr,
         {"level4thJuly01", "level4thJuly02"}},
        {LevelType::China,
         "GAME_LEVEL_CHINA",
         {80, 160, 115},
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundChina,
         &L::setForegroundChina,
         {"levelChina01", "levelChina02-1", "levelChina02-2", "levelChina03"}},
        {LevelType::Egypt,
         "GAME_LEVEL_EGYPT",
         {130, 70, 0},
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundEgypt,
         &L::setForegroundEgypt,
         {"levelEgypt01", "levelEgypt02", "levelEgypt03"}},
        {LevelType::Cave,
         nullptr,
         kDefaultWaterColor,
         kWhite,
         kWhite,
         kDefaultWaterLineOpacity,
         kDefaultTideFactor,
         &L::setBackgroundCave,
         nullptr,
         {"levelTransition"}},
    };
    return rows;
}

// A decoration sprite centred on its parent, additive; null (logged) without the frame.
engine::Sprite* addLight(engine::Node* parent, const std::string& frame, float scale = 1.0f) {
    // A missing frame costs one light and a log line; the callers test for null and carry on with
    // the next child.
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        engine::log("Scenery: frame %s is not registered, skipped", frame.c_str());
        return nullptr;
    }
    // A fraction of the parent's size, so the light stays in the middle whatever the size of the
    // parent's frame.
    sprite->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    sprite->setBlendFunc(engine::kAdditive);
    // This multiplies with the parent's own scale, since a child is drawn in its parent's space.
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

// After a random 0-2 s, fades between opacity 150 and 255 forever.
void runGlowPulse(engine::Sprite* glow) {
    // One round takes 3 s: 1.5 s down to 150 and 1.5 s up to 255.
    auto* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.5f, 150), engine::FadeTo::create(1.5f, 255)));
    // The endless pulse is started from a callback instead of being a step of the sequence,
    // because a step that never ends has no place in one. The RefPtr in the lambda keeps the pulse
    // alive during the wait, when nothing is running it yet.
    auto* start = engine::CallFunc::create(
        [glow, pulse = engine::RefPtr<engine::Action>(pulse)] { glow->runAction(pulse.get()); });
    // The random wait keeps glows created in the same loop from pulsing in step.
    glow->runAction(engine::Sequence::create(DelayTimeRandom::create(0.0f, 2.0f), start));
}

// Logs the failure itself, so callers just skip the effect when they get null.
engine::ParticleSystem* makeEffect(const char* file) {
    engine::ParticleSystem* effect = ParticleManager::getInstance()->createParticlesWithFile(file);
    if (!effect) engine::log("Scenery: particle effect %s cannot be made", file);
    return effect;
}

// One flicker of a lamp's light: it blinks once or twice and the lamp throws sparks.
void flicker(engine::Sprite* light, engine::Node* lamp) {
    // a is 0 or 1: one blink in 0.05 s, or two in 0.10 s, so a single blink takes the same time in
    // both cases.
    const int a = std::rand() % 2;
    light->runAction(engine::Blink::create(static_cast<float>(a + 1) * 0.05f, a + 1));
    // The sparks hang on the lamp and not on the light, because the blink hides the light and
    // would hide its children with it.
    if (engine::ParticleSystem* sparks = makeEffect("particlesSparks.plist")) {
        sparks->setNormalizedPosition(engine::Vec2(0.5f, 0.72f));
        sparks->setPositionType(engine::ParticleSystem::PositionType::Relative);
        // Each flicker adds a new effect, so finished ones must remove themselves or they would
        // pile up on the lamp.
        sparks->setAutoRemoveOnFinish(true);
        lamp->addChild(sparks, 1);
    }
}

} // namespace

// Searches the rows in order. The result is null for a type without a row; otherwise it points
// into the static table, so the caller must not delete it.
const SceneryTheme* findSceneryTheme(LevelType theme) {
    for (const SceneryTheme& row : themes())
        if (row.theme == theme) return &row;
    return nullptr;
}

// Gives the table for one half of a theme. Entry and Cave have no foreground, and types without a
// case, such as StPatrick and FourthOfJuly, get the empty list for both halves, so callers can
// loop over the result without a check.
const std::vector<SceneryStrip>& sceneryStrips(LevelType theme, bool foreground) {
    switch (theme) {
    case LevelType::Entry:
        return foreground ? kNoStrips : kEntryBackground;
    case LevelType::Cave:
        return foreground ? kNoStrips : kCaveBackground;
    case LevelType::Jungle:
        return foreground ? kJungleForeground : kJungleBackground;
    case LevelType::Volcano:
        return foreground ? kVolcanoForeground : kVolcanoBackground;
    case LevelType::Snow:
        return foreground ? kSnowForeground : kSnowBackground;
    case LevelType::Tempest:
        return foreground ? kTempestForeground : kTempestBackground;
    case LevelType::Sunset:
        return foreground ? kSunsetForeground : kSunsetBackground;
    case LevelType::Japan:
        return foreground ? kJapanForeground : kJapanBackground;
    case LevelType::Chaos:
        return foreground ? kChaosForeground : kChaosBackground;
    case LevelType::Carnival:
        return foreground ? kCarnivalForeground : kCarnivalBackground;
    case LevelType::China:
        return foreground ? kChinaForeground : kChinaBackground;
    case LevelType::Egypt:
        return foreground ? kEgyptForeground : kEgyptBackground;
    default:
        return kNoStrips;
    }
}

// --- Laying a theme's strips ------------------------------------------------------------------

void LevelParallaxLayer::addThemeStrips(bool foreground) {
    // Rows are handled in table order, and each is finished (built, retagged, decorated) before
    // the next begins. levelType must be set before this runs, since it selects the table.
    for (const SceneryStrip& row : sceneryStrips(levelType, foreground)) {
        LevelParallaxNode* strip = nullptr;
        // Each builder receives just the columns it uses. Sky and Floor take no scale or spacing,
        // and the cloud builders take the frames alone, so z and tag written in a cloud row do not
        // reach them.
        switch (row.builder) {
        case StripBuilder::Sky:
            strip = addParallaxSky(row.z, row.tag, row.frames);
            break;
        case StripBuilder::Base:
            strip = addParallaxBase(row.z, row.tag, row.scale, row.frames, row.spacing);
            break;
        case StripBuilder::Top:
            strip = addParallaxTop(row.z, row.tag, row.scale, row.frames, row.spacing);
            break;
        case StripBuilder::Floor:
            strip = addParallaxFloor(row.z, row.tag, row.frames);
            break;
        case StripBuilder::Bottom:
            strip = addParallaxBottom(row.z, row.tag, row.scale, row.frames, row.spacing);
            break;
        case StripBuilder::Clouds1:
            strip = addClouds1(row.frames);
            break;
        case StripBuilder::Clouds2:
            strip = addClouds2(row.frames);
            break;
        }
        // 0 means that the strip keeps the tag its builder gave it.
        if (row.retag) strip->setTag(row.retag);
        // Decorations come last because they walk the children the builder has put into the strip;
        // on an empty strip they would do nothing.
        switch (row.decoration) {
        case StripDecoration::None:
            break;
        case StripDecoration::EntryLamps:
            addEntryLamps(strip);
            break;
        case StripDecoration::EntryFloorLights:
            addEntryFloorLights(strip);
            break;
        case StripDecoration::VolcanoMidMountains:
            addVolcanoMidMountains(strip);
            break;
        case StripDecoration::VolcanoNearMountains:
            // The count of 3 is the number of lava frames to cycle through, and also the number of
            // near mountain frames in the table.
            addVolcanoGlows(strip, "levelVolcanoNearMountainLava%02d.png", 3, 2.0f);
            break;
        case StripDecoration::VolcanoFloor:
            // Four lava frames for the four floor frames.
            addVolcanoGlows(strip, "levelVolcanoFloorLava%02d.png", 4, 5.797101f);
            break;
        case StripDecoration::ChaosStreetLamps:
            addChaosLampLights(strip);
            break;
        }
    }
}

// --- Decorations ------------------------------------------------------------------------------

void LevelParallaxLayer::addEntryLamps(LevelParallaxNode* strip) {
    int i = 0;
    for (const LevelParallaxConfig& child : strip->getParallaxChildren()) {
        engine::Node* lamp = child.node.get();
        // Spreads the lamps without a random number. For i = 0 to 4, r is 2, 4, 1, 3, 0, and then
        // the pattern repeats, so neighbours start at different angles.
        const int r = (7 * (i + 1)) % 5;
        lamp->setRotation(static_cast<float>(r));
        // Swings between -5 and 5 degrees, 1 s each way, eased at both ends like a pendulum.
        auto* swing = engine::RepeatForever::create(
            engine::Sequence::create(engine::EaseSineInOut::create(engine::RotateTo::create(1.0f, -5.0f)),
                                     engine::EaseSineInOut::create(engine::RotateTo::create(1.0f, 5.0f))));
        // The lead-in brings the lamp from its start angle r to 2.5 degrees in (5 - r) * 0.1 s:
        // 0.3 s for r = 2, 0.1 s for r = 4. As the times differ, the lamps enter the same swing at
        // different moments and stay out of step. The RefPtr holds the swing until the callback
        // starts it.
        lamp->runAction(engine::Sequence::create(
            engine::RotateTo::create(static_cast<float>(5 - r) * 0.1f, 2.5f),
            engine::CallFunc::create(
                [lamp, swing = engine::RefPtr<engine::Action>(swing)] { lamp->runAction(swing.get()); })));

        // Equal ends make a list of one name; i % 2 + 1 alternates between light 01 and light 02.
        // Without the light the lamp still swings, it just never flickers.
        if (engine::Sprite* light =
                addLight(lamp, frameRange("levelEntryLight%02d.png", i % 2 + 1, i % 2 + 1)[0])) {
            // Waits a random 5 to 20 s before the flicker, then starts over. The lambda holds
            // plain pointers: the light runs this action itself and is a child of the lamp.
            light->runAction(engine::RepeatForever::create(
                engine::Sequence::create(DelayTimeRandom::create(5.0f, 20.0f),
                                         engine::CallFunc::create([light, lamp] { flicker(light, lamp); }))));
        }
        // Counted for each lamp, even one whose light could not be made, so the alternation of the
        // frames does not shift.
        ++i;
    }
}

void LevelParallaxLayer::addEntryFloorLights(LevelParallaxNode* strip) {
    int i = 0;
    for (const LevelParallaxConfig& child : strip->getParallaxChildren()) {
        engine::Node* floor = child.node.get();
        // The pattern repeats every four floor pieces, as many as the floor has frames: the first
        // has the left light, the second and fourth have both, the third has none. It is tied to
        // the order of the floor frames in kEntryBackground.
        switch (i % 4) {
        case 0:
            addLight(floor, "levelEntryFloorLightLeft.png");
            break;
        case 1:
        case 3:
            addLight(floor, "levelEntryFloorLightLeft.png");
            addLight(floor, "levelEntryFloorLightRight.png");
            break;
        default:
            break;
        }
        ++i;
    }
}

void LevelParallaxLayer::addVolcanoMidMountains(LevelParallaxNode* strip) {
    int i = 0;
    for (const LevelParallaxConfig& child : strip->getParallaxChildren()) {
        engine::Node* mountain = child.node.get();
        // Of each three mountains the middle one smokes, and the first and third glow with lava
        // frames 01 and 03. Frame number 02 is never asked for.
        if (i % 3 == 1) {
            if (engine::ParticleSystem* smoke = makeEffect("particlesVolcano.plist")) {
                mountain->addChild(smoke);
                smoke->setBlendAdditive(true);
                smoke->setNormalizedPosition(engine::Vec2(0.48f, 0.45f));
                smoke->setPositionType(engine::ParticleSystem::PositionType::Grouped);
                // The smoke is part of the mountain and has to stay for as long as the mountain
                // does.
                smoke->setAutoRemoveOnFinish(false);
                // Cancels the mountain's scale, which the child would otherwise inherit: a
                // mountain at scale 3 gives the smoke 1/3, so it appears at its own size. The test
                // avoids dividing by zero.
                if (mountain->getScale() != 0.0f) smoke->setScale(1.0f / mountain->getScale());
                // Runs the effect ahead by ten steps of one second, so that the plume is already
                // there when the level first appears instead of growing from nothing.
                for (int second = 0; second < 10; ++second)
                    smoke->update(1.0f);
            }
        } else if (engine::Sprite* glow = addLight(
                       mountain, frameRange("levelVolcanoMidMountainLava%02d.png", i % 3 + 1, i % 3 + 1)[0],
                       2.0f)) {
            // Reached only when the light exists, since the branch condition tests the pointer.
            runGlowPulse(glow);
        }
        ++i;
    }
}

// Shared by the near mountains and the floor. Both supply a format with one number placeholder,
// the number of frames to cycle through and a scale for the glow.
void LevelParallaxLayer::addVolcanoGlows(LevelParallaxNode* strip, const char* format, int count,
                                         float scale) {
    int i = 0;
    for (const LevelParallaxConfig& child : strip->getParallaxChildren()) {
        // Frame numbers start at 1: with a count of 3, children 0 to 3 get frames 1, 2, 3 and 1
        // again.
        const int number = i % count + 1;
        if (engine::Sprite* glow = addLight(child.node.get(), frameRange(format, number, number)[0], scale))
            runGlowPulse(glow);
        ++i;
    }
}

void LevelParallaxLayer::addChaosLampLights(LevelParallaxNode* strip) {
    int i = 0;
    for (const LevelParallaxConfig& child : strip->getParallaxChildren()) {
        // The cast is unchecked, so putting another kind of node into this strip would break the
        // call to setFlippedX below.
        auto* lamp = static_cast<engine::Sprite*>(child.node.get()); // strips hold sprites only
        // About half of the lamps are mirrored at random. The light gets the same flag, as a light
        // drawn for the unflipped lamp would otherwise sit on the wrong side.
        const bool flipped = std::rand() % 2 == 0;
        lamp->setFlippedX(flipped);
        if (engine::Sprite* light =
                addLight(lamp, frameRange("levelChaosLampLight%02d.png", i % 2 + 1, i % 2 + 1)[0]))
            light->setFlippedX(flipped);
        ++i;
    }
}

// Adds the one bolt of the storm and leaves it in the layer under kLightningTag, by which other
// code can find it. The layer's content size must be set before, because the bolt's measures are
// taken from it.
void LevelParallaxLayer::addLightning() {
    Lightning* bolt = Lightning::create(engine::Vec2::ZERO, engine::Vec2::ZERO, 0.25f, 0.5f, "lightning.png");
    if (!bolt) {
        engine::log("Scenery: the lightning bolt cannot be made");
        return;
    }
    // z 2 lies between the tempest sky at 1 and the first row of sea objects at 3.
    addChild(bolt, 2, kLightningTag);
    bolt->setColor(engine::Color3B(255, 255, 255));
    bolt->removeWhenDone = false;
    bolt->hasBranch = true;
    const float width = getContentSize().width;
    // Both measures follow the layer's width, so the bolt looks alike on different screens: a
    // width of 1000 gives a line width of 5 and a displacement of 1000.
    bolt->lineWidth = width * 0.005f;
    bolt->displacement = static_cast<int32_t>(width);
    // Adds the bolt to what is behind it, weighted by one minus the bolt's own alpha.
    bolt->setBlendFunc({engine::BlendFactor::OneMinusSrcAlpha, engine::BlendFactor::One});
}

// The position is a fraction of the layer: (0.5, 1) is the middle of the top edge, where snow and
// rain start, and (0.5, 0.5) is the centre. If the effect cannot be made, nothing is added and a
// later lookup of kWeatherTag finds no effect from here.
void LevelParallaxLayer::addWeather(const char* file, const engine::Vec2& position,
                                    const engine::BlendFunc& blend) {
    engine::ParticleSystem* effect = makeEffect(file);
    if (!effect) return;
    // z 13 is above the foreground strips at 12 and the tempest flash at 11. The tag lets the snow
    // and China builders fetch the effect again after this call.
    addChild(effect, 13, kWeatherTag);
    effect->setNormalizedPosition(position);
    effect->setBlendFunc(blend);
    // The weather belongs to the level and must not vanish should the effect run out.
    effect->setAutoRemoveOnFinish(false);
}

// --- Theme builders ---------------------------------------------------------------------------

void LevelParallaxLayer::setBackgroundEntry() {
    addThemeStrips(false);
}
// The entry theme has no foreground strips, and its row in the theme table has a null builder.
void LevelParallaxLayer::setForegroundEntry() {}

// Besides its strips the cave has an additive glow in the centre. If that effect cannot be made,
// the strips stand alone.
void LevelParallaxLayer::setBackgroundCave() {
    addThemeStrips(false);
    if (engine::ParticleSystem* aura = makeEffect("particlesAura.plist")) {
        addChild(aura, 1);
        aura->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        aura->setBlendAdditive(true);
    }
}
void LevelParallaxLayer::setForegroundCave() {}

void LevelParallaxLayer::setBackgroundJungle() {
    addThemeStrips(false);
}
void LevelParallaxLayer::setForegroundJungle() {
    addThemeStrips(true);
}

void LevelParallaxLayer::setBackgroundVolcano() {
    addThemeStrips(false);
}
// Strips first, then ash in the centre of the layer, blended additively so that it looks like
// glowing embers.
void LevelParallaxLayer::setForegroundVolcano() {
    addThemeStrips(true);
    addWeather("particlesAshes.plist", engine::Vec2(0.5f, 0.5f), engine::kAdditive);
}

void LevelParallaxLayer::setBackgroundSnow() {
    addThemeStrips(false);
}
void LevelParallaxLayer::setForegroundSnow() {
    addThemeStrips(true);
    addWeather("particlesSnow.plist", engine::Vec2(0.5f, 1.0f), engine::kAdditive);
    // The cast gives null both when the lookup finds nothing and when the node is no particle
    // system, so a failed addWeather is covered. The ten one-second steps let the snow fall in
    // advance; otherwise the level would open with an empty sky.
    if (auto* snow = dynamic_cast<engine::ParticleSystem*>(getChildByTag(kWeatherTag)))
        for (int second = 0; second < 10; ++second)
            snow->update(1.0f);
}

// The bolt goes in after the strips, but its place in depth comes from its z of 2, not from this
// order.
void LevelParallaxLayer::setBackgroundTempest() {
    addThemeStrips(false);
    addLightning();
}
void LevelParallaxLayer::setForegroundTempest() {
    addThemeStrips(true); // the storm clouds, retagged 5 and 6
    // The flash is sized once, here; it does not follow a later change of the layer's size.
    const engine::Size size = getContentSize();
    // White with opacity 0, so it cannot be seen until its opacity is raised.
    engine::LayerColor* flash =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), size.width, size.height);
    // Additive, so a raised opacity brightens the scene behind it instead of covering it with flat
    // white.
    flash->setBlendFunc(engine::kAdditive);
    flash->setPosition(engine::Vec2::ZERO);
    // z 11 is above the floor rows and below the rain at 13. The tag is the handle for finding the
    // layer later.
    addChild(flash, 11, kFlashTag);
    addWeather("particlesRainDown.plist", engine::Vec2(0.5f, 1.0f), engine::kAdditive);
}

void LevelParallaxLayer::setBackgroundSunset() {
    addThemeStrips(false);
}
void LevelParallaxLayer::setForegroundSunset() {
    addThemeStrips(true);
}

void LevelParallaxLayer::setBackgroundJapan() {
    addThemeStrips(false);
}
void LevelParallaxLayer::setForegroundJapan() {
    addThemeStrips(true);
    // Normal alpha blending, unlike the other weather: petals must be able to cover what is behind
    // them, while additive blending can only lighten it.
    addWeather("particlesCherry.plist", engine::Vec2(0.5f, 0.5f), engine::kAlphaNonPremultiplied);
}

void LevelParallaxLayer::setBackgroundChaos() {
    addThemeStrips(false);
}
// Lays the blurred details and the second cloud strip; this theme adds no weather.
void LevelParallaxLayer::setForegroundChaos() {
    addThemeStrips(true);
}

void LevelParallaxLayer::setBackgroundCarnival() {
    addThemeStrips(false);
}
void LevelParallaxLayer::setForegroundCarnival() {
    addThemeStrips(true);
}

// These two themes have no strips and null builders in their table rows, so the four methods do
// nothing.
void LevelParallaxLayer::setBackgroundStPatrick() {}
void LevelParallaxLayer::setForegroundStPatrick() {}
void LevelParallaxLayer::setBackground4thJuly() {}
void LevelParallaxLayer::setForeground4thJuly() {}

void LevelParallaxLayer::setBackgroundChina() {
    addThemeStrips(false);
}
// Uses the same rain effect as the tempest, recoloured afterwards. waterColor must already hold
// the theme's colour when this runs, because it is read once here.
void LevelParallaxLayer::setForegroundChina() {
    addThemeStrips(true);
    addWeather("particlesRainDown.plist", engine::Vec2(0.5f, 1.0f), engine::kAdditive);
    // Skipped when the rain could not be made.
    if (auto* rain = dynamic_cast<engine::ParticleSystem*>(getChildByTag(kWeatherTag))) {
        const engine::Color4F tint(waterColor, 1.0f);
        // Start and end get the same colour at full alpha, so a drop does not change colour or
        // fade while it falls.
        rain->setStartColor(tint);
        rain->setEndColor(tint);
    }
}

void LevelParallaxLayer::setBackgroundEgypt() {
    addThemeStrips(false);
}
// Just the blurred strip at the bottom; no weather is added for this theme.
void LevelParallaxLayer::setForegroundEgypt() {
    addThemeStrips(true);
}
