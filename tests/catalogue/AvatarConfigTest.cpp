/*
 * Checks the avatar catalogue: ownership on a fresh profile, lookup by type, weapons carried, a
 * one-time grant, equipping and voice sounds. Entries come from the static AvatarConfig lookups
 * and are changed through their setters, and the outcome is read from the entry itself, from the
 * GameManager singleton or from the SDCloudUserDefaults store. Where persistence matters,
 * restart() stands between the change and the check, so the expectation concerns what was stored.
 */
#include "CatalogueFixture.h"

#include <set>

#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"

namespace {

TEST_F(CatalogueTest, FreshInstallationOwnsOnlyTheFirstAvatar) {
    const auto avatars = AvatarConfig::getAvatars();
    ASSERT_EQ(avatars.size(), 16u);
    for (const AvatarConfig* avatar : avatars) {
        SCOPED_TRACE(avatar->key);
        // The comparison is itself the expected value: true for Mambo and false for the other
        // fifteen, so one line covers both sides.
        EXPECT_EQ(avatar->isPurchased(), avatar->type == AvatarType::Mambo);
        EXPECT_FALSE(avatar->isNew());
        EXPECT_TRUE(avatar->isAvatar());
        EXPECT_FALSE(avatar->isVehicle() || avatar->isWeapon() || avatar->isGadget());
    }
    const AvatarConfig* mambo = AvatarConfig::getAvatar(AvatarType::Mambo);
    EXPECT_FALSE(mambo->isLocked());
    EXPECT_TRUE(mambo->getPrice().isFree());
    // Nor can the first rider be given up.
    AvatarConfig::getAvatar(AvatarType::Mambo)->setIsPurchased(false);
    EXPECT_TRUE(mambo->isPurchased());
    // Ownership of the first avatar does not rest on a stored flag, and the refused call must not
    // leave one behind.
    EXPECT_FALSE(isStored("AvatarMamboPurchased"));

    // Equipped only when the profile says so.
    GameManager::getInstance()->_avatar = static_cast<int>(AvatarType::Han);
    // The pointer was fetched before _avatar changed, so isEquipped() has to consult the profile
    // at the time of the call and not a state copied when the entry was built.
    EXPECT_FALSE(mambo->isEquipped());
    EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::Han)->isEquipped());
}

TEST_F(CatalogueTest, AvatarsAreFoundByTypeAndNamedAfterIt) {
    // Type values run from 0 to 15 without gaps, which lets the index be cast to the enum. The 16
    // and -1 tried after the loop are the neighbours just outside that range, and they must give
    // null.
    for (int t = 0; t < AvatarConfig::kNumAvatars; ++t) {
        const AvatarConfig* avatar = AvatarConfig::getAvatar(static_cast<AvatarType>(t));
        // ASSERT rather than EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(avatar, nullptr) << t;
        EXPECT_EQ(static_cast<int>(avatar->type), t);
        // Cuts the six characters of "Avatar" off the key: "AvatarKing" leaves "King", from which
        // the image "avatarPreviewKing.png" and the sound "selectKing01.ogg" are expected.
        const std::string name = avatar->key.substr(std::string("Avatar").size());
        EXPECT_EQ(avatar->image, "avatarPreview" + name + ".png");
        // A search with rfind from position 0 can match only at the very start, so this is a
        // prefix test. It also confirms that the cut above removed the right characters.
        EXPECT_EQ(avatar->key.rfind("Avatar", 0), 0u);
        EXPECT_NE(avatar->name, "") << avatar->key;
        EXPECT_EQ(avatar->name.find("AVATAR_"), std::string::npos) << avatar->key; // a text, not its key
        EXPECT_EQ(avatar->description.find("AVATAR_"), std::string::npos) << avatar->key;
        ASSERT_EQ(avatar->selectSounds.size(), 2u);
        // The Rous sound files are spelled "Rose", while the key and the preview image keep
        // "Rous".
        const std::string voice = avatar->type == AvatarType::Rous ? "Rose" : name;
        EXPECT_EQ(avatar->selectSounds[0], "select" + voice + "01.ogg");
        EXPECT_EQ(avatar->selectSounds[1], "select" + voice + "02.ogg");
    }
    EXPECT_EQ(AvatarConfig::getAvatar(AvatarType::Mambo)->name, LocalizedString("AVATAR_MAMBO_NAME"));
    EXPECT_EQ(AvatarConfig::getAvatar(static_cast<AvatarType>(16)), nullptr);
    EXPECT_EQ(AvatarConfig::getAvatar(static_cast<AvatarType>(-1)), nullptr);
}

TEST_F(CatalogueTest, EveryAvatarCarriesFourWeaponsHeavyMachineGunFirstAndNoPistol) {
    for (const AvatarConfig* avatar : AvatarConfig::getAvatars()) {
        SCOPED_TRACE(avatar->key);
        // A set drops duplicates, so an avatar listing the same weapon twice would end up with
        // fewer than four types.
        std::set<int> types;
        for (const WeaponConfig* weapon : avatar->weapons) {
            ASSERT_NE(weapon, nullptr);
            types.insert(static_cast<int>(weapon->type));
        }
        EXPECT_EQ(types.size(), 4u);
        EXPECT_EQ(avatar->weapons[0]->type, WeaponType::HeavyMachineGun);
        EXPECT_TRUE(avatar->isWeaponAvailable(WeaponType::HeavyMachineGun));
        EXPECT_FALSE(avatar->isWeaponAvailable(WeaponType::Pistol));
    }
    const AvatarConfig* rous = AvatarConfig::getAvatar(AvatarType::Rous);
    EXPECT_TRUE(rous->isWeaponAvailable(WeaponType::HommingMissile));
    EXPECT_FALSE(rous->isWeaponAvailable(WeaponType::Laser));
    // The avatars' weapons are the weapon catalogue's own objects.
    EXPECT_EQ(rous->weapons[3], WeaponConfig::getWeapon(WeaponType::HommingMissile));
}

TEST_F(CatalogueTest, LeaderOwnersGetTheLifeguardOncePerInstallation) {
    const struct {
        const char* label;
        bool leaderOwned;
        bool migrated;
        bool lifeguardOwned;
    } cases[] = {
        {"leader owner, first start", true, false, true},
        {"no leader, first start", false, false, false},
        {"leader owner, already migrated", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The store carries over from one case to the next, so all three flags are cleared first.
        // The first case alone leaves all of them set, which would turn the second into an already
        // migrated Leader owner.
        for (const char* key :
             {"AvatarLeaderPurchased", "AvatarLifeguardPurchased", "MigrationLifeguardIdent"})
            SDCloudUserDefaults::removeObjectForKey(key);
        // Only true flags are written. A false one stays absent, as it would be on a new
        // installation.
        if (c.leaderOwned) SDCloudUserDefaults::setBoolForKey(true, "AvatarLeaderPurchased");
        if (c.migrated) SDCloudUserDefaults::setBoolForKey(true, "MigrationLifeguardIdent");
        // The flags must be in the store before this call, because the Lifeguard is expected to
        // have been granted by the time it returns.
        restart();

        EXPECT_EQ(AvatarConfig::getAvatar(AvatarType::Lifeguard)->isPurchased(), c.lifeguardOwned);
        EXPECT_EQ(SDCloudUserDefaults::getBoolForKey("AvatarLifeguardPurchased"), c.lifeguardOwned);
        EXPECT_EQ(AvatarConfig::getAvatar(AvatarType::Leader)->isPurchased(), c.leaderOwned);
        // The marker is expected in every case, including the one without a Leader. That is what
        // closes the grant for a Leader bought afterwards.
        EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("MigrationLifeguardIdent"));
    }

    // Once migrated, a Leader bought later does not bring the Lifeguard along.
    for (const char* key : {"AvatarLeaderPurchased", "AvatarLifeguardPurchased", "MigrationLifeguardIdent"})
        SDCloudUserDefaults::removeObjectForKey(key);
    // This start finds no Leader and sets the marker. The next one finds a Leader but also the
    // marker, so it grants nothing.
    restart();
    AvatarConfig::getAvatar(AvatarType::Leader)->setIsPurchased(true);
    restart();
    EXPECT_FALSE(AvatarConfig::getAvatar(AvatarType::Lifeguard)->isPurchased());
}

TEST_F(CatalogueTest, EquippingAnAvatarSavesTheProfileOnlyWhenItChanges) {
    GameManager* profile = GameManager::getInstance();
    AvatarConfig* mambo = AvatarConfig::getAvatar(AvatarType::Mambo);
    AvatarConfig* king = AvatarConfig::getAvatar(AvatarType::King);
    // The calls below depend on this starting point: equipping Mambo and unequipping King are both
    // requests that change nothing.
    ASSERT_TRUE(mambo->isEquipped());

    // An unsaved change in memory shows whether a save ran.
    profile->_money = 777;
    // Memory holds 777 while the store still gives 0, so a save triggered by this redundant call
    // would show up as 777.
    mambo->setIsEquipped(true);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), 0);
    king->setIsEquipped(false);
    EXPECT_EQ(profile->_avatar, static_cast<int>(AvatarType::Mambo));
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), 0);

    king->setIsEquipped(true);
    EXPECT_TRUE(king->isEquipped());
    EXPECT_FALSE(mambo->isEquipped());
    // The real change writes the profile, and the pending money goes into the store along with the
    // avatar.
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), 777);
    // Taking the worn avatar off is not a thing: another one has to be put on.
    king->setIsEquipped(false);
    EXPECT_TRUE(king->isEquipped());

    restart();
    EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::King)->isEquipped());
}

TEST_F(CatalogueTest, SelectSoundPlaysOneOfTheAvatarsTwoVoices) {
    const AvatarConfig* rous = AvatarConfig::getAvatar(AvatarType::Rous);
    // The choice is random, so either file name is accepted, but the spelling taken from the key
    // must not turn up.
    rous->playRandomSelectSound();
    EXPECT_TRUE(SoundManager::isKnownSound("selectRose01.ogg") ||
                SoundManager::isKnownSound("selectRose02.ogg"));
    EXPECT_FALSE(SoundManager::isKnownSound("selectRous01.ogg"));
}

} // namespace
