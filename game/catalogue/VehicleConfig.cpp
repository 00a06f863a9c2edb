/*
 * Builds the vehicles from a fixed table, the parameter table and the store, and answers how much
 * the owned ones multiply the score. The sum is cached in one file-wide record that is computed on
 * demand and dropped by every operation here that can change an owned flag: building, destroying,
 * refreshing and buying. Which vehicle is ridden is not kept on the items but in the profile, as
 * the type's number.
 */
#include "catalogue/VehicleConfig.h"

#include <cmath>
#include <memory>

#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "rewards/Achievement.h"

namespace {

// The constructor indexes the table by the type's number, so rows must stay in the order of the
// VehicleType values.
struct VehicleRow {
    VehicleType type;
    const char* name;     // in the key and the preview
    const char* textName; // in "VEHICLE_%s_NAME" and "VEHICLE_%s_DESCRIPTION"
    float multiplier;
};

// With every vehicle owned the shares add up to 3.
const VehicleRow kVehicles[VehicleConfig::kNumVehicles] = {
    {VehicleType::Boat, "Boat", "BOAT", 1.0f},
    {VehicleType::Shark, "Shark", "SHARK", 0.05f},
    {VehicleType::Pirate, "Pirate", "PIRATE", 0.3f},
    {VehicleType::Surf, "Surf", "SURF", 0.15f},
    {VehicleType::Hippo, "Hippo", "HIPPO", 0.2f},
    {VehicleType::Police, "Police", "POLICE", 0.1f},
    {VehicleType::Submarine, "Submarine", "SUBMARINE", 0.25f},
    {VehicleType::Yacht, "Yacht", "YACHT", 0.5f},
    {VehicleType::Carriage, "Carriage", "CARRIAGE", 0.05f},
    {VehicleType::Bike, "Bike", "BIKE", 0.1f},
    {VehicleType::Dragon, "Dragon", "DRAGON", 0.1f},
    {VehicleType::Car, "Car", "CAR", 0.1f},
    {VehicleType::Cloud, "Cloud", "CLOUD", 0.1f},
};

} // namespace

VehicleConfig::VehicleConfig(VehicleType vehicleType) : ItemConfig(ItemKind::Vehicle), type(vehicleType) {
    const VehicleRow& row = kVehicles[static_cast<int>(vehicleType)];
    key = std::string("Vehicle") + row.name;
    name = localized(std::string("VEHICLE_") + row.textName + "_NAME");
    description = localized(std::string("VEHICLE_") + row.textName + "_DESCRIPTION");
    image = std::string("vehiclePreview") + row.name + ".png";
    multiplier = row.multiplier;

    if (vehicleType == VehicleType::Boat) {
        // Everyone's first mount: owned, free, never new; nothing stored is read.
        purchased = true;
        // Rank 1, together with the first row of the table, puts the boat at the head of the list:
        // equal ranks keep table order and rank 0 goes last.
        lockedPrice = unlockedPrice = ItemPrice();
        unlockRank = 1;
        markedNew = false;
        return;
    }
    purchased = SDCloudUserDefaults::getBoolForKey(getKeyPurchase());
    readItemEntry("Vehicles");
    markedNew = SDCloudUserDefaults::getBoolForKey(getKeyIsNew());
}

std::vector<VehicleConfig*> VehicleConfig::getVehicles() {
    return catalogue().items();
}

namespace {

// The owned vehicles' multiplier, kept from the purchase flags: the currency header shows it
// every frame. Forgotten whenever a flag may have changed.
struct MultiplierSum {
    bool known = false;
    float sum = 0.0f;
    int percentage = 0;
} gMultiplier;

// Only the mark is cleared; the old figures stay until getMultiplierSum() replaces them, so they
// must not be read directly.
void forgetMultiplierSum() {
    gMultiplier.known = false;
}

} // namespace

void VehicleConfig::build(ItemCatalogue<VehicleConfig>& vehicles) {
    forgetMultiplierSum();
    std::vector<VehicleConfig*> byType;
    for (const VehicleRow& row : kVehicles)
        byType.push_back(vehicles.own(std::unique_ptr<VehicleConfig>(new VehicleConfig(row.type))));
    // The items are owned in table order, while the shown list is sorted by rank.
    vehicles.setList(inCatalogueOrder(byType));
}

VehicleConfig* VehicleConfig::getVehicle(VehicleType type) {
    return catalogue().item(type);
}

ItemCatalogue<VehicleConfig>& VehicleConfig::catalogue() {
    static ItemCatalogue<VehicleConfig> instance(&VehicleConfig::build);
    return instance;
}

void VehicleConfig::destroyVehicles() {
    catalogue().destroy();
    forgetMultiplierSum();
}

// Before the first build there is nothing to refresh, and a later build reads the flags from the
// store itself.
void VehicleConfig::refreshPurchasesFromStore() {
    catalogue().refreshPurchasesFromStore();
    forgetMultiplierSum();
}

// Boat, pirate and yacht together give 1 + 0.3 + 0.5 = 1.8, or 180 percent.
float VehicleConfig::getMultiplierSum() {
    if (!gMultiplier.known) {
        float sum = 0.0f;
        for (const VehicleConfig* vehicle : catalogue().items())
            if (vehicle->isPurchased()) sum += vehicle->multiplier;
        gMultiplier.sum = sum;
        // Rounded, not cut: a float sum may land just under a whole percent, and truncating would
        // then show one too few.
        gMultiplier.percentage = static_cast<int>(std::lround(sum * 100.0f));
        // Set last, because items() in the loop above may build the catalogue, which clears this
        // mark.
        gMultiplier.known = true;
    }
    return gMultiplier.sum;
}

int VehicleConfig::getMultiplierSumPercentage() {
    // Called for its side effect: it brings the cached percentage up to date before it is read.
    getMultiplierSum();
    return gMultiplier.percentage;
}

void VehicleConfig::setIsPurchased(bool flag) {
    if (!flag && type == VehicleType::Boat) return; // the multiplier never drops below 1
    if (!changeStoredFlag(purchased, flag, getKeyPurchase())) return;
    // Dropped before the achievement runs, so a sum asked for from there on counts the new flag.
    forgetMultiplierSum();
    Achievement::didPurchaseVehicle();
}

bool VehicleConfig::isEquipped() const {
    return GameManager::getInstance()->_vehicle == static_cast<int>(type);
}

void VehicleConfig::setIsEquipped(bool equipped) {
    // There is no state without a vehicle; one is left only by equipping another.
    if (!equipped) return;
    GameManager* profile = GameManager::getInstance();
    // Spares a profile save when nothing would change.
    if (profile->_vehicle == static_cast<int>(type)) return;
    profile->_vehicle = static_cast<int>(type);
    profile->save();
}
