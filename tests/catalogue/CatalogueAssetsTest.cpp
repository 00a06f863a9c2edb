/*
 * Checks the data the game ships with, seen through the avatar, vehicle, gadget and weapon
 * catalogues. A helper joins the four into one list, which the tests of the table, the texts and
 * the prices walk; weapons get a further loop because their prices and descriptions are kept per
 * level. The import test works differently: it writes an old save file, runs the splash scene over
 * it and looks at the catalogues after a restart.
 */
#include "CatalogueFixture.h"

#include <filesystem>
#include <string>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/ItemConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/app/SplashScene.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

namespace {

// The list holds the catalogues' own pointers, so it must be fetched again after
// ItemConfig::destroyCatalogues(), as the language test does in each round.
std::vector<ItemConfig*> everyItem() {
    std::vector<ItemConfig*> items;
    for (auto* a : AvatarConfig::getAvatars())
        items.push_back(a);
    for (auto* v : VehicleConfig::getVehicles())
        items.push_back(v);
    for (auto* g : GadgetConfig::getGadgets())
        items.push_back(g);
    for (auto* w : WeaponConfig::getWeapons())
        items.push_back(w);
    return items;
}

TEST_F(CatalogueTest, TheGameParameterTableHoldsEveryCatalogueEntry) {
    // Fetched before the log is counted, so that messages written while the catalogues load are
    // already there.
    const auto items = everyItem();
    EXPECT_EQ(items.size(), 16u + 13u + 16u + 12u);
    for (const char* fault : {"ItemConfig:", "ItemPrice:", "WeaponConfig:"})
        EXPECT_EQ(countLogLines(fault), 0) << fault;

    // The ranks in the table are on the ladder, and every upgrade costs something.
    for (const ItemConfig* item : items)
        EXPECT_LE(item->unlockRank, 41) << item->key;
    // The features are indexed by the level itself, not from zero. The loop starts at 2 because
    // level 1 is where a weapon begins and is not an upgrade.
    for (const WeaponConfig* w : WeaponConfig::getWeapons())
        for (int level = 2; level <= 5; ++level)
            EXPECT_FALSE(w->features[level].price.isFree()) << w->key << " " << level;
}

TEST_F(CatalogueTest, EveryLanguageNamesEveryItem) {
    for (auto language :
         {engine::LanguageType::English, engine::LanguageType::French, engine::LanguageType::Italian,
          engine::LanguageType::German, engine::LanguageType::Spanish, engine::LanguageType::Portuguese}) {
        SCOPED_TRACE(static_cast<int>(language));
        // The order matters: the language is set first, then the cached texts and the built items
        // are dropped, and only then does everyItem() build the items anew. With either left in
        // place, names from the previous language could be checked again.
        engine::Application::setCurrentLanguage(language);
        PurgeLocalizedStringCached();
        ItemConfig::destroyCatalogues();
        for (const ItemConfig* item : everyItem()) {
            // A missing text shows its upper-case key instead.
            EXPECT_FALSE(item->name.empty()) << item->key;
            // A key such as "AVATAR_MAMBO_NAME" has no lower-case letter and fails here, while a
            // real text needs just one to pass.
            EXPECT_NE(item->name.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << item->key;
            // Weapons are left out because their descriptions belong to the levels, which the loop
            // further down searches for leftover keys.
            if (!item->isWeapon()) {
                EXPECT_NE(item->description.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
                    << item->key;
            }
        }
        for (const WeaponConfig* w : WeaponConfig::getWeapons())
            for (int level = 1; level <= 5; ++level)
                EXPECT_EQ(w->features[level].description.find("_UPGRADE_"), std::string::npos) << w->key;
    }
}

TEST_F(CatalogueTest, TheSplashImportsOldPurchasesAndWeaponLevels) {
    auto* files = engine::FileUtils::getInstance();
    const engine::ValueMap old = {{"AvatarKingPurchased", engine::Value(true)},
                                  {"VehicleCloudPurchased", engine::Value(true)},
                                  {"WeaponLaserLevel", engine::Value(3)},
                                  {"WeaponLaserConsumable", engine::Value(2)}};
    const std::string path = SplashScene::getOldSaveDataPath();
    // The folder of the old save may not exist yet, and writing the file does not get a chance
    // without it. Creating a folder that is already there is no error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(files->writeValueMap(old, path));

    // The import has to be finished when this call returns, since the marker is checked right
    // after it.
    engine::Director::getInstance()->runWithScene(SplashScene::create());
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("OldDataLoaded"));

    // The imported values are in the store; the restart makes the catalogues take them up,
    // including the laser's level 3 and its 2 consumables.
    restart();
    EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::King)->isPurchased());
    EXPECT_TRUE(VehicleConfig::getVehicle(VehicleType::Cloud)->isPurchased());
    EXPECT_EQ(WeaponConfig::getWeapon(WeaponType::Laser)->level, 3);
    EXPECT_EQ(WeaponConfig::getWeapon(WeaponType::Laser)->getNumConsumables(), 2);
}

// A shop card shows one currency per price (the coins when a price has both), so no shipped
// price may ask for both: locked, unlocked and every weapon upgrade.
TEST_F(CatalogueTest, NoShippedPriceAsksForCoinsAndSpecialCoinsTogether) {
    // True when at least one amount is zero, so a free price passes too: 100 coins with 0 gems is
    // fine, 100 coins with 5 gems is not.
    auto single = [](const ItemPrice& price) { return price.coins == 0 || price.gems == 0; };
    for (const ItemConfig* item : everyItem()) {
        EXPECT_TRUE(single(item->lockedPrice)) << item->key << " locked";
        EXPECT_TRUE(single(item->unlockedPrice)) << item->key << " unlocked";
    }
    for (const WeaponConfig* weapon : WeaponConfig::getWeapons())
        for (int level = 1; level <= WeaponConfig::kMaxLevel; ++level)
            EXPECT_TRUE(single(weapon->features[level].price)) << weapon->key << " level " << level;
}

} // namespace
