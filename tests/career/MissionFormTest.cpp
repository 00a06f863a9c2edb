// The missions form, its pop-up and its rows: what the list shows for open and done missions,
// the skip view's two modes, the paid skip, the width override and the row's default size.
#include <string>
#include <vector>

#include "CareerScreenFixture.h"
#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "career/MissionForm.h"
#include "career/MissionLayer.h"
#include "career/MissionRow.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/CashNode.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shop/ShopScene.h"

namespace {

constexpr int kSurfRank = 11; // its third mission needs the surf vehicle
// Zero-based, so 2 is the third mission. The same index picks the row, the skip button and the
// entry in Mission::getMissions.
constexpr int kSurfMission = 2;

class MissionFormTest : public CareerScreenTest {
protected:
    // A width of 0 keeps the form's own width, and a null parent means the fixture's current
    // scene. The step after adding the form runs before a test looks at it. When creation fails,
    // the failure is recorded here and null is returned, so callers still need their own ASSERT
    // before using the form.
    MissionForm* addForm(float width = 0.0f, engine::Node* parent = nullptr) {
        MissionForm* form = MissionForm::create(true, true, width);
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->setPosition(512, 384);
        (parent ? parent : scene())->addChild(form);
        step();
        return form;
    }
    // The skip view must be open, because getSkipView() is used without a null check. A missing
    // menu or a missing tag gives null, which the paid-skip test uses to show that the main button
    // is gone.
    static engine::MenuItemSprite* skipButton(MissionForm* form, int tag) {
        auto* menu =
            static_cast<engine::Menu*>(form->getSkipView()->getChildByTag(MissionForm::kSkipMenuTag));
        return menu ? static_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
    }
    // Looks at direct children only and keeps their order. Children that are not labels are
    // skipped, so a button's list holds just its captions.
    static std::vector<std::string> labelsIn(const engine::Node* node) {
        std::vector<std::string> texts;
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
};

TEST_F(MissionFormTest, TwoDoneMissionsHideTheirSkipButtonsOnTheFormAndThePopUp) {
    setUpMissions(2, 1);
    // Declared outside the loop because the back key check at the end still needs the pop-up made
    // in the second round.
    MissionLayer* popUp = nullptr;
    // The plain form comes first, so the pop-up is what remains in the scene when the loop ends
    // and the back key is pressed.
    for (bool inPopUp : {false, true}) {
        SCOPED_TRACE(inPopUp ? "pop-up" : "form");
        MissionForm* form = nullptr;
        if (inPopUp) {
            // Takes the first round's form out, so the pop-up's form is the one left to receive
            // the taps.
            scene()->removeAllChildren();
            popUp = MissionLayer::create();
            ASSERT_NE(popUp, nullptr);
            scene()->addChild(popUp);
            step();
            form = popUp->getForm();
        } else {
            form = addForm();
        }
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getTitleLabel()->getString(), "Missions");
        EXPECT_EQ(static_cast<engine::Label*>(form->getChildByTag(MissionForm::kLevelTag))->getString(),
                  "Level 1");
        const std::vector<Mission*> missions = Mission::getMissions(MilitarRange::getCurrentRange()->type);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(form->getRow(i), nullptr);
            // Compares pointers: a row shows the very Mission object of the rank's list, in the
            // same place, not a copy of it.
            EXPECT_EQ(form->getRow(i)->getMission(), missions[i]);
            // The form's rows never pulse, even for a reward that waits.
            EXPECT_EQ(form->getRow(i)->getIcon()->getChildByTag(MissionRow::kPulseTag), nullptr);
            // Two missions are done, so indexes 0 and 1 hide button and caption while 2 and 3 show
            // them.
            EXPECT_EQ(form->getSkipButton(i)->isVisible(), i >= 2);
            EXPECT_EQ(form->getSkipCaption(i)->isVisible(), i >= 2);
            EXPECT_EQ(form->getSkipCaption(i)->getString(), "Skip");
            // All captions share one scale, the hidden ones included, so no button's text looks
            // larger than its neighbours'.
            EXPECT_EQ(form->getSkipCaption(i)->getScale(), form->getSkipCaption(0)->getScale());
        }
        EXPECT_EQ(form->getRow(4), nullptr);
        EXPECT_EQ(form->getRow(-1), nullptr);
        // A done mission's button does nothing; an open one opens the skip view.
        form->didTapSkipItem(form->getSkipButton(0));
        // The handler was called directly on the hidden button, so this proves that the handler
        // itself refuses a done mission, not just that the button is out of sight.
        EXPECT_EQ(form->getSkipView(), nullptr);
        tapOn(form->getSkipButton(2));
        ASSERT_NE(form->getSkipView(), nullptr);
        EXPECT_EQ(form->getTitleLabel()->getString(), "Skip mission");
        // The form has two modes: while the skip view is open, the list's menu and rows are hidden
        // and the title changes. Back has to undo this, as checked below.
        EXPECT_FALSE(form->getMenu()->isVisible());
        EXPECT_FALSE(form->getRow(0)->isVisible());
        tapOn(skipButton(form, MissionForm::kSkipBackButtonTag));
        EXPECT_EQ(form->getSkipView(), nullptr);
        EXPECT_TRUE(form->getRow(0)->isVisible());
    }
    // Missions whose family gives no icon yet show none, without a log line for it.
    EXPECT_EQ(countLogLines("unknown sprite frame"), 0);
    // The pop-up closes on the back key.
    engine::RefPtr<MissionLayer> hold(popUp);
    // The reference taken just above keeps the layer alive once the key has removed it from the
    // scene. Without it, reading getParent() afterwards could touch a deleted object.
    backKey();
    EXPECT_EQ(popUp->getParent(), nullptr);
}

TEST_F(MissionFormTest, ASkipIsPaidOnceWithExactlyThePriceAndNeverPaysTheReward) {
    reachRank(kSurfRank); // the surf vehicle is not owned: the paid skip
    std::vector<Mission*> missions = setUpMissions(0, 0);
    Mission* mission = missions[kSurfMission];
    GameManager* profile = GameManager::getInstance();
    // One below the price, the nearest balance that must still be refused.
    profile->_specialCoins = mission->skipPrice - 1;
    // Kept so that the end can show the ordinary coins unchanged: the skip marks the mission as
    // rewarded without paying its reward.
    const int coins = profile->_money;
    MissionForm* form = addForm();
    ASSERT_NE(form, nullptr);
    form->didTapSkipItem(form->getSkipButton(kSurfMission));
    engine::Node* view = form->getSkipView();
    ASSERT_NE(view, nullptr);
    engine::MenuItemSprite* buy = skipButton(form, MissionForm::kSkipMainButtonTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(labelsIn(buy), std::vector<std::string>{std::to_string(mission->skipPrice)});
    auto* wallet = dynamic_cast<CashNode*>(view->getChildByTag(MissionForm::kWalletTag));
    ASSERT_NE(wallet, nullptr);

    tapOn(buy); // one special coin short: nothing
    EXPECT_FALSE(mission->isAccomplished());
    EXPECT_EQ(profile->_specialCoins, mission->skipPrice - 1);
    // The same pointer as before, so the refused tap neither closed nor rebuilt the view.
    EXPECT_EQ(form->getSkipView(), view);

    // Exactly the price has to be enough. The balance then ends at 0 and the spent total grows by
    // the price.
    profile->_specialCoins = mission->skipPrice;
    const int spent = profile->_specialCoinsSpent;
    tapOn(buy);
    EXPECT_TRUE(mission->isAccomplished());
    EXPECT_TRUE(mission->isRewarded()); // not waiting: the end-of-run screen pays nothing
    EXPECT_EQ(profile->_specialCoins, 0);
    EXPECT_EQ(profile->_specialCoinsSpent, spent + mission->skipPrice);
    EXPECT_EQ(profile->_money, coins);
    // The skip view shows the done mission and the new balance.
    view = form->getSkipView();
    // Fetched again, along with the wallet below, because pointers from before the payment need
    // not belong to what is shown now.
    ASSERT_NE(view, nullptr);
    step();
    wallet = dynamic_cast<CashNode*>(view->getChildByTag(MissionForm::kWalletTag));
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->getAmountLabel()->getString(), "0");
    // Once the mission is done there is no main button left, so a second payment cannot be started
    // from this view.
    EXPECT_EQ(skipButton(form, MissionForm::kSkipMainButtonTag), nullptr);
    tapOn(form); // a tap on nothing: still the same view
    // After a payment the view closes without a tap. By the end of this advance the form must be
    // back on its list, with the skipped mission's button hidden.
    advance(2.1);
    EXPECT_EQ(form->getSkipView(), nullptr);
    EXPECT_FALSE(form->getSkipButton(kSurfMission)->isVisible());

    // Stored: a restart finds the skip done and paid.
    restart();
    // Missions and profile are asked for again after the restart, so these values come from what
    // was stored and not from the objects used above.
    Mission* stored = Mission::getMissions(MilitarRange::getCurrentRange()->type)[kSurfMission];
    EXPECT_TRUE(stored->isAccomplished());
    EXPECT_TRUE(stored->isRewarded());
    EXPECT_EQ(GameManager::getInstance()->_specialCoins, 0);
}

TEST_F(MissionFormTest, AMissionNeedingAnOwnedVehicleSendsThePlayerToTheShop) {
    reachRank(kSurfRank);
    setUpMissions(0, 0);
    VehicleConfig* surf = VehicleConfig::getVehicle(VehicleType::Surf);
    // Owning the vehicle is what changes the skip view: the main button reads "Shop" instead of a
    // price, and there is no wallet.
    surf->setIsPurchased(true);
    // A balance that stays at 1000 shows that the shop route costs nothing.
    GameManager::getInstance()->_specialCoins = 1000;

    // Inside the shop: only the sound.
    ShopScene* shop = ShopScene::create(false);
    ASSERT_NE(shop, nullptr);
    engine::Director::getInstance()->replaceScene(shop);
    step();
    // The form is a child of the shop, and the shop is the running scene, which is the case in
    // which no scene change may follow.
    MissionForm* inShop = addForm(0.0f, shop);
    ASSERT_NE(inShop, nullptr);
    inShop->didTapSkipItem(inShop->getSkipButton(kSurfMission));
    engine::MenuItemSprite* go = skipButton(inShop, MissionForm::kSkipMainButtonTag);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(labelsIn(go), std::vector<std::string>{"Shop"});
    EXPECT_EQ(inShop->getSkipView()->getChildByTag(MissionForm::kWalletTag), nullptr);
    inShop->didTapGoToShop(go);
    // No next scene is queued: the player is already in the shop.
    EXPECT_EQ(SceneManager::getInstance()->getNextScene(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->_specialCoins, 1000);

    // From the game-over screen: the shop, on the vehicle, taking the run over.
    engine::Scene* play = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(play);
    step();
    MissionForm* form = addForm(0.0f, play);
    ASSERT_NE(form, nullptr);
    // Set before the tap, since the handler hands it on: the shop made below has takeRunState set.
    form->openedFromGameOver = true;
    form->didTapSkipItem(form->getSkipButton(kSurfMission));
    form->didTapGoToShop(skipButton(form, MissionForm::kSkipMainButtonTag));
    // The shop is only queued here. The test reads it as the next scene without entering it.
    auto* next = dynamic_cast<ShopScene*>(SceneManager::getInstance()->getNextScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->itemToShow, surf);
    EXPECT_TRUE(next->takeRunState);
    EXPECT_FALSE(Mission::getMissions(MilitarRange::getCurrentRange()->type)[kSurfMission]->isAccomplished());
}

TEST_F(MissionFormTest, AWidthStretchesThePanelSidewaysOnly) {
    MissionForm* plain = addForm(0.0f);
    ASSERT_NE(plain, nullptr);
    // The natural size is the unit for every comparison below, so the test holds whatever size the
    // layout has.
    const engine::Size size = plain->getContentSize();
    MissionForm* wide = addForm(1.5f * size.width);
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->getContentSize().width, 1.5f * size.width);
    EXPECT_FLOAT_EQ(wide->getContentSize().height, size.height);
    // Stretching by 1.5 multiplies x positions and leaves y alone: a child at (100, 40) would move
    // to (150, 40).
    for (int tag : {MissionForm::kLevelTag, MissionForm::kFirstPlaceholderTag, MissionForm::kPanelTag}) {
        EXPECT_FLOAT_EQ(wide->getChildByTag(tag)->getPositionX(),
                        1.5f * plain->getChildByTag(tag)->getPositionX());
        EXPECT_FLOAT_EQ(wide->getChildByTag(tag)->getPositionY(), plain->getChildByTag(tag)->getPositionY());
    }
    EXPECT_FLOAT_EQ(wide->getSkipButton(0)->getPositionX(), 1.5f * plain->getSkipButton(0)->getPositionX());
    EXPECT_FLOAT_EQ(wide->getRow(0)->getContentSize().width, 1.5f * plain->getRow(0)->getContentSize().width);
    EXPECT_FLOAT_EQ(wide->getRow(0)->getContentSize().height, plain->getRow(0)->getContentSize().height);
    // The panel is widened through its horizontal scale, while its vertical scale stays as in the
    // plain form.
    EXPECT_FLOAT_EQ(wide->getChildByTag(MissionForm::kPanelTag)->getScaleX(),
                    1.5f * plain->getChildByTag(MissionForm::kPanelTag)->getScaleX());
    EXPECT_FLOAT_EQ(wide->getChildByTag(MissionForm::kPanelTag)->getScaleY(),
                    plain->getChildByTag(MissionForm::kPanelTag)->getScaleY());
}

TEST_F(MissionFormTest, TheLastRankSaysThereAreNoMoreMissions) {
    reachRank(MilitarRange::kNumRanges);
    MissionForm* form = addForm();
    ASSERT_NE(form, nullptr);
    auto* noMore = dynamic_cast<engine::Label*>(form->getChildByTag(MissionForm::kNoMoreTag));
    ASSERT_NE(noMore, nullptr);
    EXPECT_EQ(noMore->getString(), "No more missions: you have reached the top rank!");
    EXPECT_FALSE(form->getMenu()->isVisible());
    EXPECT_EQ(form->getRow(0), nullptr);
    // There is no row 0 at the top rank, so the handler must leave the skip view closed whatever
    // it is given.
    form->didTapSkipItem(form->getSkipButton(0));
    EXPECT_EQ(form->getSkipView(), nullptr);
}

TEST_F(MissionFormTest, ARowWithoutASizeTakesFiveIconsByOneAndAFifth) {
    Mission* mission = Mission::getMissions(MilitarRange::getCurrentRange()->type)[0];
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(MissionRow::kSizeFrame);
    ASSERT_NE(frame, nullptr);
    // A size of 0 by 0 asks for the default, worked out from the frame's original size: a 40 by 40
    // frame would give a row of 200 by 48.
    MissionRow* row = MissionRow::create(mission, engine::Size(0, 0), false);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->getContentSize().width, 5.0f * frame->getOriginalSize().width);
    EXPECT_FLOAT_EQ(row->getContentSize().height, 1.2f * frame->getOriginalSize().height);
    // A row needs a mission. Without one, create returns null even when the size is valid.
    EXPECT_EQ(MissionRow::create(nullptr, engine::Size(100, 20), false), nullptr);
    // Half-transparent for the HUD.
    row->enableTransparency();
    EXPECT_EQ(row->getIcon()->getOpacity(), 128);
    EXPECT_EQ(row->getTextLabel()->getOpacity(), 128);
}

TEST_F(MissionFormTest, AFormWithoutItsLayoutTagsIsNotMade) {
    writeFile("untagged/Missions.ccbi", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>root</key>"
                                        "<dict><key>children</key><array/></dict></dict></plist>");
    // Puts the folder with the empty layout ahead in the search, so this Missions.ccbi is found in
    // place of the real one. Its root has no children, so no tagged child can be found.
    searchFirstIn(tempDir() + "/untagged");
    EXPECT_EQ(MissionForm::create(true, true, 0.0f), nullptr);
    // Counted before the pop-up is tried, because that attempt could log the same line again.
    EXPECT_EQ(countLogLines("Missions.ccbi lacks a tagged child"), 1);
    EXPECT_EQ(MissionLayer::create(), nullptr);
}

} // namespace
