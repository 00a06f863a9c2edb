// The shipped parameter table and strings files hold what the game reads from them.
#include "common/GameFixture.h"

#include <string>
#include <vector>

#include "core/profile/ParamManager.h"
#include "core/text/StringsFile.h"
#include "core/text/TextFormat.h"
#include "engine/platform/FileUtils.h"

namespace {

using AssetsTest = GameTest;
using engine::Value;
using engine::ValueMap;

// The result refers into the map passed in, so that map has to outlive it. The tests therefore
// keep a table in a local before taking entries from it.
const ValueMap& mapAt(const ValueMap& map, const std::string& key) {
    return engine::valueForKey(map, key).asValueMap();
}

// Goes by the stored type, not by what could be converted: the string "5" and a boolean are both
// refused.
bool isNumber(const Value& v) {
    return v.getType() == Value::Type::Int || v.getType() == Value::Type::Float ||
           v.getType() == Value::Type::Double;
}

// An empty map is reported in its own right, which tells a missing entry from one that lacks a
// single key. The checks do not stop the test, so one run lists all the gaps.
void expectNumbers(const ValueMap& map, const std::vector<std::string>& keys, const std::string& where) {
    EXPECT_FALSE(map.empty()) << where;
    for (const auto& key : keys)
        EXPECT_TRUE(isNumber(engine::valueForKey(map, key))) << where << " " << key;
}

// Both ends are included: 1 to 5 gives "1", "2", "3", "4", "5". If from is greater than to, the
// list is empty.
std::vector<std::string> numbered(int from, int to) {
    std::vector<std::string> keys;
    for (int i = from; i <= to; ++i)
        keys.push_back(std::to_string(i));
    return keys;
}

TEST_F(AssetsTest, ParameterTableHoldsEveryKeyItsReadersUse) {
    // Stops here if the table cannot be found, since every check below would then fail for the
    // same reason.
    ASSERT_FALSE(engine::FileUtils::getInstance()->fullPathFor("parameters.plist").empty());
    auto* params = ParamManager::getInstance();
    // The lambda returns a copy, because a plain auto return type drops the reference. The locals
    // below are independent of the manager's own table.
    auto top = [&](const char* key) { return params->getValueForKey(key).asValueMap(); };
    // Start-up lines are thrown away so that the check at the end of the test sees only what the
    // lookups below have logged.
    clearLog();

    // Catalogue items: an entry with both prices and an unlock rank for every item that reads one.
    const std::vector<std::pair<const char*, std::vector<std::string>>> catalogues = {
        {"Avatars",
         {"AvatarRous", "AvatarVincent", "AvatarArnold", "AvatarJacqueline", "AvatarAmber", "AvatarSambinho",
          "AvatarHan", "AvatarDrakhelis", "AvatarSammy", "AvatarKing", "AvatarWukong", "AvatarLeader",
          "AvatarLifeguard", "AvatarPresident", "AvatarZombie"}},
        {"Vehicles",
         {"VehicleShark", "VehiclePirate", "VehicleSurf", "VehicleHippo", "VehiclePolice", "VehicleSubmarine",
          "VehicleYacht", "VehicleCarriage", "VehicleBike", "VehicleDragon", "VehicleCar", "VehicleCloud"}},
        {"Gadgets",
         {"GadgetAccelerator", "GadgetMagnet", "GadgetPlane", "GadgetCrusher", "GadgetSniper",
          "GadgetDontShoot", "GadgetFirstWeaponFree", "GadgetMorePower1", "GadgetMorePower2",
          "GadgetMorePower3", "GadgetMoreSpeed1", "GadgetMoreSpeed2", "GadgetMoreSpeed3", "GadgetMoreAmmo1",
          "GadgetMoreAmmo2", "GadgetMoreAmmo3"}},
    };
    for (const auto& [name, items] : catalogues) {
        const ValueMap catalogue = top(name);
        // The size catches an item in the table that the list above does not name; the loop
        // catches a named item that the table lacks. An item added to the game must go into both.
        EXPECT_EQ(catalogue.size(), items.size()) << name;
        for (const auto& item : items) {
            const ValueMap& entry = mapAt(catalogue, item);
            expectNumbers(mapAt(entry, "locked"), {"coins", "gems"}, item + " locked");
            expectNumbers(mapAt(entry, "unlocked"), {"coins", "gems"}, item + " unlocked");
            const int rank = engine::valueForKey(entry, "level").asInt();
            // The upper limit of 41 is also the last rank in the reward table checked further
            // down.
            EXPECT_TRUE(rank >= 0 && rank <= 41) << item;
        }
    }

    const ValueMap upgrades = top("WeaponUpgrade");
    for (const auto& level : numbered(1, 5))
        expectNumbers(mapAt(upgrades, level), {"coins", "gems"}, "upgrade " + level);

    const ValueMap stages = top("Stages");
    EXPECT_EQ(stages.size(), 10u);
    // Ten entries in all and a filled entry for each of "1" to "10" leave no room for a stray key.
    for (const auto& stage : numbered(1, 10)) {
        const ValueMap& s = mapAt(stages, stage);
        expectNumbers(s, {"minDifficulty", "maxDifficulty", "length"}, "stage " + stage);
        EXPECT_GT(engine::valueForKey(s, "length").asFloat(), 0.0f) << "a stage of length 0 never ends";
        // Equal limits are allowed: a stage from 3 to 3 has a fixed difficulty.
        EXPECT_LE(engine::valueForKey(s, "minDifficulty").asFloat(),
                  engine::valueForKey(s, "maxDifficulty").asFloat());
    }

    const ValueMap box = top("Box");
    for (const char* entry : {"weapon", "bonus", "gem", "poker", "heal"}) {
        const ValueMap& b = mapAt(box, entry);
        expectNumbers(b, {"min", "max"}, entry);
        // Stricter than for the stages: the upper limit must be above the lower one, so 3 and 3
        // would fail.
        EXPECT_GT(engine::valueForKey(b, "max").asInt(), engine::valueForKey(b, "min").asInt()) << entry;
    }

    expectNumbers(top("TutorialReward"), {"coins", "gems"}, "TutorialReward");
    const ValueMap powerUps = top("PowerUps");
    for (const char* entry : {"weapon1", "weapon2", "weapon3", "weapon4", "boost"})
        expectNumbers(mapAt(powerUps, entry), {"coins", "gems"}, entry);
    const ValueMap reborn = top("Reborn");
    for (const auto& n : numbered(1, 5))
        expectNumbers(mapAt(reborn, n), {"coins", "gems"}, "reborn " + n);
    const ValueMap ranks = top("MilitarRangeReward");
    for (const auto& n : numbered(1, 41))
        expectNumbers(mapAt(ranks, n), {"coins", "gems"}, "rank " + n);
    // This reward is paid in coins and special coins, so the key differs from the gems of its
    // neighbours.
    expectNumbers(top("MissionReward"), {"coins", "specialCoins"}, "MissionReward");
    const ValueMap bonus = top("Bonus");
    for (const auto& n : numbered(1, 5))
        expectNumbers(mapAt(bonus, n), {"coins", "gems"}, "bonus " + n);
    expectNumbers(top("GameCenterReward"), {"coins", "gems"}, "GameCenterReward");

    const ValueMap poker = top("Poker");
    for (const char* hand : {"two pair", "three of a kind", "straight", "flush", "full house",
                             "four of a kind", "straight flush", "royal flush"}) {
        const ValueMap& prize = mapAt(poker, hand);
        expectNumbers(prize, {"coins", "gems"}, hand);
        // Must be a real boolean in the file; a number 1 in its place fails.
        EXPECT_EQ(engine::valueForKey(prize, "reborn").getType(), Value::Type::Bool) << hand;
    }
    // These two entries stand beside the hands in the same table but hold only amounts, so no
    // "reborn" flag is asked of them.
    expectNumbers(mapAt(poker, "play"), {"coins", "gems"}, "poker play");
    expectNumbers(mapAt(poker, "cash in"), {"coins", "gems"}, "poker cash in");

    // Any line logged since the log was cleared fails the test, even if all the values above were
    // right.
    EXPECT_TRUE(logLines().empty());
}

// English is the reference. Its own texts are checked first, then each other language is compared
// with it for the number of texts, the keys and the placeholders.
TEST_F(AssetsTest, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
    auto* files = engine::FileUtils::getInstance();
    const StringsFile::Table english = StringsFile::parse(files->readText("Localized_en.strings"));
    // An empty table would leave the loops over the English texts with nothing to check.
    ASSERT_FALSE(english.empty());
    for (const auto& [key, text] : english) {
        EXPECT_FALSE(text.empty()) << key;
        std::vector<TextFormat::Arg::Kind> kinds;
        EXPECT_TRUE(TextFormat::signature(text.c_str(), kinds)) << key;
    }
    for (const char* name : {"Localized_fr.strings", "Localized_it.strings", "Localized_de.strings",
                             "Localized_es.strings", "Localized_pt-br.strings"}) {
        const StringsFile::Table table = StringsFile::parse(files->readText(name));
        // Finds surplus keys, which the loop below cannot see because it walks the English ones.
        // If English had 3 keys and a translation those 3 and one more, only this line would fail.
        EXPECT_EQ(table.size(), english.size()) << name;
        for (const auto& [key, text] : english) {
            const auto it = table.find(key);
            if (it == table.end()) {
                ADD_FAILURE() << name << " lacks " << key;
                // There is no entry to read, so the comparison is skipped and the remaining keys
                // still get their turn.
                continue;
            }
            std::vector<TextFormat::Arg::Kind> expected, actual;
            // The result is not tested again, as the first loop has already done so for each
            // English text.
            TextFormat::signature(text.c_str(), expected);
            EXPECT_TRUE(TextFormat::signature(it->second.c_str(), actual)) << name << " " << key;
            // Equal only if both lists hold the same kinds, as many of them and in the same order;
            // a text that drops a number or takes a string in its place fails.
            EXPECT_EQ(actual, expected) << name << " " << key;
        }
    }
}

} // namespace
