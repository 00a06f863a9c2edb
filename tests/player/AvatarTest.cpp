/*
 * Checks how an avatar on the rider aims, fires, idles, screams and dies, and where its muzzle
 * lies. Tests turn it with setDegrees, or give runAnimationAim or runAnimationFire a target node,
 * then compare the sprite's frame, its mirroring and the muzzle offsets with the expected rows.
 * The signed angle is the state behind all of these: 0 is up, 90 right, 180 down, and negative
 * angles lie to the left. Its size picks one of 19 frames and its sign the mirroring.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/Avatar.h"
#include "player/AvatarTable.h"
#include "tests/player/RiderTestSupport.h"

namespace {
using AT = AvatarType;

class AvatarTest : public RiderTest {
protected:
    // Returns null when the avatar cannot be created, so callers assert on the result before using
    // it.
    Avatar* addAvatar(AvatarType type = AT::Mambo) {
        Avatar* avatar = Avatar::create(type);
        if (avatar) rider->addChild(avatar, 2, 1);
        return avatar;
    }
    // A target at an offset from the rider.
    engine::Node* target(float dx, float dy) {
        engine::Node* node = engine::Node::create();
        // The offset is in the layer's axes and ignores the rider's rotation, which is what lets a
        // rotated rider see the same target at another angle.
        node->setPosition(rider->getPosition() + engine::Vec2(dx, dy));
        layer->addChild(node);
        return node;
    }
    // Muzzle offsets in the table are fractions of the untrimmed size of aiming frame 1, whichever
    // frame is shown, so expected positions are scaled by this size.
    static engine::Size aimingSize(const Avatar* avatar) {
        return engine::SpriteFrameCache::getInstance()
            ->getSpriteFrameByName(avatar->getAimingSpriteFrameName(1))
            ->getOriginalSize();
    }
    // Finds the shown frame by comparing pointers with the cached aiming and firing frames, and
    // returns an empty string when neither set has it. Aiming is tried first for each number.
    std::string frameOf(const Avatar* avatar) const {
        for (int n = 1; n <= 19; ++n) {
            auto* cache = engine::SpriteFrameCache::getInstance();
            if (avatar->getSprite()->getSpriteFrame() ==
                cache->getSpriteFrameByName(avatar->getAimingSpriteFrameName(n)))
                return avatar->getAimingSpriteFrameName(n);
            if (avatar->getSprite()->getSpriteFrame() ==
                cache->getSpriteFrameByName(avatar->getFiringSpriteFrameName(n)))
                return avatar->getFiringSpriteFrameName(n);
        }
        return "";
    }
};

TEST(AvatarFrame, NearestTenDegreeStepOnEachSide) {
    const struct {
        float degrees;
        int frame;
    } cases[] = {{90, 10},   {-90, 10},  {95, 11},   {0, 1},     {-0.1f, 1}, {180, 19},
                 {-180, 19}, {250, 19},  {-250, 19}, {5, 2},     {4.9f, 1},  {-30, 4},
                 {135, 15},  {-135, 15}, {85, 10},   {84.9f, 9}, {175, 19},  {174.9f, 18}};
    for (const auto& c : cases)
        EXPECT_EQ(Avatar::getNumFrame(c.degrees), c.frame) << c.degrees;
}

TEST_F(AvatarTest, AimsAtTargetsOnBothSidesWithTheMatchingFrame) {
    Avatar* avatar = addAvatar();
    ASSERT_NE(avatar, nullptr);
    // In the last row the target is at 90 degrees and the rider is turned by 20, which leaves 70.
    // Targets straight above or below count as unmirrored.
    const struct {
        float dx, dy, rotation;
        float degrees;
        bool flipped;
    } cases[] = {
        {100, 0, 0, 90, false},     {-100, 0, 0, -90, true},  {0, 100, 0, 0, false},
        {0, -100, 0, 180, false},   {100, 100, 0, 45, false}, {-100, 100, 0, -45, true},
        {100, -100, 0, 135, false}, {100, 0, 20, 70, false}, // relative to the character's own rotation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " rot " << c.rotation);
        rider->setRotation(c.rotation);
        avatar->runAnimationAim(target(c.dx, c.dy));
        // Only the size of the angle is compared here; the side is covered by the mirroring check
        // below.
        EXPECT_NEAR(std::fabs(avatar->getDegrees()), std::fabs(c.degrees), 1e-3);
        EXPECT_EQ(avatar->getSprite()->isFlippedX(), c.flipped);
        EXPECT_EQ(frameOf(avatar), avatar->getAimingSpriteFrameName(Avatar::getNumFrame(c.degrees)));
        // Aiming must have stopped the idle loop, which would otherwise go on changing the frame.
        EXPECT_EQ(avatar->getSprite()->getActionByTag(Avatar::kIdleTag), nullptr);
    }
}

TEST_F(AvatarTest, MuzzleOffsetsFollowTheTableRows) {
    Avatar* mambo = addAvatar(AT::Mambo);
    ASSERT_NE(mambo, nullptr);
    const engine::Size s = aimingSize(mambo);
    ASSERT_EQ(mambo->getGunStartPositions().size(), 19u);
    mambo->setDegrees(90);
    EXPECT_FLOAT_EQ(mambo->getGunStartPosition().x, 0.23f * s.width); // set A, frame 10
    EXPECT_FLOAT_EQ(mambo->getGunStartPosition().y, 0.08f * s.height);
    // On the left the x offset changes sign with the mirrored sprite, while y stays as it is in
    // the table.
    mambo->setDegrees(-30); // frame 4 mirrored
    EXPECT_FLOAT_EQ(mambo->getGunStartPosition().x, -0.13f * s.width);
    EXPECT_FLOAT_EQ(mambo->getGunStartPosition().y, 0.43f * s.height);
    // The aim is still -30 here, yet the overcharge point neither follows the frame nor is
    // mirrored.
    EXPECT_FLOAT_EQ(mambo->getGunOverchargerPosition().x, 0.23f * s.width); // whatever the aim
    EXPECT_FLOAT_EQ(mambo->getGunOverchargerPosition().y, 0.08f * s.height);

    // The overcharge point is often the muzzle of frame 10, as for Zombie, whose frames 9, 11 and
    // 12 all keep 0.43 and 0.02. It can also be a point of its own: Wukong has its muzzle at 0.2
    // and 0 in frame 10 but overcharges at -0.03 and -0.09.
    const struct {
        AvatarType type;
        int frame;
        float kx, ky; // the muzzle of the frame
        float ox, oy; // the overcharge point
    } rows[] = {
        {AT::Zombie, 10, 0.43f, 0.02f, 0.43f, 0.02f},      {AT::Zombie, 9, 0.44f, 0.1f, 0.43f, 0.02f},
        {AT::Zombie, 11, 0.41f, 0.0f, 0.43f, 0.02f},       {AT::Zombie, 12, 0.18f, -0.08f, 0.43f, 0.02f},
        {AT::Wukong, 10, 0.2f, 0.0f, -0.03f, -0.09f},      {AT::Rous, 10, 0.245f, 0.135f, 0.245f, 0.135f},
        {AT::Han, 1, 0.08f, 0.42f, 0.28f, 0.09f},          {AT::Drakhelis, 19, 0.15f, -0.11f, 0.21f, 0.0f},
        {AT::Lifeguard, 10, 0.22f, 0.067f, 0.22f, 0.067f}, {AT::Sammy, 19, -0.06f, -0.27f, 0.23f, 0.02f},
        {AT::Vincent, 10, 0.31f, 0.1f, 0.31f, 0.1f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "avatar " << static_cast<int>(r.type) << " frame " << r.frame);
        Avatar* avatar = addAvatar(r.type);
        ASSERT_NE(avatar, nullptr);
        const engine::Size size = aimingSize(avatar);
        // The inverse of the frame choice: frame 12 is reached with 110 degrees.
        avatar->setDegrees(10.0f * (r.frame - 1));
        EXPECT_FLOAT_EQ(avatar->getGunStartPosition().x, r.kx * size.width);
        EXPECT_FLOAT_EQ(avatar->getGunStartPosition().y, r.ky * size.height);
        EXPECT_FLOAT_EQ(avatar->getGunOverchargerPosition().x, r.ox * size.width);
        EXPECT_FLOAT_EQ(avatar->getGunOverchargerPosition().y, r.oy * size.height);
        avatar->removeFromParent();
    }
    // The types 0 to 15 must each find a row that names the same type. The value 16 has no row and
    // gives null.
    for (int t = 0; t < 16; ++t) {
        const AvatarRow* row = findAvatarRow(static_cast<AvatarType>(t));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(static_cast<int>(row->type), t);
    }
    EXPECT_EQ(findAvatarRow(static_cast<AvatarType>(16)), nullptr);
}

TEST_F(AvatarTest, VincentAlternatesGunsUnlessTheNextShotComesWithinTheFiringFrame) {
    Avatar* vincent = addAvatar(AT::Vincent);
    ASSERT_NE(vincent, nullptr);
    // Two guns with 19 frames each.
    ASSERT_EQ(vincent->getGunStartPositions().size(), 38u);
    const engine::Size s = aimingSize(vincent);
    engine::Node* right = target(100, 0);
    vincent->runAnimationFire(right);
    EXPECT_TRUE(vincent->getIsFiring());
    EXPECT_EQ(frameOf(vincent), vincent->getFiringSpriteFrameName(10));
    EXPECT_FLOAT_EQ(vincent->getGunStartPosition().x, 0.31f * s.width); // gun 1
    // Long enough for the firing frame to end. Only that end brings back the aiming frame and
    // switches guns, so the muzzle read before it is still that of the gun that fired.
    advance(0.05);
    EXPECT_FALSE(vincent->getIsFiring());
    EXPECT_EQ(frameOf(vincent), vincent->getAimingSpriteFrameName(10));
    EXPECT_TRUE(vincent->getIsSecondGun());
    EXPECT_FLOAT_EQ(vincent->getGunStartPosition().x, 0.32f * s.width);       // gun 2
    EXPECT_FLOAT_EQ(vincent->getGunOverchargerPosition().x, 0.31f * s.width); // gun 1's, whichever is active

    vincent->runAnimationFire(right);
    step();
    vincent->runAnimationFire(right); // cancels the first shot's end of fire
    advance(0.1);
    // The second gun was active before these two shots. One switch leads back to the first gun;
    // two switches would have left the second active.
    EXPECT_FALSE(vincent->getIsSecondGun()); // one flip for the two shots

    Avatar* mambo = addAvatar(AT::Mambo); // only Vincent has a second gun
    mambo->runAnimationFire(right);
    advance(0.1);
    EXPECT_FALSE(mambo->getIsSecondGun());
}

TEST_F(AvatarTest, MuzzleBurstDependsOnTheGunType) {
    Avatar* avatar = addAvatar();
    ASSERT_NE(avatar, nullptr);
    using WT = WeaponType;
    const struct {
        WeaponType weapon; // its shots' GunType picks the burst
        const char* burst;
        bool shell;
    } cases[] = {
        {WT::Pistol, "sfxBurstStar.png", true},         {WT::Laser, "sfxBurstLaser.png", false},
        {WT::Plasma, "sfxBurstPlasma.png", false},      {WT::RedLaser, "sfxBurstRedLaser.png", false},
        {WT::HeavyMachineGun, "sfxBurstBig.png", true}, {WT::SpreadGun, "sfxBurstBig.png", true},
        {WT::RocketLauncher, "sfxBurstBig.png", false}, {WT::Cannon, "sfxBurstBig.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.burst);
        state()->loadWeapon(c.weapon, 1);
        engine::Node* right = target(100, 0);
        // Collects what the shot adds to the layer at the particles' order: the burst first, then
        // the shell if the weapon throws one.
        const auto effects = added([&] { avatar->runAnimationFire(right); }, GameLayer::kParticlesZ);
        ASSERT_EQ(effects.size(), c.shell ? 2u : 1u);
        EXPECT_TRUE(shows(effects[0].get(), c.burst));
        EXPECT_FLOAT_EQ(effects[0]->getRotation(), 0.0f); // frame 10 on the right
        // The burst is not attached to the avatar, so the muzzle has to be converted to world
        // coordinates before the two are compared.
        const engine::Vec2 muzzle = avatar->convertToWorldSpace(avatar->getGunStartPosition());
        EXPECT_FLOAT_EQ(effects[0]->getPositionX(), muzzle.x);
        EXPECT_FLOAT_EQ(effects[0]->getPositionY(), muzzle.y);
        if (c.shell) {
            EXPECT_TRUE(shows(effects[1].get(), "sfxAmmunition.png"));
            EXPECT_EQ(effects[1]->getPosition(), rider->getPosition());
        }
    }
    // The rotation comes from the frame's step, not the exact angle, minus 90. The target at 45
    // degrees uses frame 6, so 50 - 90 = -40. On the left a full turn is added: -30 gives -30 - 90
    // + 360 = 240.
    const struct {
        float dx, dy, rotation;
    } rotations[] = {{-100, 0, 180}, {-100 * 0.5773503f, 100, 240}, {100, 100, -40}, {0, -100, 90}};
    // The laser throws no shell, so the burst is the only effect to expect.
    state()->loadWeapon(WeaponType::Laser, 1);
    for (const auto& r : rotations) {
        engine::Node* at = target(r.dx, r.dy);
        const auto effects = added([&] { avatar->runAnimationFire(at); }, GameLayer::kParticlesZ);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_FLOAT_EQ(effects[0]->getRotation(), r.rotation) << r.dx << "," << r.dy;
    }
}

TEST_F(AvatarTest, AimReturnsToRestAtOneHundredEightyDegreesASecond) {
    Avatar* avatar = addAvatar();
    ASSERT_NE(avatar, nullptr);
    avatar->setDegrees(135);
    avatar->stopAllAnimations();
    // Each sub-step of 1/60 s turns the aim by 3 degrees, so 14 of them bring 135 down to 93.
    for (int i = 0; i < 14; ++i)
        subStep(avatar);
    EXPECT_NEAR(avatar->getDegrees(), 93.0f, 1e-3);
    subStep(avatar); // 0.25 s: back at 90, frame 10 shown, no idle yet
    EXPECT_FLOAT_EQ(avatar->getDegrees(), 90.0f);
    EXPECT_EQ(frameOf(avatar), avatar->getAimingSpriteFrameName(10));
    EXPECT_EQ(avatar->getSprite()->getActionByTag(Avatar::kIdleTag), nullptr);
    // Reaching the rest angle and starting the idle loop take two updates: the one that arrives
    // only shows the frame.
    subStep(avatar); // the next update finds the rest angle
    EXPECT_NE(avatar->getSprite()->getActionByTag(Avatar::kIdleTag), nullptr);

    // The way back to 90 follows the signed angle, so it passes through 0 and never through
    // straight down. It covers 45 degrees in each 0.25 s, and the sprite is unmirrored once the
    // angle is positive.
    avatar->setDegrees(-45); // up and left: back through straight up
    subStep(avatar, 0.25f);
    EXPECT_FLOAT_EQ(avatar->getDegrees(), 0.0f);
    EXPECT_EQ(avatar->getSprite()->getActionByTag(Avatar::kIdleTag), nullptr);
    subStep(avatar, 0.25f);
    EXPECT_FLOAT_EQ(avatar->getDegrees(), 45.0f);
    EXPECT_FALSE(avatar->getSprite()->isFlippedX());

    state()->runStarted = false; // nothing moves before the run is in play
    subStep(avatar, 0.25f);
    EXPECT_FLOAT_EQ(avatar->getDegrees(), 45.0f);
    // The run is put back in play so that only the dead player can hold the aim in the next check.
    state()->runStarted = true;
    state()->setPlayerDead(true, 1); // or while the player is dead
    subStep(avatar, 0.25f);
    EXPECT_FLOAT_EQ(avatar->getDegrees(), 45.0f);
}

TEST_F(AvatarTest, IdleAndDyingLoopsAreNotRestartedAndTheScreamComesFromTheTable) {
    Avatar* avatar = addAvatar(AT::Drakhelis);
    ASSERT_NE(avatar, nullptr);
    // A new avatar is already idling. Keeping the pointer lets the test see that a second request
    // leaves the running loop alone.
    engine::Action* idle = avatar->getSprite()->getActionByTag(Avatar::kIdleTag);
    ASSERT_NE(idle, nullptr);
    avatar->runAnimationIdle();
    EXPECT_EQ(avatar->getSprite()->getActionByTag(Avatar::kIdleTag), idle);

    // Aiming left first gives a mirrored sprite, so that the reset made by dying can be seen.
    avatar->runAnimationAim(target(-100, 0));
    EXPECT_TRUE(avatar->getSprite()->isFlippedX());
    avatar->runAnimationDie();
    engine::Action* dying = avatar->getSprite()->getActionByTag(Avatar::kDyingTag);
    ASSERT_NE(dying, nullptr);
    EXPECT_FALSE(avatar->getSprite()->isFlippedX()); // unmirrored
    avatar->runAnimationDie();
    EXPECT_EQ(avatar->getSprite()->getActionByTag(Avatar::kDyingTag), dying);
    EXPECT_EQ(avatar->getSprite()->getActionByTag(Avatar::kIdleTag), nullptr);

    engine::AudioEngine::clearLog();
    avatar->runAnimationHit();
    Avatar* leader = addAvatar(AT::Leader);
    leader->runAnimationHit();
    std::vector<std::string> played;
    // Only plays that were given a positive id are counted, in the order they were started.
    for (const auto& e : engine::AudioEngine::getLog())
        if (e.call == "play" && e.id > 0) played.push_back(e.file);
    // The scream belongs to the table row and need not carry the avatar's own name: Drakhelis uses
    // the one of Rous and Leader the one of Han.
    EXPECT_EQ(played, (std::vector<std::string>{"screamRous.ogg", "screamHan.ogg"}));
}

TEST_F(AvatarTest, EveryAvatarIsBuiltFromItsSheetAndCreateFailsWithoutIt) {
    for (int t = 0; t < 16; ++t) {
        const auto type = static_cast<AvatarType>(t);
        Avatar* avatar = Avatar::create(type);
        ASSERT_NE(avatar, nullptr) << t;
        EXPECT_FLOAT_EQ(avatar->getSprite()->getScale(), findAvatarRow(type)->spriteScale);
        EXPECT_EQ(avatar->getAnimationIdleName(),
                  std::string("avatarAnimationIdle") + findAvatarRow(type)->sheetName);
    }
    EXPECT_EQ(Avatar::create(static_cast<AvatarType>(16)), nullptr);
    // King was built in the loop above, so its frames are cached. Both steps are needed: with the
    // frames alone removed, the sheet could be loaded again from the search path. This comes last
    // because no sheet can be found afterwards.
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("avatarKing.plist");
    engine::FileUtils::getInstance()->setSearchPaths({"no-such-folder"});
    EXPECT_EQ(Avatar::create(AT::King), nullptr);
}
} // namespace
