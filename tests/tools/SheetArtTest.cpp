// The drawn sheets in the build folder: every frame of every list is drawn by a family (the
// families claimed here leave no labelled placeholder), kinds look different from each other,
// and an avatar's aiming frames turn the gun in order.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/GameFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace {

// The pictures, frame lists and reports are read from the generated assets, the lists of wanted
// frames from the source tree.
const std::string kSprites = std::string(SKERRIN_GENERATED_ASSETS_DIR) + "/sprites/SD/";
const std::string kLists = std::string(SKERRIN_SOURCE_DIR) + "/tools/sheetgen/sheets/";

// Name prefixes whose family draws every frame that starts with them (a new frame of such a
// name is drawn too); a placeholder among them is a fault.
const char* const kClaimed[] = {"avatar",    "vehicle",     "enemy",      "gun",         "coin",
                                "bill",      "specialCoin", "pokerChip",  "powerUpIcon", "bonusLetter",
                                "box",       "shamrock",    "bullseye",   "buoy",        "fish",
                                "bird",      "level",       "clouds",     "formButton",  "armoryIcon",
                                "rangeMini", "gadget",      "dailyReward"};

// Maps each frame to the family that drew it, from whitespace-separated pairs. A report that
// cannot be opened gives an empty map, so the caller's lookup of the first listed frame fails.
std::map<std::string, std::string> report(const std::string& sheet) {
    std::map<std::string, std::string> families;
    std::ifstream in(kSprites + sheet + ".art.txt");
    std::string frame, family;
    while (in >> frame >> family)
        families[frame] = family;
    return families;
}

// A frame of a drawn sheet, sampled on a 24 x 24 grid over a fixed backdrop, as grey levels.
struct Frames {
    engine::Image image;
    engine::ValueMap frames;
    explicit Frames(const std::string& sheet) {
        // A constructor cannot use ASSERT, which returns from the function, so a failed load is
        // recorded and construction goes on.
        EXPECT_TRUE(image.initWithFile(kSprites + sheet + ".png")) << sheet;
        frames = engine::FileUtils::getInstance()
                     ->readValueMap(kSprites + sheet + ".plist")["frames"]
                     .asValueMap();
    }
    // Returns 24 x 24 x 3 = 1728 values, whatever the frame's size, so frames of different sizes
    // can be compared. An unknown name gives an empty vector, which the tests assert against.
    std::vector<float> sample(const std::string& name) const {
        std::vector<float> out;
        auto it = frames.find(name);
        if (it == frames.end()) return out;
        int x = 0, y = 0, w = 0, h = 0;
        std::sscanf(it->second.asValueMap().at("frame").asString().c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w,
                    &h);
        for (int gy = 0; gy < 24; ++gy) {
            for (int gx = 0; gx < 24; ++gx) {
                // Takes the middle of each grid cell: for a frame 48 wide, the offsets run 1, 3, 5
                // up to 47. The largest offset stays below the width, so a neighbouring frame is
                // not sampled.
                const int px = x + (gx * w + w / 2) / 24, py = y + (gy * h + h / 2) / 24;
                const uint8_t* p = image.getData() + (static_cast<size_t>(py) * image.getWidth() + px) * 4;
                // Blending over mid-grey makes a fully transparent pixel count as 0.5 whatever
                // colour is stored under it, while an opaque one keeps its own colour.
                const float a = p[3] / 255.0f;
                for (int c = 0; c < 3; ++c)
                    out.push_back(p[c] / 255.0f * a + 0.5f * (1 - a));
            }
        }
        return out;
    }
};

// Mean absolute difference per value: {0.2, 0.6} against {0.3, 0.4} gives 0.15. Empty or unequal
// samples give -1, which fails every greater-than check below.
float distance(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    float sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<float>(a.size());
}

class SheetArtTest : public GameTest {};

} // namespace

// The file stem ties a list to its report, and each listed name is then looked up there. A missing
// frame ends the test at once, while placeholders are collected so that one run reports them all.
TEST_F(SheetArtTest, EveryListedFrameIsDrawnAndTheClaimedFamiliesLeaveNoPlaceholder) {
    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kLists)) {
        const std::string sheet = entry.path().stem().string();
        const auto families = report(sheet);
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            // Blank lines and # lines are skipped; of the others only the first field, the frame
            // name, is used.
            if (line.empty() || line[0] == '#' || !(fields >> name)) continue;
            ++frames;
            auto it = families.find(name);
            ASSERT_NE(it, families.end()) << name << " of " << sheet << " was not drawn";
            for (const char* prefix : kClaimed) {
                // Searching backwards from position 0 can match only at the start, so "gun" claims
                // "gunFlash" but not "bigGun".
                if (name.rfind(prefix, 0) == 0) {
                    EXPECT_NE(it->second, "placeholder") << name << " of " << sheet << " is a placeholder";
                }
            }
        }
    }
    // Without this, a folder with no listed frames would pass.
    EXPECT_GT(frames, 0);
}

TEST_F(SheetArtTest, KindsDifferFromEachOther) {
    struct Kind {
        const char* sheet;
        const char* frame;
    };
    // Kinds are compared only within their group: 15 vehicles make 105 pairs and 7 enemies make
    // 21.
    const std::vector<std::vector<Kind>> groups = {
        {{"vehicleBoat", "vehicleBoatIdle01.png"},
         {"vehicleBike", "vehicleBikeIdle01.png"},
         {"vehicleCloud", "vehicleCloudIdle01.png"},
         {"vehicleHippo", "vehicleHippoBody.png"},
         {"vehicleDragon", "vehicleDragonBody.png"},
         {"vehicleCarriage", "vehicleCarriageBody.png"},
         {"vehicleCarWhite", "vehicleCarWhiteBody.png"},
         {"vehicleCarRed", "vehicleCarRedBody.png"},
         {"vehicleCarBlack", "vehicleCarBlackBody.png"},
         {"vehiclePolice", "vehiclePoliceBody.png"},
         {"vehicleShark", "vehicleSharkMid.png"},
         {"vehicleSubmarine", "vehicleSubmarine01.png"},
         {"vehiclePirate", "vehiclePirateShip.png"},
         {"vehicleSurf", "vehicleSurfBoard.png"},
         {"vehicleYacht", "vehicleYacht01.png"}},
        {{"entity", "enemyBoat01.png"},
         {"entity", "enemyMineBody.png"},
         {"entity", "enemyParachutist01Body01.png"},
         {"entity", "enemyParachutistJetpack.png"},
         {"entity", "enemyBomberBody.png"},
         {"entity", "enemyHelicopterBody.png"},
         {"entity", "enemySubmarineBody.png"}},
    };
    std::map<std::string, std::unique_ptr<Frames>> sheets;
    for (const auto& group : groups) {
        std::vector<std::vector<float>> samples;
        for (const Kind& k : group) {
            // Each sheet is loaded once and reused, which matters for the enemies, as all seven
            // share one.
            auto& s = sheets[k.sheet];
            if (!s) s = std::make_unique<Frames>(k.sheet);
            samples.push_back(s->sample(k.frame));
            ASSERT_FALSE(samples.back().empty()) << k.frame;
        }
        // Each pair is compared once, and must differ by more than 0.02 on average, about 5 levels
        // of 255.
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_GT(distance(samples[i], samples[j]), 0.02f)
                    << group[i].frame << " vs " << group[j].frame;
    }
}

TEST_F(SheetArtTest, AimingFramesTurnTheGunInOrder) {
    // Each aiming frame is nearer to its neighbours than to frames further along the turn.
    for (const char* avatar : {"avatarMambo", "avatarVincent", "avatarZombie"}) {
        Frames sheet(avatar);
        std::vector<std::vector<float>> aim;
        for (int n = 1; n <= 19; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "%sAiming%02d.png", avatar, n);
            aim.push_back(sheet.sample(name));
            ASSERT_FALSE(aim.back().empty()) << name;
        }
        // n counts from 0 while frame names count from 1, hence the additions in the messages.
        // Neighbours must differ at least slightly, so a repeated drawing fails.
        for (int n = 0; n + 1 < 19; ++n) {
            EXPECT_GT(distance(aim[n], aim[n + 1]), 0.0f) << avatar << " frames " << n + 1 << ", " << n + 2;
            // Frame 1 must be closer to frame 2 than to frame 4, and so on up to frame 16, the
            // last with a frame three steps ahead.
            if (n + 3 < 19) {
                EXPECT_LT(distance(aim[n], aim[n + 1]), distance(aim[n], aim[n + 3]))
                    << avatar << " frame " << n + 1;
            }
        }
    }
}
