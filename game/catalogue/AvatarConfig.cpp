/*
 * Builds the riders from one fixed table and keeps their ownership in the stored defaults, while
 * the worn avatar is a single number in the GameManager profile. The first use of catalogue()
 * creates the shared catalogue, which gets build as the function that fills it; build constructs
 * one AvatarConfig per row. Each constructor derives its texts and file names from the row, looks
 * up its weapons and then reads the stored purchase and "new" marks. Later changes go through
 * setIsPurchased, which may notify Achievement, and setIsEquipped, which saves the profile.
 */
#include "catalogue/AvatarConfig.h"

#include <memory>

#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "rewards/Achievement.h"

namespace {

// The constructor uses the avatar's enum value as an index into kAvatars, so the rows must stand
// in the enum's order, starting at 0. A row out of place would give an avatar another one's names
// and weapons.
struct AvatarRow {
    AvatarType type;
    const char* name;      // in the key, the preview and the voices
    const char* textName;  // in "AVATAR_%s_NAME" and "AVATAR_%s_DESCRIPTION"
    // Kept apart from name because the two can differ: Rous has the preview
    // "avatarPreviewRous.png" but the voices "selectRose01.ogg" and "selectRose02.ogg".
    const char* voiceName; // "select%s01.ogg", "select%s02.ogg"
    WeaponType weapons[4];
};

using W = WeaponType;
// Every avatar carries the heavy machine gun first; none lists the pistol, which nobody locks.
// clang-format off
const AvatarRow kAvatars[AvatarConfig::kNumAvatars] = {
    {AvatarType::Mambo, "Mambo", "MAMBO", "Mambo", {W::HeavyMachineGun, W::RocketLauncher, W::SpreadGun, W::FlameShot}},
    {AvatarType::Rous, "Rous", "ROUS", "Rose", {W::HeavyMachineGun, W::RocketLauncher, W::FlameShot, W::HommingMissile}},
    {AvatarType::Vincent, "Vincent", "VINCENT", "Vincent", {W::HeavyMachineGun, W::RocketLauncher, W::SpreadGun, W::Laser}},
    {AvatarType::Arnold, "Arnold", "ARNOLD", "Arnold", {W::HeavyMachineGun, W::RocketLauncher, W::HommingMissile, W::Cluster}},
    {AvatarType::Jacqueline, "Jacqueline", "JACQUELINE", "Jacqueline", {W::HeavyMachineGun, W::Laser, W::HommingMissile, W::Plasma}},
    {AvatarType::Amber, "Amber", "AMBER", "Amber", {W::HeavyMachineGun, W::SpreadGun, W::Cluster, W::Cannon}},
    {AvatarType::Sambinho, "Sambinho", "SAMBINHO", "Sambinho", {W::HeavyMachineGun, W::SpreadGun, W::FlameShot, W::Football}},
    {AvatarType::Han, "Han", "HAN", "Han", {W::HeavyMachineGun, W::Plasma, W::Laser, W::RedLaser}},
    {AvatarType::Drakhelis, "Drakhelis", "DRAKHELIS", "Drakhelis", {W::HeavyMachineGun, W::FlameShot, W::Cluster, W::SpreadGun}},
    {AvatarType::Sammy, "Sammy", "SAMMY", "Sammy", {W::HeavyMachineGun, W::HommingMissile, W::Cannon, W::Laser}},
    {AvatarType::King, "King", "KING", "King", {W::HeavyMachineGun, W::Cluster, W::FlameShot, W::Plasma}},
    {AvatarType::Wukong, "Wukong", "WUKONG", "Wukong", {W::HeavyMachineGun, W::SpreadGun, W::HommingMissile, W::Cannon}},
    {AvatarType::Leader, "Leader", "LEADER", "Leader", {W::HeavyMachineGun, W::SpreadGun, W::FlameShot, W::RedLaser}},
    {AvatarType::Lifeguard, "Lifeguard", "LIFEGUARD", "Lifeguard", {W::HeavyMachineGun, W::SpreadGun, W::FlameShot, W::Cannon}},
    {AvatarType::President, "President", "PRESIDENT", "President", {W::HeavyMachineGun, W::RocketLauncher, W::FlameShot, W::Cluster}},
    {AvatarType::Zombie, "Zombie", "ZOMBIE", "Zombie", {W::HeavyMachineGun, W::FlameShot, W::Laser, W::RedLaser}},
};
// clang-format on

} // namespace

AvatarConfig::AvatarConfig(AvatarType avatarType) : ItemConfig(ItemKind::Avatar), type(avatarType) {
    // The index is not checked, so the type must be one of the table's; build passes the types of
    // the rows themselves.
    const AvatarRow& row = kAvatars[static_cast<int>(avatarType)];
    key = std::string("Avatar") + row.name;
    name = localized(std::string("AVATAR_") + row.textName + "_NAME");
    description = localized(std::string("AVATAR_") + row.textName + "_DESCRIPTION");
    image = std::string("avatarPreview") + row.name + ".png";
    for (int i = 0; i < 4; ++i)
        weapons[i] = WeaponConfig::getWeapon(row.weapons[i]);
    selectSounds = {std::string("select") + row.voiceName + "01.ogg",
                    std::string("select") + row.voiceName + "02.ogg"};

    if (avatarType == AvatarType::Mambo) {
        // Everyone's first rider: owned, free, never new; nothing stored is read.
        purchased = true;
        lockedPrice = unlockedPrice = ItemPrice();
        unlockRank = 1;
        markedNew = false;
        return;
    }
    // This has to come before the purchase flag is read: a Lifeguard granted by the migration
    // would otherwise still count as not purchased in this object.
    if (avatarType == AvatarType::Lifeguard) migrateLifeguard();
    purchased = SDCloudUserDefaults::getBoolForKey(getKeyPurchase());
    readItemEntry("Avatars");
    markedNew = SDCloudUserDefaults::getBoolForKey(getKeyIsNew());
}

void AvatarConfig::migrateLifeguard() {
    if (SDCloudUserDefaults::getBoolForKey(kMigrationLifeguardKey)) return;
    SDCloudUserDefaults::Batch batch; // the flag and its done mark land together
    if (SDCloudUserDefaults::getBoolForKey("AvatarLeaderPurchased"))
        SDCloudUserDefaults::setBoolForKey(true, getKeyPurchase()); // the Leader keeps his own
    // The mark is set whether or not the Leader was owned. Buying the Leader afterwards therefore
    // does not bring the Lifeguard along.
    SDCloudUserDefaults::setBoolForKey(true, kMigrationLifeguardKey);
    SDCloudUserDefaults::synchronize();
}

std::vector<AvatarConfig*> AvatarConfig::getAvatars() {
    return catalogue().items();
}

// The catalogue takes ownership through own, while byType and the final list hold plain pointers
// to the same objects. The constructor is private, so std::make_unique could not call it; hence
// the explicit new.
void AvatarConfig::build(ItemCatalogue<AvatarConfig>& avatars) {
    std::vector<AvatarConfig*> byType;
    for (const AvatarRow& row : kAvatars)
        byType.push_back(avatars.own(std::unique_ptr<AvatarConfig>(new AvatarConfig(row.type))));
    avatars.setList(inCatalogueOrder(byType));
}

AvatarConfig* AvatarConfig::getAvatar(AvatarType type) {
    return catalogue().item(type);
}

// A function-local static is created at the first call, so other static objects can use it without
// depending on the order of initialisation between source files.
ItemCatalogue<AvatarConfig>& AvatarConfig::catalogue() {
    static ItemCatalogue<AvatarConfig> instance(&AvatarConfig::build);
    return instance;
}

void AvatarConfig::destroyAvatars() {
    catalogue().destroy();
}

void AvatarConfig::refreshPurchasesFromStore() {
    catalogue().refreshPurchasesFromStore();
}

// Null entries are skipped. The pistol is in no avatar's row, so asking for it gives false
// although it is not locked; callers have to allow for that themselves.
bool AvatarConfig::isWeaponAvailable(WeaponType weapon) const {
    for (const WeaponConfig* carried : weapons)
        if (carried && carried->type == weapon) return true;
    return false;
}

void AvatarConfig::playRandomSelectSound() const {
    SoundManager::playRandomEffect(selectSounds, false, 1.0f, nullptr);
}

void AvatarConfig::setIsPurchased(bool flag) {
    // Only taking away is refused. The constructor sets Mambo as purchased without reading the
    // store, so a stored false would have no effect on the next construction anyway.
    if (!flag && type == AvatarType::Mambo) return; // everyone keeps the first rider
    if (changeStoredFlag(purchased, flag, getKeyPurchase())) Achievement::didPurchaseCharacter();
}

// The state is not kept in this object: the profile holds one avatar number, so two avatars cannot
// be equipped at once.
bool AvatarConfig::isEquipped() const {
    return GameManager::getInstance()->_avatar == static_cast<int>(type);
}

void AvatarConfig::setIsEquipped(bool equipped) {
    if (!equipped) return;
    GameManager* profile = GameManager::getInstance();
    if (profile->_avatar == static_cast<int>(type)) return;
    // Overwriting the one number also takes off the avatar worn before.
    profile->_avatar = static_cast<int>(type);
    profile->save();
}
