// The wallet: its layout around the number, kept current every frame, and its taps.
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "core/profile/GameManager.h"
#include "core/ui/CashNode.h"
#include "core/ui/CashNodeDelegate.h"
#include "engine/platform/Application.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using widgettest::WidgetTest;

namespace {

using engine::Size;
using engine::Vec2;

// Checks the wallet's geometry, its refresh on update and its handling of taps. SetUp registers
// plain frames of the sizes given here under the names of the wallet's art, so the expected
// positions can be computed from them. The tests write balances straight into the GameManager
// singleton, create or update a CashNode, and compare it with text widths measured by textWidth().
// A balance written after creation shows only once the wallet has been updated.
constexpr float kBackgroundWidth = 60, kBackgroundHeight = 20, kIconSide = 32;

class CashNodeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The caption is measured as the English word "CASH", so the language has to be fixed
        // before a wallet is created.
        engine::Application::setCurrentLanguage(engine::LanguageType::English);
        addFrame("formWalletBackground.png", kBackgroundWidth, kBackgroundHeight);
        addFrame("formCoin.png", kIconSide, kIconSide);
        addFrame("formSpecialCoin.png", kIconSide, kIconSide);
    }

    // Registers an opaque white image as both texture and sprite frame under one name. At 4 bytes
    // a pixel, a 60 x 20 frame takes 4800 bytes. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    static void addFrame(const std::string& name, float width, float height) {
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), w, h));
        engine::Texture* texture = engine::Director::getInstance()->getTextureCache()->addImage(&image, name);
        ASSERT_NE(texture, nullptr);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture), name);
    }

    // Scaled width of a label of the wallet's font and scale: the measure the layout works with.
    static float textWidth(const std::string& text) {
        engine::Label* label = engine::Label::createWithBitmapFont("fontMedium.fnt", text);
        // A label that could not be created measures 0, which the layout test rules out before it
        // compares widths.
        return label ? label->getContentSize().width * 0.8f : 0.0f;
    }

    static GameManager* profile() { return GameManager::getInstance(); }
};

TEST_F(CashNodeTest, TheWalletIsLaidOutAroundTheWidthOfTheNumber) {
    struct Case {
        int balance;
        const char* text;
    };
    // One, four and seven digits give no, one and two separators, so the separators count in the
    // measured width as well.
    const Case cases[] = {{5, "5"}, {1234, "1,234"}, {1234567, "1,234,567"}};
    // The icon is drawn at half size: 32 * 0.5 = 16 points.
    const float icon = kIconSide * 0.5f;
    const float caption = textWidth("CASH");
    // If the font gave no widths, the comparisons below would prove little, so the test stops
    // here.
    ASSERT_GT(caption, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before create(), because no frame runs in this test and the wallet must read the
        // balance while it is being built.
        profile()->_money = c.balance;
        CashNode* wallet = CashNode::create(false);
        ASSERT_NE(wallet, nullptr);
        ASSERT_EQ(wallet->getAmountLabel()->getString(), c.text);

        const float amount = textWidth(c.text);
        // The icon and the gaps around it take 1.5 * 16 = 24 points, on top of the two texts.
        const float width = 1.5f * icon + amount + caption;
        EXPECT_FLOAT_EQ(wallet->getContentSize().width, width);
        EXPECT_FLOAT_EQ(wallet->getContentSize().height, kBackgroundHeight * 2);
        EXPECT_EQ(wallet->getAnchorPoint(), Vec2(0.5f, 0.5f));

        const Vec2 centre(width / 2, kBackgroundHeight);
        EXPECT_EQ(wallet->getBackground()->getPosition(), centre);
        // The background is stretched to the content width plus two icon widths, 32 points more
        // than the content, while the content size itself leaves that margin out.
        EXPECT_FLOAT_EQ(wallet->getBackground()->getScaleX(), (width + 2 * icon) / kBackgroundWidth);
        EXPECT_FLOAT_EQ(wallet->getBackground()->getScaleY(), 2.0f);
        // The caption is anchored at its left end and sits at x 0, the number at its right end and
        // sits at the full width, so both texts run inwards from the edges.
        EXPECT_EQ(wallet->getCaptionLabel()->getPosition(), Vec2(0, centre.y));
        EXPECT_EQ(wallet->getAmountLabel()->getPosition(), Vec2(width, centre.y));
        // The number's left end is at width - amount, and the icon is placed 0.65 * 16 = 10.4
        // points to the left of it.
        EXPECT_FLOAT_EQ(wallet->getIcon()->getPositionX(), width - amount - 0.65f * icon);
        EXPECT_FLOAT_EQ(wallet->getIcon()->getPositionY(), centre.y);
        EXPECT_EQ(wallet->getCaptionLabel()->getAnchorPoint(), Vec2(0.0f, 0.5f));
        EXPECT_EQ(wallet->getAmountLabel()->getAnchorPoint(), Vec2(1.0f, 0.5f));
    }
}

TEST_F(CashNodeTest, AChangedBalanceShowsOnTheNextFrameAndWidensTheWalletBothWays) {
    profile()->_money = 999;
    CashNode* wallet = CashNode::create(false);
    wallet->setPosition(500, 300);
    scene->addChild(wallet);
    // Where each label is pinned: the caption's left end, the number's right end.
    auto worldX = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()).x; };
    const float captionBefore = worldX(wallet->getCaptionLabel());
    const float amountBefore = worldX(wallet->getAmountLabel());
    const float widthBefore = wallet->getContentSize().width;

    profile()->_money = 1000;
    // Writing the balance alone changes nothing on screen. The label follows when the next frame
    // updates the wallet.
    EXPECT_EQ(wallet->getAmountLabel()->getString(), "999");
    step();
    EXPECT_EQ(wallet->getAmountLabel()->getString(), "1,000");
    // Going from "999" to "1,000" adds a digit and a separator, and the caption stays the same, so
    // this is the growth of the whole wallet.
    const float grown = textWidth("1,000") - textWidth("999");
    ASSERT_GT(grown, 0.0f);
    EXPECT_FLOAT_EQ(wallet->getContentSize().width - widthBefore, grown);
    // The wallet is anchored at its middle, which stays at x 500, so each end moves outwards by
    // half the growth.
    EXPECT_NEAR(worldX(wallet->getCaptionLabel()), captionBefore - grown / 2, 1e-3f);
    EXPECT_NEAR(worldX(wallet->getAmountLabel()), amountBefore + grown / 2, 1e-3f);

    // An unchanged balance lays nothing out again.
    const unsigned layouts = wallet->getAmountLabel()->getLayoutCount();
    // Half a second of frames with the same balance. The counter would rise if the label were laid
    // out again on one of them.
    advance(0.5);
    EXPECT_EQ(wallet->getAmountLabel()->getLayoutCount(), layouts);
}

TEST_F(CashNodeTest, CoinAndSpecialCoinWalletsDifferInIconAndColourOnly) {
    profile()->_money = 4321;
    // Equal balances give texts of equal width, so a difference in size or icon position could
    // only come from the kind of wallet.
    profile()->_specialCoins = 4321;
    CashNode* coins = CashNode::create(false);
    CashNode* special = CashNode::create(true);
    EXPECT_EQ(coins->getIcon()->getFrameName(), "formCoin.png");
    EXPECT_EQ(special->getIcon()->getFrameName(), "formSpecialCoin.png");
    EXPECT_EQ(coins->getAmountLabel()->getColor(), engine::Color3B(255, 243, 47));
    EXPECT_EQ(special->getAmountLabel()->getColor(), engine::Color3B(149, 203, 38));
    EXPECT_EQ(coins->getContentSize(), special->getContentSize());
    EXPECT_EQ(coins->getIcon()->getPosition(), special->getIcon()->getPosition());
    EXPECT_EQ(coins->getAmountLabel()->getString(), special->getAmountLabel()->getString());

    profile()->_specialCoins = 7; // each follows its own balance
    // Neither wallet has been added to the scene, so update() is called by hand to make each read
    // its balance.
    special->update(0);
    coins->update(0);
    EXPECT_EQ(special->getAmountLabel()->getString(), "7");
    EXPECT_EQ(coins->getAmountLabel()->getString(), "4,321");
}

TEST_F(CashNodeTest, MissingArtLeavesAWalletThatStillCounts) {
    // Drops the frames registered in SetUp before the wallet is created, so it has to be built
    // without its art.
    engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    profile()->_money = 12;
    CashNode* wallet = CashNode::create(false);
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->getAmountLabel()->getString(), "12");
    EXPECT_TRUE(logContains("formWalletBackground.png"));
}

struct RecordingWalletDelegate : CashNodeDelegate {
    void didTapCoinsCashNode(CashNode*) override { calls.push_back("coins"); }
    void didTapSpecialCoinsCashNode(CashNode*) override { calls.push_back("special"); }
    // Callbacks append here, so a tap reported twice or to the wrong method shows up as well as a
    // missing one.
    std::vector<std::string> calls;
};

TEST_F(CashNodeTest, ATapReachesTheDelegateOnlyWhenThereIsOne) {
    int below = 0;
    // Counts the taps that get past the wallet. The item is 1024 x 768 and centred at (512, 384),
    // so there is no point in the window that misses it.
    auto* item = engine::MenuItemSprite::create(engine::Sprite::create(), nullptr, nullptr,
                                                [&](engine::Ref*) { ++below; });
    item->setContentSize(Size(1024, 768));
    item->setPosition(512, 384);
    scene->addChild(engine::Menu::create(item), -1); // a button under the whole window

    // Lives outside the loop, so its address stays valid for each wallet it is set on.
    RecordingWalletDelegate delegate;
    struct Case {
        bool special, withDelegate;
        Vec2 point;
        std::vector<std::string> calls;
        int belowTaps;
    };
    const Case cases[] = {
        {false, true, Vec2(500, 300), {"coins"}, 0},
        {true, true, Vec2(500, 300), {"special"}, 0},
        {false, true, Vec2(900, 700), {}, 1},  // off the wallet
        {false, false, Vec2(500, 300), {}, 1}, // no delegate: the wallet only shows
    };
    for (const Case& c : cases) {
        delegate.calls.clear();
        below = 0;
        CashNode* wallet = CashNode::create(c.special);
        wallet->setPosition(500, 300);
        if (c.withDelegate) wallet->delegate = &delegate;
        scene->addChild(wallet);
        tap(c.point);
        EXPECT_EQ(delegate.calls, c.calls) << c.special << c.withDelegate;
        // A wallet with a delegate keeps its tap from the button below; without one, or beside the
        // wallet, the button fires once.
        EXPECT_EQ(below, c.belowTaps) << c.special << c.withDelegate;
        // Without this, wallets of earlier cases would pile up at the same point and could take
        // the tap meant for the next one.
        wallet->removeFromParent();
    }
}

} // namespace
