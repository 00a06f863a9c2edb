/*
 * Checks the score multiplier that owned vehicles add up to, the lookup of vehicles by type, and
 * equipping one for player one. The sum is kept between calls, so ownership is changed through
 * setters, an import and a restart, and the sum is asked for after each. The boat is the base: it
 * is owned from the start, cannot be given up and supplies the first 100 %.
 */
#include "CatalogueFixture.h"

#include "catalogue/ItemConfig.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"

namespace {

// Bonuses are added to the boat's 100: the yacht brings 50, shark and carriage 10 together, and
// all thirteen vehicles reach 300.
TEST_F(CatalogueTest, ScoreMultiplierAddsTheOwnedVehicles) {
    const struct {
        const char* label;
        std::vector<VehicleType> bought;
        int percentage;
    } cases[] = {
        {"boat alone", {}, 100},
        {"boat and yacht", {VehicleType::Yacht}, 150},
        {"boat, shark and carriage", {VehicleType::Shark, VehicleType::Carriage}, 110},
        {"every vehicle",
         {VehicleType::Shark, VehicleType::Pirate, VehicleType::Surf, VehicleType::Hippo, VehicleType::Police,
          VehicleType::Submarine, VehicleType::Yacht, VehicleType::Carriage, VehicleType::Bike,
          VehicleType::Dragon, VehicleType::Car, VehicleType::Cloud},
         300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Ownership carries over from one case to the next, so earlier purchases are taken back
        // first.
        for (VehicleConfig* vehicle : VehicleConfig::getVehicles())
            if (vehicle->type != VehicleType::Boat) vehicle->setIsPurchased(false);
        for (VehicleType type : c.bought)
            VehicleConfig::getVehicle(type)->setIsPurchased(true);
        EXPECT_EQ(VehicleConfig::getMultiplierSumPercentage(), c.percentage);
        EXPECT_NEAR(VehicleConfig::getMultiplierSum(), c.percentage / 100.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(VehicleConfig::getVehicle(VehicleType::Boat)->multiplier, 1.0f);
    // Giving the boat up is refused: the multiplier never drops under 100 %.
    for (VehicleConfig* vehicle : VehicleConfig::getVehicles())
        vehicle->setIsPurchased(false);
    EXPECT_TRUE(VehicleConfig::getVehicle(VehicleType::Boat)->isPurchased());
    EXPECT_FALSE(isStored("VehicleBoatPurchased"));
    EXPECT_EQ(VehicleConfig::getMultiplierSumPercentage(), 100);
}

// The sum is kept between purchases; whatever else changes an owned flag makes it read again.
TEST_F(CatalogueTest, TheMultiplierFollowsAnImportAndARestart) {
    // This first call also makes the sum be worked out and kept; without it a stale sum would go
    // unnoticed below.
    ASSERT_EQ(VehicleConfig::getMultiplierSumPercentage(), 100);
    ItemConfig::loadOldData({{"VehicleYachtPurchased", engine::Value(true)}});
    EXPECT_EQ(VehicleConfig::getMultiplierSumPercentage(), 150) << "an older save's purchase";
    // The imported yacht survives the restart too, so the sum becomes 100 + 50 + 30 = 180.
    // Multiplying 1.5 by 1.3 would give 195.
    SDCloudUserDefaults::setBoolForKey(true, "VehiclePiratePurchased");
    restart();
    EXPECT_EQ(VehicleConfig::getMultiplierSumPercentage(), 180) << "read again from the store";
    EXPECT_NEAR(VehicleConfig::getMultiplierSum(), 1.8f, 1e-5f);
}

TEST_F(CatalogueTest, VehiclesAreFoundByTypeAndNamedAfterIt) {
    const auto vehicles = VehicleConfig::getVehicles();
    ASSERT_EQ(vehicles.size(), 13u);
    for (int t = 0; t < VehicleConfig::kNumVehicles; ++t) {
        const VehicleConfig* vehicle = VehicleConfig::getVehicle(static_cast<VehicleType>(t));
        ASSERT_NE(vehicle, nullptr) << t;
        EXPECT_EQ(static_cast<int>(vehicle->type), t);
        EXPECT_TRUE(vehicle->isVehicle());
        EXPECT_EQ(vehicle->isPurchased(), t == 0);
        // The key without its "Vehicle" prefix names the picture: "VehicleBoat" gives
        // "vehiclePreviewBoat.png".
        EXPECT_EQ(vehicle->image,
                  "vehiclePreview" + vehicle->key.substr(std::string("Vehicle").size()) + ".png");
        EXPECT_EQ(vehicle->name.find("VEHICLE_"), std::string::npos) << vehicle->key;
    }
    // Types run from 0 to 12, so 13 is the first number without a vehicle.
    EXPECT_EQ(VehicleConfig::getVehicle(static_cast<VehicleType>(13)), nullptr);
}

TEST_F(CatalogueTest, EquippingAVehicleSetsPlayerOnesAndSaves) {
    GameManager* profile = GameManager::getInstance();
    VehicleConfig* boat = VehicleConfig::getVehicle(VehicleType::Boat);
    VehicleConfig* dragon = VehicleConfig::getVehicle(VehicleType::Dragon);
    ASSERT_TRUE(boat->isEquipped());

    // Acts as a probe: the three calls below must not save, so the stored money stays 0 and does
    // not become 55.
    profile->_money = 55;
    boat->setIsEquipped(false);
    boat->setIsEquipped(true);
    dragon->setIsEquipped(false);
    EXPECT_EQ(profile->_vehicle, 0);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), 0);

    dragon->setIsEquipped(true);
    EXPECT_TRUE(dragon->isEquipped());
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerVehicle"),
              static_cast<int>(VehicleType::Dragon));
    EXPECT_EQ(profile->_vehiclePlayer2, 0); // player 2's is the two-player setup's business
    // Taking off the equipped vehicle is ignored, so player one is not left without one; equipping
    // another is the way to change it.
    dragon->setIsEquipped(false);
    EXPECT_TRUE(dragon->isEquipped());
}

} // namespace
