#pragma once
// The sixteen riders. Avatar 0 (Mambo) is owned from the start; the others are bought, with
// their prices and unlock ranks from the parameter table's "Avatars". The avatar that player 1
// wears is the profile's; equipping writes it there and saves the profile. Game thread only.
#include <array>
#include <string>
#include <vector>

#include "catalogue/ItemCatalogue.h"
#include "catalogue/ItemConfig.h"
#include "kinds/AvatarType.h"
#include "kinds/WeaponType.h"

class WeaponConfig;

class AvatarConfig : public ItemConfig {
public:
    static constexpr int kNumAvatars = 16;
    static constexpr const char* kMigrationLifeguardKey = "MigrationLifeguardIdent";

    // The sixteen avatars in catalogue order, built on the first call; a copy of the shared list.
    static std::vector<AvatarConfig*> getAvatars();
    static AvatarConfig* getAvatar(AvatarType type); // null outside 0..15

    bool isWeaponAvailable(WeaponType weapon) const;
    // One of the two voices, picked at random; nothing plays while effects are silenced.
    void playRandomSelectSound() const;

    bool isPurchased() const override { return purchased; }
    void setIsPurchased(bool purchased) override; // the first avatar cannot be given up
    bool isEquipped() const override;             // player 1 wears it
    // With true, puts it on player 1 and saves the profile, unless he wears it already. An
    // avatar is taken off only by equipping another, so false does nothing.
    void setIsEquipped(bool equipped) override;

    AvatarType type;
    std::array<WeaponConfig*, 4> weapons{}; // the weapons it may carry; the weapon list owns them
    bool purchased = false;
    std::vector<std::string> selectSounds; // two voice files, 01 first

private:
    explicit AvatarConfig(AvatarType type);
    // Owners of the Leader from before the Lifeguard was split off get the Lifeguard, once per
    // installation.
    void migrateLifeguard();

    static ItemCatalogue<AvatarConfig>& catalogue();
    static void build(ItemCatalogue<AvatarConfig>& catalogue);
    static void destroyAvatars();
    static void refreshPurchasesFromStore();
    friend class ItemConfig;
};
