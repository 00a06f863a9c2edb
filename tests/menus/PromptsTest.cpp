// The review and quit prompts: their panels, buttons, back key and the counters they touch.
#include <gmock/gmock.h>

#include "MenusFixture.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuLayer.h"
#include "menus/ModalPrompt.h"
#include "menus/QuitLayer.h"
#include "menus/QuitNode.h"
#include "menus/RateManager.h"
#include "menus/ReviewLayer.h"
#include "menus/ReviewNode.h"

namespace {

// Shows each prompt over the fixture's scene, drives it with taps or the back key, and then reads
// what is left: the scene's children, the stored counters, the sound log and the quit code. show()
// returns nothing, so the tests find a prompt again by its type or as the scene's last child.
// Plays are compared as differences from a count taken just before the action. A quit code of -1
// means that the application has not been asked to end.
class PromptsTest : public MenusTest {
protected:
    engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }

    // Looks only at the scene's direct children and keeps the last match. The result is nullptr
    // when no prompt of the type is up, so callers assert it before use.
    template <typename T> T* prompt() const {
        T* found = nullptr;
        for (engine::Node* child : scene()->getChildren())
            if (auto* p = dynamic_cast<T*>(child)) found = p;
        return found;
    }
    // The comparison with nullptr adds 0 or 1 for each child. Two prompts stacked by mistake give
    // 2 here, where prompt() would return one of them and hide the other.
    template <typename T> size_t countPrompts() const {
        size_t n = 0;
        for (engine::Node* child : scene()->getChildren())
            n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    // Gives nullptr when the prompt could not load its layout, a case the last test depends on.
    static engine::Node* panelOf(engine::Node* layer) {
        return layer->getChildByTag(ModalPrompt::kContentTag);
    }
    // The layer must have its panel, since the menu is looked up through it at once. A missing
    // menu, a missing tag or an item of another type gives nullptr.
    static engine::MenuItemSprite* button(engine::Node* layer, int tag) {
        engine::Node* menu = panelOf(layer)->getChildByTag(ModalPrompt::kMenuTag);
        return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
    }
};

// What both prompts build: the top of the scene, the veil fading to 128 over 1 s, the panel in
// the middle, the texts and the close button pressed additively.
TEST_F(PromptsTest, BothPromptsLayTheirPanelOverAVeilAtTheTopOfTheScene) {
    struct Case {
        const char* name;
        // A plain function pointer lets both prompts run through the same checks, with only the
        // string keys differing.
        void (*show)();
        const char* message;
        const char* button;
    };
    const Case cases[] = {
        {"review", &ReviewLayer::show, "MENU_RATE_MESSAGE", "MENU_RATE_BUTTON"},
        {"quit", &QuitLayer::show, "MENU_QUIT_MESSAGE", "MENU_QUIT_BUTTON_EXIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        engine::Node* layer = scene()->getChildren().back();
        EXPECT_EQ(layer->getLocalZOrder(), ModalPrompt::kSceneZ);
        auto* veil = dynamic_cast<engine::LayerColor*>(layer->getChildren().front());
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->getLocalZOrder(), 0);
        // Half way through the fade the opacity should be near 64. The bounds of 40 and 90 leave
        // room for the frames not landing exactly on 0.5 s.
        advance(0.5);
        EXPECT_GT(veil->getOpacity(), 40);
        EXPECT_LT(veil->getOpacity(), 90);
        // Brings the total to 1.1 s, just past the end of the fade, so the final opacity can be
        // compared exactly.
        advance(0.6);
        EXPECT_EQ(veil->getOpacity(), ModalPrompt::kVeilOpacity);

        engine::Node* panel = panelOf(layer);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 1);
        EXPECT_EQ(panel->getNormalizedPosition(), engine::Vec2(0.5f, 0.5f));
        auto* message = dynamic_cast<engine::Label*>(panel->getChildByTag(ModalPrompt::kMessageTag));
        auto* label = dynamic_cast<engine::Label*>(panel->getChildByTag(ModalPrompt::kConfirmLabelTag));
        ASSERT_NE(message, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(message->getString(), LocalizedString(c.message));
        // The check above would also pass if both sides held the bare key, so the text must differ
        // from the key too.
        EXPECT_NE(message->getString(), c.message) << "the strings file has the text";
        EXPECT_EQ(label->getString(), LocalizedString(c.button));
        EXPECT_EQ(message->getAlignment(), engine::TextHAlignment::Center);
        const float panelWidth = panel->getChildByTag(ModalPrompt::kPanelTag)->getBoundingBox().size.width;
        // The limit is 80% of the panel's width plus half a unit for rounding: a panel 300 wide
        // allows a text of 240.5.
        EXPECT_LE(message->getContentSize().width, 0.8f * panelWidth + 0.5f) << "wrapped within the panel";
        auto* pressed =
            dynamic_cast<engine::Sprite*>(button(layer, ModalPrompt::kCloseTag)->getSelectedImage());
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->getBlendFunc(), engine::kAdditive);
        EXPECT_TRUE(capture(c.name));
        // Takes the prompt away directly, without its close path, so that the next case's prompt
        // is again the last child of the scene.
        layer->removeFromParent();
    }
}

// All three ways out start from a count of 9 and an unrated version. Rating leaves the 9 and sets
// the flag, while closing and the back key both bring the count to 0 and leave the flag unset.
TEST_F(PromptsTest, TheReviewPromptsButtonsAndBackKeyEachRemoveItAndSetTheCounters) {
    enum class Way { Rate, Close, Back };
    struct Case {
        const char* name;
        Way way;
        const char* sound;
        int countAfter;
        bool rated;
    };
    const Case cases[] = {
        {"rate", Way::Rate, "buttonOpen.ogg", 9, true},
        {"close", Way::Close, "buttonClose.ogg", 0, false},
        {"back key", Way::Back, "buttonClose.ogg", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager must exist before the counters are written, because creating it under a
        // different stored version sets them back and would wipe the 9.
        RateManager::getInstance();
        store().setInt("RateEventCount", 9);
        store().setBool("LastVersionRated", false);
        ReviewLayer::show();
        advance(1.1);
        ReviewLayer* layer = prompt<ReviewLayer>();
        ASSERT_NE(layer, nullptr);
        const size_t sounds = countPlays(c.sound);
        if (c.way == Way::Back)
            backKey();
        else
            tapNode(button(layer, c.way == Way::Rate ? ModalPrompt::kConfirmTag : ModalPrompt::kCloseTag));
        // The removal can leave layer dangling, so it is checked by counting prompts and not
        // through that pointer.
        EXPECT_EQ(countPrompts<ReviewLayer>(), 0u);
        EXPECT_EQ(countPlays(c.sound), sounds + 1);
        EXPECT_EQ(store().getInt("RateEventCount"), c.countAfter);
        EXPECT_EQ(RateManager::getInstance()->isCurrentVersionRated(), c.rated);
        advance(0.1);
    }
}

TEST_F(PromptsTest, TouchesBesideThePromptsButtonsReachNothingUnderIt) {
    int taps = 0;
    engine::MenuItemSprite* under = addButtonUnder(engine::Vec2(100, 100), taps);
    // Proves that the button answers when nothing covers it. Without this, a count that stays at 1
    // below would say nothing about the prompts.
    tapNode(under);
    ASSERT_EQ(taps, 1);

    for (void (*show)() : {&ReviewLayer::show, &QuitLayer::show}) {
        show();
        // Only one frame passes, so touches must already be held back while the veil has hardly
        // begun to fade in.
        step();
        tapNode(under);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(scene()->getChildren().back()->getLocalZOrder(), ModalPrompt::kSceneZ) << "still shown";
        scene()->getChildren().back()->removeFromParent();
    }
    EXPECT_EQ(store().getInt("RateEventCount"), 0) << "a tap beside the buttons is no close";
    EXPECT_EQ(quitCode(), -1);
}

TEST_F(PromptsTest, BackInTheMainMenuOpensTheQuitPromptAndBackAgainClosesItEachTime) {
    MenuLayer* menu = MenuLayer::create(nullptr);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu, 5, 4);
    // The second round shows that the main menu gets the back key again once the prompt has gone.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Taken before the prompt opens, so the two checks below show that opening adds no close
        // sound and closing adds exactly one.
        const size_t closes = countPlays("buttonClose.ogg");
        backKey();
        ASSERT_EQ(countPrompts<QuitLayer>(), 1u);
        EXPECT_EQ(countPlays("buttonClose.ogg"), closes);
        backKey();
        EXPECT_EQ(countPrompts<QuitLayer>(), 0u);
        EXPECT_EQ(countPlays("buttonClose.ogg"), closes + 1);
        advance(0.1);
    }
    // The close button does the same.
    backKey();
    tapNode(button(prompt<QuitLayer>(), ModalPrompt::kCloseTag));
    EXPECT_EQ(countPrompts<QuitLayer>(), 0u);
    EXPECT_TRUE(menu->isVisible()) << "the menu under the prompt did not start a run";
    EXPECT_EQ(quitCode(), -1);
}

TEST_F(PromptsTest, TheQuitButtonEndsTheApplicationWithStatusZeroAndNothingFirst) {
    QuitLayer::show();
    advance(1.1);
    // The size of the whole log is kept, so a sound from any file would be noticed, not just one
    // of the button sounds.
    const size_t sounds = engine::AudioEngine::getLog().size();
    QuitLayer* layer = prompt<QuitLayer>();
    ASSERT_NE(layer, nullptr);
    tapView(engine::Vec2(5, 5)); // beside the panel: nothing
    EXPECT_EQ(quitCode(), -1);
    tapNode(button(layer, ModalPrompt::kConfirmTag));
    EXPECT_EQ(quitCode(), 0);
    EXPECT_EQ(engine::AudioEngine::getLog().size(), sounds) << "no sound before quitting";
}

TEST_F(PromptsTest, APromptWithoutItsLayoutShowsOnlyItsVeil) {
    // Both layouts must load from the normal files first, so that the failure further down can be
    // put down to the broken one.
    EXPECT_NE(ReviewNode::create(), nullptr);
    EXPECT_NE(QuitNode::create(), nullptr);
    writeFile("broken/Quit.ccbi", "not a layout");
    // Puts the temporary folder ahead of the others, so the name Quit.ccbi now leads to the
    // unreadable file.
    searchFirstIn(tempDir() + "/broken");
    EXPECT_EQ(QuitNode::create(), nullptr);
    // The layer has to accept a null panel: it still enters the scene and still answers the back
    // key, which does not depend on the panel.
    QuitLayer::show();
    QuitLayer* layer = prompt<QuitLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(panelOf(layer), nullptr);
    backKey();
    EXPECT_EQ(countPrompts<QuitLayer>(), 0u) << "the back key still closes it";
}

} // namespace
