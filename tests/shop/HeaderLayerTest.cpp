// The currency header: its panels placed from the right edge, its balances and multiplier
// following the profile a frame later, its rank fixed when built, and its two buttons.
#include <string>
#include <vector>

#include "ShopWidgetFixture.h"
#include "career/MilitarRange.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shop/HeaderLayer.h"
#include "shop/HeaderLayerDelegate.h"

namespace {

using engine::Color3B;
using engine::Size;

// Keeps the calls in order as plain strings, so a test can check both which button reported and
// that nothing else did.
struct RecordingHeaderDelegate : HeaderLayerDelegate {
    void didTapMissionsButton() override { calls.push_back("missions"); }
    void didTapMultiplierButton() override { calls.push_back("multiplier"); }
    std::vector<std::string> calls;
};

class HeaderLayerTest : public ShopWidgetTest {
protected:
    // Uses EXPECT, because a fatal ASSERT can't be used in a function that returns a value. Each
    // caller therefore asserts the returned pointer itself before using it.
    HeaderLayer* addHeader() {
        HeaderLayer* header = HeaderLayer::create();
        EXPECT_NE(header, nullptr);
        if (header) scene()->addChild(header, 2, 5);
        return header;
    }
    // Reads the size from the sprite frame cache, so the named frame has to be loaded before this
    // is called. Expected positions are built from these sizes and not from fixed pixels.
    static Size frameSize(const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)->getOriginalSize();
    }
    // Returns the first child sprite that isn't fully transparent, or null if there is none. The
    // opacity test matters for the button panels: their normal and selected images have opacity 0
    // and must not be taken for the icon.
    static engine::Sprite* iconOf(engine::Node* panel) {
        for (engine::Node* child : panel->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && child->getOpacity() > 0)
                return sprite;
        return nullptr;
    }
    static GameManager* profile() { return GameManager::getInstance(); }
};

TEST_F(HeaderLayerTest, ThePanelsLieFromTheRightEdgeWithTheirIconsAndLabels) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    const Size window = engine::Director::getInstance()->getWindowSize();
    ASSERT_EQ(header->getContentSize(), window);
    const float h = frameSize("formHeader.png").height;
    EXPECT_FLOAT_EQ(HeaderLayer::getDefaultHeight(), h);
    EXPECT_FLOAT_EQ(header->headerHeight, h);
    EXPECT_EQ(header->delegate, nullptr);
    ASSERT_NE(dynamic_cast<engine::Menu*>(header->getChildByTag(HeaderLayer::kMenuTag)), nullptr);

    // Each centre is derived from the one to its right, so an error in one offset moves every
    // panel further left. With a window 1000 wide, w1 = 100 and w3 = 80, x1 is 940, x2 is 855, x3
    // is 770 and x4 is 707.6.
    const float w1 = frameSize("formButtonGreenNormal.png").width;
    const float w3 = frameSize("formButtonNarrowNormal.png").width;
    const float x1 = window.width - 0.6f * w1;
    const float x2 = x1 - 0.5f * w1 - 0.35f * w1;
    const float x3 = x2 - 0.45f * w1 - 0.5f * w3;
    const float x4 = x3 - 0.38f * w3 - 0.4f * w3;
    const float y = window.height - 0.5f * h;
    struct Panel {
        engine::Node* node;
        float x;
        const char* icon;
        engine::Label* label;
        Color3B colour;
        const char* text;
    };
    // Listed from right to left, with the texts a fresh profile gives: zero balances, the base
    // multiplier of 100% and rank 1.
    const Panel panels[] = {
        {header->getCoinsPanel(), x1, "formCoin.png", header->coinsLabel, Color3B(255, 243, 47), "0"},
        {header->getSpecialCoinsPanel(), x2, "formSpecialCoin.png", header->specialCoinsLabel,
         Color3B(149, 203, 38), "0"},
        {header->getMultiplierButton(), x3, "formMultiplier.png", header->multiplierLabel, Color3B::WHITE,
         "100%"},
        {header->getRankButton(), x4, "rangeMini01Private.png", header->getRankLabel(),
         Color3B(224, 208, 232), "1"},
    };
    for (const Panel& p : panels) {
        // Names the panel by its icon in any failure, since the same checks run for all four.
        SCOPED_TRACE(p.icon);
        ASSERT_NE(p.node, nullptr);
        ASSERT_NE(p.label, nullptr);
        EXPECT_FLOAT_EQ(p.node->getPositionX(), p.x);
        EXPECT_FLOAT_EQ(p.node->getPositionY(), y);
        engine::Sprite* icon = iconOf(p.node);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getFrameName(), p.icon);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 0.5f * p.node->getContentSize().height);
        // The offset uses the scaled width: an icon 40 wide at scale 0.5 must sit at x = 15.
        EXPECT_FLOAT_EQ(icon->getPositionX(), 0.75f * icon->getContentSize().width * icon->getScale());
        EXPECT_FLOAT_EQ(p.label->getPositionY(), icon->getPositionY());
        EXPECT_GT(p.label->getPositionX(), icon->getPositionX());
        EXPECT_EQ(p.label->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
        EXPECT_FLOAT_EQ(p.label->getScale(), 0.6f);
        EXPECT_EQ(p.label->getColor(), p.colour);
        EXPECT_EQ(p.label->getString(), p.text) << "only the boat is owned";
    }
    // The rank's insignia takes 80% of the panel's height; the others are at half size.
    EXPECT_FLOAT_EQ(header->getRankIcon()->getScale() * header->getRankIcon()->getContentSize().height,
                    0.8f * frameSize("formButtonNarrowNormal.png").height);
    // Only the coins icon is measured here, as the sample for the half-size ones.
    EXPECT_FLOAT_EQ(iconOf(header->getCoinsPanel())->getScale(), 0.5f);
    // The button panels draw only their icon and label.
    for (engine::MenuItemSprite* button : {header->getMultiplierButton(), header->getRankButton()}) {
        // The images stay in place as the item's children but are invisible, which is what lets
        // iconOf skip them.
        EXPECT_EQ(button->getNormalImage()->getOpacity(), 0);
        EXPECT_EQ(button->getSelectedImage()->getOpacity(), 0);
    }
}

TEST_F(HeaderLayerTest, BalancesAndTheMultiplierShowOnTheNextFrame) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    // The fields are written directly and the header is told nothing, so it has to read the
    // profile itself on a later frame.
    profile()->_money = 1234567;
    profile()->_specialCoins = 2500;
    EXPECT_EQ(header->coinsLabel->getString(), "0") << "shown as they are, a frame later";
    step();
    EXPECT_EQ(header->coinsLabel->getString(), "1,234,567");
    EXPECT_EQ(header->specialCoinsLabel->getString(), "2,500");

    // A purchase: the reduced balance and the bought vehicle's share, on the next frame.
    profile()->_money -= 5000;
    // Ownership alone raises the multiplier, here from 100% to 130%. The coins go from 1,234,567
    // to 1,229,567 in the same step, so one frame must bring both labels up to date.
    VehicleConfig::getVehicle(VehicleType::Pirate)->setIsPurchased(true);
    step();
    EXPECT_EQ(header->coinsLabel->getString(), "1,229,567");
    EXPECT_EQ(header->multiplierLabel->getString(), "130%");

    // The separators are the device language's.
    useLanguage(static_cast<int>(engine::LanguageType::German));
    // The balance changes along with the language, so the label has new text to show and the test
    // doesn't depend on a language change alone refreshing it.
    profile()->_money = 7654321;
    step();
    EXPECT_EQ(header->coinsLabel->getString(), "7.654.321");
}

// Compares layout counts and not texts, because a label rebuilt each frame with the same string
// would look right and still cost a layout.
TEST_F(HeaderLayerTest, AnUnchangedFrameLaysNoLabelOutAgain) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    // This change is shown by the step below before the counts are taken; otherwise its own layout
    // would fall inside the measured second.
    profile()->_money = 42;
    step();
    const unsigned coins = header->coinsLabel->getLayoutCount();
    const unsigned special = header->specialCoinsLabel->getLayoutCount();
    const unsigned multiplier = header->multiplierLabel->getLayoutCount();
    advance(1.0);
    EXPECT_EQ(header->coinsLabel->getLayoutCount(), coins);
    EXPECT_EQ(header->specialCoinsLabel->getLayoutCount(), special);
    EXPECT_EQ(header->multiplierLabel->getLayoutCount(), multiplier);
}

TEST_F(HeaderLayerTest, ARankGainedLeavesAShownHeaderAlone) {
    HeaderLayer* shown = addHeader();
    ASSERT_NE(shown, nullptr);
    // Collecting the reward is what moves the current range on, so the same call returns level 2
    // on the next line. That assertion proves the rank really changed before the old header is
    // checked.
    MilitarRange::getCurrentRange()->setRewarded(true); // rank 1's reward collected
    ASSERT_EQ(MilitarRange::getCurrentRange()->level, 2);
    advance(0.5);
    EXPECT_EQ(shown->getRankLabel()->getString(), "1");
    EXPECT_EQ(shown->getRankIcon()->getFrameName(), "rangeMini01Private.png");

    // A second header built after the change shows rank 2, so the first one's "1" comes from being
    // fixed at creation and not from a rank that failed to advance.
    HeaderLayer* fresh = addHeader();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getRankLabel()->getString(), "2");
    EXPECT_EQ(fresh->getRankIcon()->getFrameName(), "rangeMini02PrivateFirstClass.png");
}

TEST_F(HeaderLayerTest, TheButtonPanelsReportToTheDelegateOnlyWhenOneIsSet) {
    HeaderLayer* header = addHeader();
    ASSERT_NE(header, nullptr);
    // The two-player setup's header has none: taps do nothing.
    tap(centreOf(header->getMultiplierButton()));
    tap(centreOf(header->getRankButton()));

    // The header holds only a pointer to this local, so it must stay alive for as long as taps can
    // arrive.
    RecordingHeaderDelegate recorder;
    header->delegate = &recorder;
    tap(centreOf(header->getMultiplierButton()));
    tap(centreOf(header->getRankButton()));
    tap(centreOf(header->getCoinsPanel())); // a display panel is no button
    // The whole list is compared: the rank panel reports as "missions", the coins panel adds
    // nothing, and the taps made before the delegate was set are not delivered later.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"multiplier", "missions"}));
}

} // namespace
