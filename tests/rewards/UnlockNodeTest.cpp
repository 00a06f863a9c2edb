// The unlock pop-up: its text and backdrop by the kind of what it announces, the effects centred
// on the backdrop, and its button, which tells the delegate before the pop-up leaves.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "common/ScreenFixture.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/base/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "rewards/UnlockNode.h"

namespace {

// Builds the unlock pop-up either from a catalogue item or from a picture, a text and a flag, and
// checks what it shows and how it closes. The parametrized test goes through weapons, an avatar
// and a vehicle; the others take a free price, the effects, the button and a layout without its
// parts. Where the effects or the button matter, the node is first placed in the scene and
// stepped. The recording delegate looks at the node's parent during the call, which shows whether
// the call came before the removal.
class UnlockNodeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useSheets(
            {"form.plist", "sfx.plist", "armory.plist", "avatarPreview1.plist", "vehiclePreview01.plist"});
    }
    void TearDown() override {
        // Drops the cached texts while the base fixture is still up, so the next test looks its
        // texts up anew.
        PurgeLocalizedStringCached();
        ScreenTest::TearDown();
    }
};

// An item (or none, for a mode) and what its pop-up must say: "%s unlocked!" or "%s unlocked
// and free!" around the name.
struct TextCase {
    const char* name;
    // A function instead of a pointer, because the values of the suite are built when the tests
    // are registered, before the fixture has run. The test body calls it once the set-up is done.
    std::function<ItemConfig*()> item;
    bool free;
    bool backdrop;
};

// Adds the parameter to the fixture, so the sheets are loaded before a case makes its pop-up.
class UnlockNodeTextTest : public UnlockNodeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(UnlockNodeTextTest, TheTextAndBackdropFollowWhatIsAnnounced) {
    const TextCase& c = GetParam();
    ItemConfig* item = c.item();
    ASSERT_NE(item, nullptr);
    UnlockNode* node = UnlockNode::create(item);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTextLabel()->getString(),
              item->name + (c.free ? " unlocked and free!" : " unlocked!"));
    ASSERT_NE(node->getImage()->getSpriteFrame(), nullptr);
    // Comparing the name ties the picture to this item; the null check alone would accept a wrong
    // frame.
    EXPECT_EQ(node->getImage()->getSpriteFrame()->getName(), item->image);
    EXPECT_EQ(node->getBackdrop()->isVisible(), c.backdrop);
    EXPECT_EQ(node->getCaption()->getString(), "Next");
    EXPECT_EQ(node->delegate, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    UnlockNode, UnlockNodeTextTest,
    ::testing::Values(
        // A weapon: the plain text whatever its price, no backdrop.
        TextCase{"Weapon", [] { return WeaponConfig::getWeapon(WeaponType::Laser); }, false, false},
        TextCase{"FreeWeapon", [] { return WeaponConfig::getWeapon(WeaponType::Pistol); }, false, false},
        TextCase{"PricedAvatar", [] { return AvatarConfig::getAvatar(AvatarType::Rous); }, false, true},
        // An owned item asks nothing: free.
        TextCase{"OwnedVehicle",
                 [] {
                     VehicleConfig* shark = VehicleConfig::getVehicle(VehicleType::Shark);
                     // The owned flag is set on the catalogue's own entry before the pop-up is
                     // made, since the text is checked right after creation.
                     shark->setIsPurchased(true);
                     return shark;
                 },
                 true, true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(UnlockNodeTest, AnAvatarWhoseUnlockedPriceIsNothingIsFree) {
    // Each level is a copy, so a change to the inner map reaches the parameters only by being put
    // back step by step: the avatar into the avatars, those into the whole set, and the set into
    // use. Leaving out one step would lose the new price.
    engine::ValueMap parameters = gameParameters();
    engine::ValueMap avatars = parameters["Avatars"].asValueMap();
    engine::ValueMap rous = avatars["AvatarRous"].asValueMap();
    rous["unlocked"] =
        engine::Value(engine::ValueMap{{"coins", engine::Value(0)}, {"gems", engine::Value(0)}});
    rous["level"] = engine::Value(1);
    avatars["AvatarRous"] = engine::Value(rous);
    parameters["Avatars"] = engine::Value(avatars);
    useParameters(parameters);
    AvatarConfig* avatar = AvatarConfig::getAvatar(AvatarType::Rous);
    // The avatar is not owned, so the free text must come from its unlocked price of zero coins
    // and zero gems.
    ASSERT_FALSE(avatar->isPurchased());
    UnlockNode* node = UnlockNode::create(avatar);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTextLabel()->getString(), avatar->name + " unlocked and free!");
}

// Counts the closings and notes whether the pop-up still had a parent when told. The node has to
// be set before the button is tapped, because the callback asks it for its parent.
struct CountingDelegate : UnlockNodeDelegate {
    UnlockNode* node = nullptr;
    int closed = 0;
    bool stillShown = false;
    void didCloseUnlockNode() override {
        ++closed;
        stillShown = node->getParent() != nullptr;
    }
};

TEST_F(UnlockNodeTest, AModeShowsNoBackdropWithItsEffectsCentredOnIt) {
    UnlockNode* node = UnlockNode::create("formCrazyMode.png", "Elite mode unlocked!", false);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->getBackdrop()->isVisible());
    EXPECT_EQ(node->getImage()->getSpriteFrame()->getName(), "formCrazyMode.png");
    node->setPosition(512, 384);
    scene()->addChild(node);
    step();
    const engine::Vec2 centre = node->getBackdrop()->getPosition();
    // Picks the particle systems among the direct children by z-order: 10 holds the one effect at
    // the centre, 11 the sparkles.
    auto particlesAt = [&](int z) {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child); p && child->getLocalZOrder() == z)
                found.push_back(p);
        return found;
    };
    ASSERT_EQ(particlesAt(10).size(), 1u);
    EXPECT_EQ(particlesAt(10).front()->getPosition(), centre);
    EXPECT_EQ(particlesAt(10).front()->getPositionType(), engine::ParticleSystem::PositionType::Grouped);
    // Runs 0.15 seconds for each of the kSparkles and a little more, so that sparkles are there to
    // measure.
    advance(UnlockNode::kSparkles * 0.15 + 0.02);
    // Every sparkle's particles lie within 0.3 of the height around the backdrop.
    const float reach = 0.3f * node->getContentSize().height;
    // Counted because the distance checks sit in a loop that would pass unnoticed if it found no
    // sparkle.
    size_t sparkles = 0;
    for (engine::ParticleSystem* p : particlesAt(11)) {
        ++sparkles;
        EXPECT_LE(std::abs(p->getPositionX() - centre.x), reach);
        EXPECT_LE(std::abs(p->getPositionY() - centre.y), reach);
    }
    EXPECT_GE(sparkles, 1u);
}

TEST_F(UnlockNodeTest, TheButtonTellsTheDelegateBeforeThePopUpLeaves) {
    for (bool withDelegate : {true, false}) {
        UnlockNode* node = UnlockNode::create("formMultiplayer.png", "Multiplayer unlocked!", false);
        ASSERT_NE(node, nullptr);
        // Made anew in each pass, so the count starts at zero, and it outlives the tap during
        // which the pop-up calls it.
        CountingDelegate delegate;
        delegate.node = node;
        if (withDelegate) node->delegate = &delegate;
        node->setPosition(512, 384);
        scene()->addChild(node);
        step();
        tapOn(node->getButton());
        EXPECT_EQ(delegate.closed, withDelegate ? 1 : 0);
        // True only if the call came while the node was still in the scene. Without a delegate the
        // flag keeps its initial false.
        EXPECT_EQ(delegate.stillShown, withDelegate);
        // The pop-up leaves whether or not anyone listens, and the second pass starts from an
        // empty scene.
        EXPECT_EQ(scene()->getChildrenCount(), 0u);
    }
}

TEST_F(UnlockNodeTest, NoLayoutNoPopUp) {
    // A well-formed layout whose root has no children. It can be read, but the tagged parts are
    // missing, so creation gives null and no half-built pop-up.
    writeFile("untagged/Unlock.ccbi", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>root</key>"
                                      "<dict><key>children</key><array/></dict></dict></plist>");
    searchFirstIn(tempDir() + "/untagged");
    EXPECT_EQ(UnlockNode::create("formMultiplayer.png", "text", false), nullptr);
    EXPECT_EQ(countLogLines("Unlock.ccbi lacks a tagged child"), 1);
    // A null item gives no pop-up either. It is tried after the log lines are counted, so it has
    // no bearing on that count.
    EXPECT_EQ(UnlockNode::create(nullptr), nullptr);
}

} // namespace
