// The game-services menu item against the desktop game services: its three states, the tap,
// the one-time reward for signing in, and a headless capture of the three states side by side.
#include <gmock/gmock.h>

#include "bridge/JavaCallHelpers.h"
#include "bridge/NativeUtils.h"
#include "bridge/online/OnlineTestSupport.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "online/GCManagerAndroid.h"
#include "online/GCMenuItem.h"

using engine::Value;
using engine::ValueMap;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

// Puts game-services menu items into a running scene and checks their look, what a tap calls and
// when the sign-in reward is paid. Three inputs decide the outcome: the Java side's sign-in
// setting, the reward parameters and the profile's flag that the reward was paid. An item reads
// the state when it is made and follows later changes through the manager's notification. The
// payment happens on such a notification, not on creation, so tests set the inputs first, then add
// an item, then report a change.
class GCMenuItemTest : public OnlineBridgeTest {
protected:
    void setSignedIn(bool signedIn) {
        setJavaSetting("skerrin.gameServices.signedIn", signedIn ? "true" : "false");
    }
    // The Java side reports a sign-in change; the bridge hands it to the game thread.
    void signInChanges(bool signedIn) {
        // The setting comes first, so that whoever is notified and asks the Java side already gets
        // the new answer.
        setSignedIn(signedIn);
        GCManagerAndroid::googlePlayDidChangeState();
    }
    void reward(int coins, int gems) {
        useParameters(
            {{"GameCenterReward", Value(ValueMap{{"coins", Value(coins)}, {"gems", Value(gems)}})}});
    }
    GCMenuItem* addItem() {
        GCMenuItem* item = GCMenuItem::createFrom("gameServices");
        // The item gets a menu of its own, and the scene keeps both alive. The returned pointer is
        // only borrowed and is null when the item could not be made.
        if (item) scene()->addChild(engine::Menu::create(item));
        return item;
    }
    static GameManager* profile() { return GameManager::getInstance(); }
};

TEST_F(GCMenuItemTest, ItsChildrenAndItsThreeStates) {
    struct Case {
        const char* what;
        bool signedIn;
        bool paid;
        const char* text;
        float labelY; // of the item's height
        bool rewardShown;
    };
    // The label moves up to 0.65 of the height only while the reward is shown, which leaves room
    // for the amount at 0.25. In an item 100 high that is 65 with the reward and 50 without it.
    // Signed in, the paid flag makes no difference to the display.
    const Case cases[] = {
        {"signed out, reward unpaid", false, false, "Sign in", 0.65f, true},
        {"signed out, reward paid", false, true, "Sign in", 0.5f, false},
        {"signed in", true, false, "Google Play", 0.5f, false},
        {"signed in, reward paid", true, true, "Google Play", 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both inputs must be set before the item is made: no change is reported in this test, so
        // the item shows what it found on creation.
        setSignedIn(c.signedIn);
        profile()->_isGameCenterRewarded = c.paid;
        GCMenuItem* item = addItem();
        ASSERT_NE(item, nullptr);
        const engine::Size size = item->getContentSize();
        EXPECT_EQ(size, engine::SpriteFrameCache::getInstance()
                            ->getSpriteFrameByName("formButtonGooglePlayNormal.png")
                            ->getOriginalSize());
        engine::Label* label = item->getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getPosition(), engine::Vec2(0.67f * size.width, c.labelY * size.height));
        EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 0.55f * size.width);
        EXPECT_EQ(item->getLabelReward()->isVisible(), c.rewardShown);
        EXPECT_EQ(item->getCoinSprite()->isVisible(), c.rewardShown);
        // Finds the children by tag even where they are invisible: the states hide the reward's
        // parts and do not remove them.
        for (int tag : {GCMenuItem::kLabelTag, GCMenuItem::kLabelRewardTag, GCMenuItem::kCoinSpriteTag})
            EXPECT_EQ(item->getChildByTag(tag)->getLocalZOrder(), 1);
        EXPECT_EQ(item->getName(), "gameServices");
    }
}

TEST_F(GCMenuItemTest, TheRewardShowsTheCoinsOrElseTheSpecialCoinsAndSitsUnderTheLabel) {
    struct Case {
        int coins, gems;
        const char* text;
        const char* icon;
    };
    // Coins win whenever there are any: 1200 coins with 3 gems show +1,200 and the coin icon. The
    // gems appear only with 0 coins. Thousands are separated by a comma.
    for (const Case& c : {Case{1000, 0, "+1,000", "formCoin.png"}, Case{1200, 3, "+1,200", "formCoin.png"},
                          Case{0, 5, "+5", "formSpecialCoin.png"}}) {
        reward(c.coins, c.gems);
        GCMenuItem* item = addItem();
        engine::Label* amount = item->getLabelReward();
        engine::Sprite* icon = item->getCoinSprite();
        EXPECT_EQ(amount->getString(), c.text);
        EXPECT_FLOAT_EQ(amount->getScale(), 0.35f);
        EXPECT_EQ(icon->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.icon));
        // The lines below place text and icon as one group around the label's x. With a text 40
        // wide and an icon 20 wide, both centred on their positions, the text sits at -10 and
        // covers -30 to 10. The icon sits at -10 + 20 + 12 = 22 and covers 12 to 32, which leaves
        // a gap of a tenth of the icon's width.
        const float iconWidth = icon->getContentSize().width * icon->getScale();
        EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScale(),
                        amount->getContentSize().height * amount->getScale())
            << "as tall as the reward's text";
        EXPECT_FLOAT_EQ(amount->getPositionX(), item->getLabel()->getPositionX() - 0.5f * iconWidth);
        EXPECT_FLOAT_EQ(amount->getPositionY(), 0.25f * item->getContentSize().height);
        EXPECT_FLOAT_EQ(icon->getPositionX(), amount->getPositionX() +
                                                  amount->getContentSize().width * amount->getScale() * 0.5f +
                                                  0.6f * iconWidth);
        EXPECT_FLOAT_EQ(icon->getPositionY(), amount->getPositionY());
    }
}

TEST_F(GCMenuItemTest, TheTapOpensWhatTheStateAsks) {
    struct Case {
        bool signedIn;
        bool achievements;
        const char* call;
    };
    // The achievements choice matters only when signed in; signed out, both variants start the
    // sign-in instead.
    for (const Case& c :
         {Case{true, false, "showLeaderboards()"}, Case{true, true, "showAchievements()"},
          Case{false, false, "gameServicesSignIn()"}, Case{false, true, "gameServicesSignIn()"}}) {
        setSignedIn(c.signedIn);
        GCMenuItem* item = addItem();
        if (c.achievements) item->mustShowAchievements();
        // Making the item may already have called the Java side, so the log is emptied just before
        // the tap.
        takeJavaCalls();
        engine::AudioEngine::clearLog();
        item->activate();
        // Looks for the one call among others, as the tap may also ask whether the player is
        // signed in.
        EXPECT_THAT(takeJavaCalls(), Contains(c.call)) << c.call;
        // Stops here on an empty log, because front() on an empty container is undefined.
        ASSERT_FALSE(engine::AudioEngine::getLog().empty());
        EXPECT_NE(engine::AudioEngine::getLog().front().file.find("buttonOpen.ogg"), std::string::npos);
        // Lets the answer to a started sign-in arrive within its own case, before the Java side is
        // reset for the next one.
        deliverJavaCallbacks();
        JavaCallHelpers::jniCommonVoidCall("reset", NativeUtils::kClassName); // signed out again
    }
}

TEST_F(GCMenuItemTest, TheRewardIsPaidOncePerProfile) {
    reward(0, 5);
    // Starting balances other than zero show that the reward is added: 1 + 5 = 6 special coins,
    // while the 10 coins stay as they are.
    profile()->_money = 10;
    profile()->_specialCoins = 1;
    GCMenuItem* item = addItem();

    signInChanges(false); // a change that finds the player signed out changes only the display
    EXPECT_EQ(profile()->_specialCoins, 1);
    EXPECT_FALSE(profile()->_isGameCenterRewarded);

    signInChanges(true);
    EXPECT_EQ(profile()->_money, 10);
    EXPECT_EQ(profile()->_specialCoins, 6);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("gameManagerIsGameCenterRewarded")) << "saved";
    EXPECT_FALSE(item->getLabelReward()->isVisible());
    EXPECT_EQ(item->getLabel()->getString(), "Google Play");

    // Signing out and in again must leave 6 and not 11, since the flag set by the first payment
    // blocks the second.
    signInChanges(false);
    EXPECT_FALSE(item->getLabelReward()->isVisible()) << "paid: no invitation any more";
    EXPECT_FLOAT_EQ(item->getLabel()->getPositionY(), 0.5f * item->getContentSize().height);
    signInChanges(true);
    EXPECT_EQ(profile()->_specialCoins, 6);

    deliverJavaCallbacks();
    restart();
    // Removes the earlier item, so that the one added next is the only one in the scene to react
    // to the change.
    scene()->removeAllChildren();
    addItem();
    signInChanges(true);
    EXPECT_EQ(GameManager::getInstance()->_specialCoins, 6) << "the flag survived the restart";
    deliverJavaCallbacks();
}

TEST_F(GCMenuItemTest, AnItemMadeWhileSignedInPaysAtTheNextChangeOnly) {
    reward(100, 0);
    setSignedIn(true);
    GCMenuItem* item = addItem();
    EXPECT_EQ(profile()->_money, 0);
    EXPECT_FALSE(profile()->_isGameCenterRewarded);
    // The setting is already true, so nothing really changes here. The notification alone, finding
    // the player signed in and the reward unpaid, is what pays the 100.
    GCManagerAndroid::googlePlayDidChangeState();
    EXPECT_EQ(profile()->_money, 100);
    item->removeFromParent();
    deliverJavaCallbacks();
}

TEST_F(GCMenuItemTest, NoItemNoReward) {
    reward(100, 0);
    // The payment is made by the item and not by the manager. Without one the flag stays false
    // too, so the reward is still due.
    signInChanges(true);
    EXPECT_EQ(profile()->_money, 0);
    EXPECT_FALSE(profile()->_isGameCenterRewarded);
    deliverJavaCallbacks();
}

TEST_F(GCMenuItemTest, HeadlessCaptureOfTheThreeStates) {
    reward(1000, 0);
    engine::Menu* menu = engine::Menu::create();
    scene()->addChild(menu);
    struct Shown {
        bool signedIn, paid;
        float x;
    };
    for (const Shown& s : {Shown{false, false, 200}, Shown{false, true, 500}, Shown{true, false, 800}}) {
        // State and flag are set anew before each item is made. The earlier items keep their look
        // because no change is reported, and so one picture can show three states.
        setSignedIn(s.signedIn);
        profile()->_isGameCenterRewarded = s.paid;
        GCMenuItem* item = GCMenuItem::createFrom("gameServices");
        item->setPosition(engine::Vec2(s.x, 384));
        item->setScale(2.0f);
        menu->addChild(item);
    }
    const engine::RefPtr<engine::Image> shot = capture("gc-menu-item");
    ASSERT_TRUE(shot);
    // The point (200, 384) is the position of the first item, and (50, 50) lies in the empty
    // background. The other two states are only there to be looked at.
    EXPECT_NE(pixelAt(*shot, 200, 384), pixelAt(*shot, 50, 50)) << "the button is drawn";
}

} // namespace
