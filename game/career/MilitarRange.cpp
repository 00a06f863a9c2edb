/*
 * Builds the ladder of ranks from a fixed table, the stored rewarded flags and the reward
 * parameters, and answers which rank the player holds. The current rank is not stored anywhere: it
 * is worked out on each request from the in-memory flags, so setRewarded is what moves the player
 * up. The list is made on the first request through ladder() and stays in a function-local static
 * until a director hook empties it. The import from an older save writes to the store alone, so
 * ranks see its flags only if they are built after it.
 */
#include "career/MilitarRange.h"

#include <cstdio>
#include <memory>

#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"

namespace {

// Rows are found by position: type 1 reads row 0 and type 41 reads row 40. A row moved or inserted
// would shift the name and frames of the ranks after it.
struct RangeRow {
    const char* nameKey;
    const char* image; // the frames are "range<image>.png" and "rangeMini<image>.png"
};

// Ranks 1 to 22 are army grades, 23 to 35 decorations, 36 to 39 navy grades, then the navy
// cross and the top rank.
constexpr RangeRow kRanges[MilitarRange::kNumRanges] = {
    {"MILITAR_RANGE_01_PRIVATE", "01Private"},
    {"MILITAR_RANGE_02_PRIVATE_FIRST_CLASS", "02PrivateFirstClass"},
    {"MILITAR_RANGE_03_CORPORAL", "03Corporal"},
    {"MILITAR_RANGE_04_SERGEANT", "04Sergeant"},
    {"MILITAR_RANGE_05_STAFF_SERGEANT", "05StaffSergeant"},
    {"MILITAR_RANGE_06_SERGEANT_FIRST_CLASS", "06SergeantFirstClass"},
    {"MILITAR_RANGE_07_MASTER_SERGEANT", "07MasterSergeant"},
    {"MILITAR_RANGE_08_FIRST_SERGEANT", "08FirstSergeant"},
    {"MILITAR_RANGE_09_SERGEANT_MAJOR", "09SergeantMajor"},
    {"MILITAR_RANGE_10_COMMAND_SERGEANT_MAJOR", "10CommandSergeantMajor"},
    {"MILITAR_RANGE_11_SERGEANT_MAJOR_OF_THE_ARMY", "11SergeantMajorOfTheArmy"},
    {"MILITAR_RANGE_12_SECOND_LIEUTENANT", "12SecondLieutenant"},
    {"MILITAR_RANGE_13_FIRST_LIEUTENANT", "13FirstLieutenant"},
    {"MILITAR_RANGE_14_CAPTAIN", "14Captain"},
    {"MILITAR_RANGE_15_MAJOR", "15Major"},
    {"MILITAR_RANGE_16_LIEUTENANT_COLONEL", "16LieutenantColonel"},
    {"MILITAR_RANGE_17_COLONEL", "17Colonel"},
    {"MILITAR_RANGE_18_BRIGADIER_GENERAL", "18BrigadierGeneral"},
    {"MILITAR_RANGE_19_MAJOR_GENERAL", "19MajorGeneral"},
    {"MILITAR_RANGE_20_LIEUTENANT_GENERAL", "20LieutenantGeneral"},
    {"MILITAR_RANGE_21_GENERAL", "21General"},
    {"MILITAR_RANGE_22_GENERAL_OF_THE_ARMY", "22GeneralOfTheArmy"},
    {"MILITAR_RANGE_23_LEGION_OF_MERIT", "23LegionOfMerit"},
    {"MILITAR_RANGE_24_SILVER_STAR", "24SilverStar"},
    {"MILITAR_RANGE_25_SUPERIOR_SERVICE", "25SuperiorService"},
    {"MILITAR_RANGE_26_DISTINGUISHED_SERVICE", "26DistinguishedService"},
    {"MILITAR_RANGE_27_SOLDIER_MEDAL", "27SoldierMedal"},
    {"MILITAR_RANGE_28_MERITORIOUS_SERVICE", "28MeritoriousService"},
    {"MILITAR_RANGE_29_BRONZE_STAR", "29BronzeStar"},
    {"MILITAR_RANGE_30_PURPLE_HEART", "30PurpleHeart"},
    {"MILITAR_RANGE_31_ELITE_COMMAND", "31EliteCommand"},
    {"MILITAR_RANGE_32_RED_ROSE", "32RedRose"},
    {"MILITAR_RANGE_33_DRAGON_OPERATIONS", "33DragonOperations"},
    {"MILITAR_RANGE_34_RED_CROSS", "34RedCross"},
    {"MILITAR_RANGE_35_TRIPLE_STAR", "35TripleStar"},
    {"MILITAR_RANGE_36_REAR_ADMIRAL", "36RearAdmiral"},
    {"MILITAR_RANGE_37_VICE_ADMIRAL", "37ViceAdmiral"},
    {"MILITAR_RANGE_38_ADMIRAL", "38Admiral"},
    {"MILITAR_RANGE_39_FLEET_ADMIRAL", "39FleetAdmiral"},
    {"MILITAR_RANGE_40_NAVY_CROSS", "40NavyCross"},
    {"MILITAR_RANGE_41_ICE_FLAKE", "41IceFlake"},
};

// The number is not padded: type 3 gives "MilitarRange3Rewarded". A changed pattern would cut the
// ranks off from the flags already stored.
std::string rewardedKey(MilitarRangeType type) {
    char key[40];
    std::snprintf(key, sizeof key, "MilitarRange%dRewarded", static_cast<int>(type));
    return key;
}

// Kept apart from ladder() so that the hook can empty the list without building it first. The
// unique_ptr elements give each rank a fixed address, which the raw pointers handed out rely on.
std::vector<std::unique_ptr<MilitarRange>>& storage() {
    static std::vector<std::unique_ptr<MilitarRange>> ranks;
    return ranks;
}

const std::vector<std::unique_ptr<MilitarRange>>& ladder() {
    auto& ranks = storage();
    if (ranks.empty()) {
        // A fresh director forgets the ladder, so the next request reads the stored flags again.
        engine::Director::getInstance()->addCacheHooks("militarRanges", nullptr, [] { storage().clear(); });
        ranks.reserve(MilitarRange::kNumRanges);
        // Starts at 1 because the type number is also the level, and the rank's place in the list
        // is one less.
        for (int type = 1; type <= MilitarRange::kNumRanges; ++type)
            ranks.push_back(std::make_unique<MilitarRange>(static_cast<MilitarRangeType>(type)));
    }
    return ranks;
}

} // namespace

MilitarRange::MilitarRange(MilitarRangeType rangeType) : type(rangeType), level(static_cast<int>(rangeType)) {
    rewarded = SDCloudUserDefaults::getBoolForKey(rewardedKey(type));
    // Level 1 reads row 0 and level 41 reads row 40. Outside that range the names stay empty,
    // while the flag and the reward are still looked up.
    if (level >= 1 && level <= kNumRanges) {
        const RangeRow& row = kRanges[level - 1];
        name = LocalizedString(row.nameKey);
        imageName = std::string("range") + row.image + ".png";
        miniImageName = std::string("rangeMini") + row.image + ".png";
    }
    // The reward table is keyed by the level as decimal text, so rank 7 reads the entry "7". Its
    // "gems" value becomes the special coins.
    const engine::Value& rewards = ParamManager::getInstance()->getValueForKey("MilitarRangeReward");
    const engine::ValueMap& reward =
        engine::valueForKey(rewards.asValueMap(), std::to_string(level)).asValueMap();
    rewardCoins = engine::valueForKey(reward, "coins").asInt();
    rewardSpecialCoins = engine::valueForKey(reward, "gems").asInt();
}

std::vector<MilitarRange*> MilitarRange::getRanges() {
    std::vector<MilitarRange*> list;
    const auto& ranks = ladder();
    list.reserve(ranks.size());
    // The pointers lead to the ladder's own objects, so a flag set through this list also changes
    // what getCurrentRange returns.
    for (const auto& rank : ranks)
        list.push_back(rank.get());
    return list;
}

// With ranks 1 to 4 rewarded the scan stops at rank 5. A gap counts too: if 2 is open and 3 is
// rewarded, the answer is 2. back() has an element because ladder() fills an empty list before
// returning it.
MilitarRange* MilitarRange::getCurrentRange() {
    const auto& ranks = ladder();
    for (const auto& rank : ranks)
        if (!rank->rewarded) return rank.get();
    return ranks.back().get();
}

void MilitarRange::setRewarded(bool value) {
    rewarded = value;
    SDCloudUserDefaults::setBoolForKey(value, rewardedKey(type));
}

void MilitarRange::loadOldData(const engine::ValueMap& oldData) {
    bool changed = false;
    for (const auto& [key, value] : oldData) {
        if (key.find("MilitarRange") == std::string::npos || key.find("Rewarded") == std::string::npos)
            continue;
        // A true flag in the store wins over the older save, so an old false cannot take back a
        // reward already recorded.
        if (SDCloudUserDefaults::getBoolForKey(key)) continue;
        SDCloudUserDefaults::setBoolForKey(value.asBool(), key);
        changed = true;
    }
    if (changed) SDCloudUserDefaults::synchronize();
}
