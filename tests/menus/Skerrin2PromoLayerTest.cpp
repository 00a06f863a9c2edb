// The sequel's banner, with the promotion switched on: once per run of the app, never after a
// tap, the back key equal to the close button, and the links under the request rule.
#include "menus/Skerrin2PromoLayer.h"
#include "MenusFixture.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

namespace {

// Adds the banner to the scene, lets it settle and leaves it by the back key or a tap. Two things
// hold a further banner back: having shown one in this run, and a stored key set by a tap, which
// outlasts a restart. The promotion has to be forced on first, because it is off by default.
class Skerrin2PromoLayerTest : public MenusTest {
protected:
    // Creates the banner without asking mustShowBanner(), so a test can show a second one in the
    // same run. After 1.5 s its menu stands at full scale.
    Skerrin2PromoLayer* show() {
        Skerrin2PromoLayer* banner = Skerrin2PromoLayer::create();
        EXPECT_NE(banner, nullptr);
        scene()->addChild(banner, 100);
        advance(1.5);
        return banner;
    }
    static engine::MenuItemSprite* item(Skerrin2PromoLayer* banner, int tag) {
        engine::Node* menu = banner->getChildByTag(Skerrin2PromoLayer::kMenuTag);
        return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
    }
};

TEST_F(Skerrin2PromoLayerTest, OffAsTheGameShipsAndOnceARunWhenSwitchedOn) {
    EXPECT_FALSE(Skerrin2PromoLayer::mustShowBanner()) << "the profile's switch is off";
    Skerrin2PromoLayer::setForcedOn(true);
    EXPECT_TRUE(Skerrin2PromoLayer::mustShowBanner());
    Skerrin2PromoLayer* banner = show();
    ASSERT_TRUE(capture("sequel-banner"));
    EXPECT_TRUE(Skerrin2PromoLayer::alreadyShown());
    EXPECT_FALSE(Skerrin2PromoLayer::mustShowBanner()) << "one banner per run of the app";
    EXPECT_FLOAT_EQ(banner->getChildByTag(Skerrin2PromoLayer::kMenuTag)->getScale(), 1.0f);

    // Back equals close: the layer goes.
    engine::RefPtr<Skerrin2PromoLayer> held(banner);
    backKey();
    EXPECT_EQ(held->getParent(), nullptr);
    ASSERT_NE(banner = show(), nullptr);
    // Lets go of the first banner and holds the second, whose parent is read after the tap has
    // removed it.
    held = banner;
    tapNode(item(banner, Skerrin2PromoLayer::kCloseTag));
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(Skerrin2PromoLayerTest, ATapOnTheBannerKeepsItUpAndEndsThePromotionForGood) {
    Skerrin2PromoLayer::setForcedOn(true);
    Skerrin2PromoLayer* banner = show();
    tapNode(item(banner, Skerrin2PromoLayer::kBannerTag));
    EXPECT_NE(banner->getParent(), nullptr) << "the banner stays";
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(Skerrin2PromoLayer::kTappedKey));
    // A restart begins a new run, and the answer must still be no because the tap was stored.
    restart();
    EXPECT_FALSE(Skerrin2PromoLayer::mustShowBanner());
}

TEST_F(Skerrin2PromoLayerTest, ThePromotionsLinksAreSettingsThatPassTheRequestRule) {
    // A search from position 0 backwards can only match at the very start, so a result of 0 means
    // that the link begins with the prefix.
    EXPECT_EQ(Skerrin2PromoLayer::getStoreURL().rfind("https://", 0), 0u);
    EXPECT_EQ(Skerrin2PromoLayer::getPageURL().rfind("https://", 0), 0u);
    EXPECT_FALSE(Skerrin2PromoLayer::getAppId().empty());
}

} // namespace
