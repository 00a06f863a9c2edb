// The main menu: what it shows before and after the tutorial and at ranks 9 and 10, the tap to
// play and the taps that are not one, the badges, the options clip with its rows and its touch
// catcher, and the back key.
#include <string>

#include "MenusFixture.h"
#include "career/MilitarRange.h"
#include "career/MissionLayer.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/MenuClip.h"
#include "menus/MenuLayer.h"
#include "menus/MultiplayerLayer.h"
#include "menus/QuitLayer.h"
#include "menus/SettingsLayer.h"
#include "poker/PokerLayer.h"
#include "rewards/AchievementLayer.h"
#include "rewards/DailyRewardLayer.h"
#include "shop/EquipmentPreviewNode.h"

namespace {

// Profile state is set before the menu is built, so a test calls reachLevel and sets its
// notification fields first, then showMenu. What happened is then read back from the node tree:
// visibility, tags, z order and frame names. The sheets added in SetUp come on top of the form and
// menu sheets that the base fixture registers.
class MenuLayerTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet :
             {"stats.plist", "rangeMini.plist", "cardLayout.plist", "cardLayoutBackground.plist"})
            frames->addSpriteFramesWithFile(sheet);
    }
    // Ranks passed so that the current one has this level.
    static void reachLevel(int level) {
        // Level 3, for instance, marks the ranks of levels 1 and 2 as rewarded. No mark is ever
        // taken back, so within one test this can only raise the level; calls must go upwards.
        for (MilitarRange* rank : MilitarRange::getRanges())
            if (rank->level < level) rank->setRewarded(true);
    }
    // The tutorial flag is written before create, so the menu is built with it in place. A failed
    // create is reported by EXPECT, since ASSERT cannot be used in a function that returns a
    // value. The closing step runs one frame, so that taps and positions refer to a menu that is
    // already in the running scene.
    MenuLayer* showMenu(bool tutorialDone = true) {
        GameManager::getInstance()->setTutorialDone(tutorialDone);
        MenuLayer* menu = MenuLayer::create(nullptr);
        EXPECT_NE(menu, nullptr);
        if (menu) scene()->addChild(menu, 5, 4);
        step();
        return menu;
    }
    // A node keeps its own visible flag when a parent is hidden, so the whole chain up to the root
    // is walked. A null node counts as shown because the loop never runs; check the pointer before
    // relying on the result.
    static bool shown(const engine::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }
    // A run start is recognised by the menu hiding itself, so no scene change has to be waited
    // for.
    static bool started(const MenuLayer* menu) { return !menu->isVisible(); }
    // Counts direct children only, and only those at kScreenZ, so a node of the same type placed
    // elsewhere in the menu does not count. Each match adds 1 through the conversion from bool.
    template <typename T> static size_t countScreens(const MenuLayer* menu) {
        size_t n = 0;
        for (engine::Node* child : menu->getChildren())
            n += dynamic_cast<T*>(child) != nullptr && child->getLocalZOrder() == MenuLayer::kScreenZ;
        return n;
    }
    // Rows are addressed by their order in the row menu. An index past the end gives nullptr,
    // which tapNode reports as a failed assertion instead of reading out of bounds.
    static engine::Node* row(const MenuLayer* menu, size_t index) {
        const auto& rows = menu->getClip()->getRowMenu()->getChildren();
        return index < rows.size() ? rows.at(index) : nullptr;
    }
    // Goes through the options button, so it also plays the sound and shows the touch catcher. The
    // advance of 0.3 lets the slide end; without it the rows would still be moving when a test
    // taps one.
    void openClip(MenuLayer* menu) {
        tapNode(menu->getOptionsItem());
        advance(0.3);
    }
    // Gives an empty string for a null node, for a node that is no sprite and for a sprite without
    // a frame, so a comparison with a frame name fails cleanly instead of crashing.
    static std::string frameOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }
};

TEST_F(MenuLayerTest, BeforeTheTutorialOnlyTheTapToPlayShowsAndATapStartsTheRun) {
    MenuLayer* menu = showMenu(false);
    // The buttons are hidden through their common menu, so the options item still exists and still
    // has a position that can be tapped below.
    EXPECT_FALSE(menu->getButtonMenu()->isVisible()) << "no options, shop or elite button";
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kRankBoxTag), nullptr);
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kPreviewTag), nullptr);
    EXPECT_EQ(menu->getEliteItem(), nullptr);
    ASSERT_NE(menu->getChildByTag(MenuLayer::kTapToPlayTag), nullptr);
    EXPECT_FALSE(menu->getChildByTag(MenuLayer::kEliteHintTag)->isVisible());
    // Where the options button would be: hidden, it takes nothing.
    tapNode(menu->getOptionsItem());
    // tapNode only works out a point and does not ask whether the node is visible. The touch
    // therefore lands where the hidden button sits, and has to fall through to the tap to play.
    EXPECT_TRUE(started(menu));
    EXPECT_FALSE(menu->getClip()->isOpen());
}

TEST_F(MenuLayerTest, AfterTheTutorialTheButtonsRankBoxAndPreviewShow) {
    // Level 2 is past the first rank but far below 10, so the rank box has a level to show while
    // the elite button must stay away.
    reachLevel(2);
    MenuLayer* menu = showMenu();
    ASSERT_TRUE(capture("main-menu"));
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    engine::MenuItemSprite* options = menu->getOptionsItem();
    engine::MenuItemSprite* shop = menu->getShopItem();
    ASSERT_TRUE(options && shop);
    EXPECT_TRUE(shown(options) && shown(shop));
    const engine::Rect optionsBox = options->getBoundingBox();
    EXPECT_FLOAT_EQ(optionsBox.getMaxX(), window.width) << "top-right corner";
    EXPECT_FLOAT_EQ(optionsBox.getMaxY(), window.height);
    // The shop button is placed by its position, not by its edge: at a width of 200 it stands 70
    // from the right side of the window.
    EXPECT_FLOAT_EQ(shop->getPositionX(), window.width - 0.35f * shop->getContentSize().width);
    EXPECT_FLOAT_EQ(shop->getBoundingBox().getMinY(), 0.0f);
    auto* preview = dynamic_cast<EquipmentPreviewNode*>(menu->getChildByTag(MenuLayer::kPreviewTag));
    ASSERT_NE(preview, nullptr);
    EXPECT_FLOAT_EQ(preview->getScale(), 0.35f);
    engine::Node* box = menu->getChildByTag(MenuLayer::kRankBoxTag);
    ASSERT_NE(box, nullptr);
    bool levelShown = false;
    for (engine::Node* child : box->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) levelShown = label->getString() == "Level 2";
    EXPECT_TRUE(levelShown);
    EXPECT_EQ(menu->getEliteItem(), nullptr) << "below rank level 10";
    EXPECT_EQ(shop->getChildByTag(MenuLayer::kBadgeTag), nullptr) << "no new items";
}

TEST_F(MenuLayerTest, AStoredEliteSettingCountsOnlyFromRankLevelTen) {
    // The setting is stored as on before the menu exists, which separates what is stored from what
    // counts: at rank level 9 neither the button nor the hint may follow it.
    setEliteModeSelected(true);
    reachLevel(9);
    MenuLayer* menu = showMenu();
    EXPECT_EQ(menu->getEliteItem(), nullptr);
    EXPECT_FALSE(menu->getChildByTag(MenuLayer::kEliteHintTag)->isVisible());
    // There is no item to tap at this level, so the handler is called directly. It has to check
    // the rank itself and leave the stored setting on.
    menu->didTapEliteModeItem();
    EXPECT_TRUE(isEliteModeSelected()) << "no toggle below level 10";
}

TEST_F(MenuLayerTest, AtRankTenTheToggleFlipsTheSettingAndItsFirstTapRemovesTheNewMark) {
    reachLevel(10);
    // Has to be set before showMenu, as the mark is looked for on the freshly built toggle.
    GameManager::getInstance()->_notificationEliteMode = true;
    MenuLayer* menu = showMenu();
    engine::MenuItemSprite* toggle = menu->getEliteItem();
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(toggle->getChildByTag(MenuLayer::kEliteNewTag), nullptr);
    engine::Node* hint = menu->getChildByTag(MenuLayer::kEliteHintTag);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(frameOf(toggle->getChildByTag(MenuLayer::kEliteSwitchTag)), "formButtonToggleOff.png");

    // One tap has several effects that must agree: the stored setting, the hint, the switch frame,
    // the colours and the removal of the mark.
    tapNode(toggle);
    EXPECT_FALSE(started(menu)) << "the toggle is no tap to play";
    EXPECT_TRUE(isEliteModeSelected());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(frameOf(toggle->getChildByTag(MenuLayer::kEliteSwitchTag)), "formButtonToggleOn.png");
    EXPECT_EQ(toggle->getChildByTag(MenuLayer::kEliteLabelTag)->getColor(), engine::Color3B(255, 196, 0));
    EXPECT_EQ(toggle->getNormalImage()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(toggle->getChildByTag(MenuLayer::kEliteNewTag), nullptr);
    // Reads the stored value rather than the field, so clearing the flag in memory alone would not
    // pass.
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("gameManagerNotificationEliteMode"))
        << "cleared and saved";

    advance(0.1);
    // The second tap must undo what the first did to the setting, the hint and the button colour.
    // The new mark has no such way back.
    tapNode(toggle);
    EXPECT_FALSE(isEliteModeSelected());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(toggle->getNormalImage()->getColor(), engine::Color3B(200, 200, 200));

    // A new menu reads the setting and shows no mark again.
    menu->removeFromParent();
    // The second tap left the setting off, so it is turned on again here. The new menu can then
    // show the hint only by reading the setting, not by inheriting anything from the old menu. The
    // old menu's pointers are not used after its removal, since the scene may have held the last
    // reference.
    setEliteModeSelected(true);
    MenuLayer* again = showMenu();
    EXPECT_EQ(again->getEliteItem()->getChildByTag(MenuLayer::kEliteNewTag), nullptr);
    EXPECT_TRUE(again->getChildByTag(MenuLayer::kEliteHintTag)->isVisible());
}

TEST_F(MenuLayerTest, OnlyATapThatNoButtonTakesStartsTheRunAndOnlyOnce) {
    reachLevel(10);
    MenuLayer* menu = showMenu();
    // The toggle is tapped first to show that a touch taken by a button does not also reach the
    // tap to play, which the same menu then accepts in the middle of the window.
    tapNode(menu->getEliteItem());
    EXPECT_FALSE(started(menu));
    advance(0.1);
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    // The middle of the window is the same point with y up or y down, so no conversion is needed
    // here.
    tapView(engine::Vec2(0.5f * window.width, 0.5f * window.height));
    EXPECT_TRUE(started(menu));
    // The disabled listener is checked instead of sending another touch: once it is off, no later
    // touch can start a second run while the first start is pending.
    EXPECT_FALSE(menu->getTouchListener()->isEnabled()) << "a second tap within the delay does nothing";
}

TEST_F(MenuLayerTest, ATapOnAButtonOfThePreviewStartsNoRun) {
    reachLevel(2);
    MenuLayer* menu = showMenu();
    auto* preview = dynamic_cast<EquipmentPreviewNode*>(menu->getChildByTag(MenuLayer::kPreviewTag));
    ASSERT_NE(preview, nullptr);
    // The preview is a child with buttons of its own, apart from the menu's button row, so its
    // touches need their own check that they do not also count as a tap to play.
    tapNode(preview->getAvatarItem());
    EXPECT_FALSE(started(menu)) << "the preview's button opens the shop instead";
}

TEST_F(MenuLayerTest, TheBadgesCountNewItemsAndTheTwoPlayerUnlock) {
    struct Case {
        int newItems;
        bool multiplayer;
        const char* shopText; // "" for no badge
    };
    // The cases cover no badge at all, both badges with a two-digit count, and the shop badge
    // alone. The last one shows that the two badges do not depend on each other.
    for (const Case& c : {Case{0, false, ""}, Case{12, true, "12"}, Case{1, false, "1"}}) {
        SCOPED_TRACE(c.newItems);
        GameManager::getInstance()->_newItems = c.newItems;
        GameManager::getInstance()->_notificationMultiplayer = c.multiplayer;
        MenuLayer* menu = showMenu();
        engine::Node* shopBadge = menu->getShopItem()->getChildByTag(MenuLayer::kBadgeTag);
        engine::Node* optionsBadge = menu->getOptionsItem()->getChildByTag(MenuLayer::kBadgeTag);
        // An empty shopText means that no badge may exist: the first character is then the
        // terminator, so the expected side is false. ASSERT stops the test before a missing badge
        // could be read.
        ASSERT_EQ(shopBadge != nullptr, *c.shopText != '\0');
        if (shopBadge) {
            // The label is taken as the first child of the badge, so a node added to the badge
            // before it would break this lookup.
            auto* label = dynamic_cast<engine::Label*>(shopBadge->getChildren().front());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), c.shopText);
        }
        ASSERT_EQ(optionsBadge != nullptr, c.multiplayer);
        if (optionsBadge) {
            EXPECT_EQ(dynamic_cast<engine::Label*>(optionsBadge->getChildren().front())->getString(), "1");
        }
        // Each case builds its own menu, and the old one must go first, or several menus would lie
        // in the scene and take touches together.
        menu->removeFromParent();
    }
}

TEST_F(MenuLayerTest, TheClipHasFiveRowsAtRankTwoAndSixFromRankThree) {
    // The order 2, then 3 matters, because reachLevel cannot lower the rank again.
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        reachLevel(level);
        GameManager::getInstance()->_notificationMultiplayer = true;
        // The clip is neither added to the scene nor stepped, so what is checked is the layout
        // that create leaves behind, before any action moves it.
        MenuClip* clip = MenuClip::create(nullptr);
        ASSERT_NE(clip, nullptr);
        const auto& rows = clip->getRowMenu()->getChildren();
        ASSERT_EQ(rows.size(), level == 2 ? 5u : 6u);
        // The extra row is the last one, so the five others keep their indexes at both ranks. It
        // carries the new mark because the notification was set before create.
        if (level == 3) {
            EXPECT_NE(rows.back()->getChildByTag(MenuClip::kNewMarkTag), nullptr);
        }
        // Rows stacked from the top of the window, the menu at scale 1 while they fit.
        const float window = engine::Director::getInstance()->getWindowSize().height;
        EXPECT_FLOAT_EQ(clip->getRowMenu()->getScale(), 1.0f);
        // The row menu's origin is the top edge and y grows upwards, so the first row's centre
        // lies half its height below zero: a row 120 high sits at -60.
        EXPECT_FLOAT_EQ(rows.front()->getPositionY(), -0.5f * rows.front()->getContentSize().height);
        EXPECT_FLOAT_EQ(clip->getContentSize().height, window);
        // The clip is as high as the window and placed by its centre. With a window 768 high,
        // closed means a centre at 1152, covering 768 to 1536, and open means 384, covering 0 to
        // 768.
        EXPECT_FLOAT_EQ(clip->getClosedPosition().y, 1.5f * window) << "wholly above the screen";
        EXPECT_FLOAT_EQ(clip->getOpenPosition().y, 0.5f * window);
        EXPECT_EQ(clip->getPosition(), clip->getClosedPosition());
    }
}

TEST_F(MenuLayerTest, RowsTallerThanTheWindowShrinkTheRowMenu) {
    // The frame is made low before create, as the row scale is expected to be right as soon as the
    // clip exists.
    view()->setFrameSize(1024, 400);
    reachLevel(3);
    MenuClip* clip = MenuClip::create(nullptr);
    ASSERT_NE(clip, nullptr);
    float total = 0.0f;
    for (engine::Node* row : clip->getRowMenu()->getChildren())
        total += row->getContentSize().height;
    ASSERT_GT(total, 400.0f);
    // The scale is the window height divided by the height of all rows: rows of 800 in total would
    // give 0.5, which makes them fill the 400 exactly. The assertion before it ensures that
    // shrinking is really needed.
    EXPECT_FLOAT_EQ(clip->getRowMenu()->getScale(), 400.0f / total);
}

TEST_F(MenuLayerTest, ATouchOutsideTheOpenClipRaisesItWithoutARunOrAButton) {
    reachLevel(3);
    MenuLayer* menu = showMenu();
    engine::Node* swallow = menu->getChildByTag(MenuLayer::kSwallowTag);
    EXPECT_FALSE(swallow->isVisible());
    // countPlays counts from the start of the test, so each check compares with a count taken just
    // before the action.
    size_t sounds = countPlays("menu.ogg");
    openClip(menu);
    MenuClip* clip = menu->getClip();
    EXPECT_TRUE(clip->isOpen());
    EXPECT_TRUE(swallow->isVisible());
    EXPECT_EQ(clip->getPosition(), clip->getOpenPosition());
    EXPECT_EQ(countPlays("menu.ogg"), sounds + 1);
    ASSERT_TRUE(capture("main-menu-clip"));

    // On the shop button, under the catcher: the clip closes, the shop does not open.
    sounds = countPlays("menu.ogg");
    const size_t opens = countPlays("buttonOpen.ogg");
    // The tap is aimed at the shop button on purpose: it is a place where a touch passing through
    // the catcher would have a visible effect. One touch must close the clip and do nothing else.
    tapNode(menu->getShopItem());
    EXPECT_FALSE(clip->isOpen());
    EXPECT_FALSE(swallow->isVisible());
    EXPECT_EQ(countPlays("menu.ogg"), sounds + 1);
    EXPECT_EQ(countPlays("buttonOpen.ogg"), opens) << "the shop button was not pressed";
    EXPECT_FALSE(started(menu));
    // The state flips at once, while the position follows over time, so isOpen is checked before
    // this advance and the position after it.
    advance(0.3);
    EXPECT_EQ(clip->getPosition(), clip->getClosedPosition());

    // Closed, the catcher lets the tap to play through.
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    advance(0.3);
    // The same kind of touch that closed the clip must now start a run, which proves that the
    // catcher stops taking touches when it is hidden.
    tapView(engine::Vec2(0.5f * window.width, 0.5f * window.height));
    EXPECT_TRUE(started(menu));
}

TEST_F(MenuLayerTest, AQuickOpenAndCloseEndsAtTheLastTarget) {
    MenuLayer* menu = showMenu();
    MenuClip* clip = menu->getClip();
    // The calls come while the previous move is still running: 0.1 into the opening it closes, and
    // 0.05 later it opens again. If an old move were left running beside the new one, the clip
    // could end at the wrong place. The advance of 0.5 is longer than a whole slide.
    menu->openClip(false);
    advance(0.1);
    menu->closeClip(false);
    advance(0.05);
    menu->openClip(false);
    menu->openClip(false); // already open: no second move
    advance(0.5);
    EXPECT_EQ(clip->getPosition(), clip->getOpenPosition());
    menu->closeClip(false);
    advance(0.1);
    menu->openClip(false);
    advance(0.05);
    menu->closeClip(false);
    advance(0.5);
    EXPECT_EQ(clip->getPosition(), clip->getClosedPosition());
    // All calls passed false, and none of them may play the slide sound, unlike an opening by the
    // options button.
    EXPECT_EQ(countPlays("menu.ogg"), 0u);
}

TEST_F(MenuLayerTest, EachRowOpensItsScreenOverTheMenuAndRaisesTheClip) {
    // Level 3 is the lowest of the tested ranks with the sixth row, which the last case needs.
    reachLevel(3);
    GameManager::getInstance()->_notificationMultiplayer = true;
    MenuLayer* menu = showMenu();
    struct Case {
        size_t row;
        std::function<size_t(const MenuLayer*)> count;
    };
    // The index is the row's place in the clip and the function counts the screen type it must
    // open, so a change in the row order has to be repeated here.
    const Case cases[] = {
        {0, countScreens<SettingsLayer>}, {1, countScreens<AchievementLayer>},
        {2, countScreens<MissionLayer>},  {3, countScreens<DailyRewardLayer>},
        {4, countScreens<PokerLayer>},    {5, countScreens<MultiplayerLayer>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        openClip(menu);
        // Taken after openClip, so that the sound of the opening itself is not counted against the
        // row.
        const size_t sounds = countPlays("menu.ogg"), opens = countPlays("buttonOpen.ogg");
        const size_t children = menu->getChildrenCount();
        tapNode(row(menu, c.row));
        EXPECT_EQ(c.count(menu), 1u);
        // Together with the count by type this shows that exactly one node was added, so the tap
        // opened no second screen beside the expected one.
        EXPECT_EQ(menu->getChildrenCount(), children + 1);
        EXPECT_EQ(countPlays("buttonOpen.ogg"), opens + 1);
        EXPECT_EQ(countPlays("menu.ogg"), sounds) << "a row plays the open sound only";
        EXPECT_FALSE(menu->getClip()->isOpen());
        EXPECT_FALSE(menu->getChildByTag(MenuLayer::kSwallowTag)->isVisible());
        EXPECT_FALSE(started(menu));
        if (c.row == 5) {
            // Opening the screen clears the flag in memory and in the store, but the mark on the
            // existing row stays, since the row was built earlier.
            EXPECT_FALSE(GameManager::getInstance()->_notificationMultiplayer);
            EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("gameManagerNotificationMultiplayer"))
                << "cleared and saved";
            EXPECT_NE(row(menu, 5)->getChildByTag(MenuClip::kNewMarkTag), nullptr)
                << "until the menu is rebuilt";
        }
        // Close what opened, as its own code does.
        for (engine::Node* child : menu->getChildren())
            if (child->getLocalZOrder() == MenuLayer::kScreenZ) {
                // The loop must end right after the removal, because it changes the list being
                // walked.
                child->removeFromParent();
                break;
            }
        // Lets the raised clip come to rest before the next case opens it again.
        advance(0.3);
    }
}

TEST_F(MenuLayerTest, TheClipDecodesItsHeaviestScreensSheetsAheadWhileItOpens) {
    reachLevel(3);
    MenuLayer* menu = showMenu();
    // The textures are dropped after the menu is up, so the sheets can only be back in the cache
    // if opening the clip asks for them.
    AchievementLayer::removeTextures(); // as a run start leaves them
    PokerLayer::removeTextures();
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const char* font : {"fontSmall.png", "fontLarge.png"}) // the game's scene loads its fonts
        cache->addImage(font);
    // What the game thread decodes itself: files nobody asked for ahead, and files asked for
    // ahead but not decoded yet when used.
    auto gameThreadDecodes = [cache] {
        // Both counters are needed: a sheet requested ahead but not ready in time would stall the
        // game thread as well, yet would not show up in the first counter.
        return cache->getDecodesOnGameThread() + cache->getLateDecodesAhead();
    };
    auto openClipAndLetItDecode = [&] {
        openClip(menu);
        waitForFirstPrefetches();
    };
    openClipAndLetItDecode();
    // The baseline is taken once the first decoding ahead is over, so any later rise comes from
    // the screens themselves.
    const uint64_t decodes = gameThreadDecodes();
    for (size_t index : {size_t(1), size_t(4)}) { // the achievements, then poker
        SCOPED_TRACE(index);
        tapNode(row(menu, index));
        step(); // drawn once
        for (engine::Node* child : menu->getChildren())
            if (child->getLocalZOrder() == MenuLayer::kScreenZ) {
                child->removeFromParent();
                break;
            }
        // Tapping a row closed the clip, so it has to be opened again before the next row can be
        // tapped.
        openClipAndLetItDecode();
    }
    EXPECT_EQ(gameThreadDecodes(), decodes) << "both screens found their sheets decoded ahead";
}

TEST_F(MenuLayerTest, TheBackKeyOpensTheQuitPromptEvenOverAScreenOfTheClip) {
    MenuLayer* menu = showMenu();
    openClip(menu);
    tapNode(row(menu, 0));
    ASSERT_EQ(countScreens<SettingsLayer>(menu), 1u);
    backKey();
    // The settings screen must survive the key, and the prompt is looked for as the scene's last
    // child, not as a child of the menu.
    EXPECT_EQ(countScreens<SettingsLayer>(menu), 1u) << "the screen does not get the key";
    EXPECT_TRUE(dynamic_cast<QuitLayer*>(scene()->getChildren().back()) != nullptr);
}

} // namespace
