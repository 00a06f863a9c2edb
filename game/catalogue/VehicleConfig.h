#pragma once
// The thirteen mounts. The boat is owned from the start; the others are bought, with their
// prices and unlock ranks from the parameter table's "Vehicles". Every owned vehicle adds its
// share to the score multiplier. The vehicle that player 1 rides is the profile's. Game thread
// only.
#include <vector>

#include "catalogue/ItemCatalogue.h"
#include "catalogue/ItemConfig.h"
#include "kinds/VehicleType.h"

class VehicleConfig : public ItemConfig {
public:
    static constexpr int kNumVehicles = 13;

    // The thirteen vehicles in catalogue order, built on the first call; a copy of the shared list.
    static std::vector<VehicleConfig*> getVehicles();
    static VehicleConfig* getVehicle(VehicleType type); // null outside 0..12

    // The multipliers of the owned vehicles added up in list order: 1 with the boat alone, 3 with
    // all. The run state copies it when it is built. Kept between purchases: cheap every frame.
    static float getMultiplierSum();
    // The sum in whole percent, halves away from zero: 100 and up. Shown as "%d%%".
    static int getMultiplierSumPercentage();

    bool isPurchased() const override { return purchased; }
    void setIsPurchased(bool purchased) override; // the boat cannot be given up
    bool isEquipped() const override;             // player 1 rides it
    // With true, puts player 1 on it and saves the profile, unless he rides it already; false
    // does nothing.
    void setIsEquipped(bool equipped) override;

    VehicleType type;
    float multiplier = 0.0f; // share of the score multiplier while owned
    bool purchased = false;  // changed through setIsPurchased, which keeps the multiplier sum

private:
    explicit VehicleConfig(VehicleType type);

    static ItemCatalogue<VehicleConfig>& catalogue();
    static void build(ItemCatalogue<VehicleConfig>& catalogue);
    static void destroyVehicles();
    static void refreshPurchasesFromStore();
    friend class ItemConfig;
};
