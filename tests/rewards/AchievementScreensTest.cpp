// The achievements screen: the uniform covering the screen, 72 medals on 7 rows dimmed while not
// accomplished, the slide in and out, the back key, and a medal's card that any tap closes.
#include <cmath>
#include <vector>

#include "career/MilitarRange.h"
#include "common/ScreenFixture.h"
#include "core/ui/AutoRemoveLayerColor.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "rewards/Achievement.h"
#include "rewards/AchievementLayer.h"
#include "rewards/AchievementNode.h"

namespace {

// Opens the real layer on the fixture's scene and inspects its nodes. Tests move time on by hand
// with advance, so the position in a slide is known at each check.
class AchievementScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base goes first, since the sheets are loaded into what it sets up.
        ScreenTest::SetUp();
        useSheets({"form.plist"});
        // The temporary string lives until the end of the statement, so its c_str() is valid
        // during the call but not after it.
        for (int i = 1; i <= 19; ++i)
            useSheets({("achievement" + std::to_string(i) + ".plist").c_str()});
        for (int i = 1; i <= 41; ++i)
            useSheets({("range" + std::to_string(i) + ".plist").c_str()});
    }
    // Kept by the test too, so it can be looked at once it has left the scene.
    AchievementLayer* open() {
        // A failed create is reported but not added to the scene, and null is returned, so a test
        // that goes on to use the screen should assert on it first.
        AchievementLayer* screen = AchievementLayer::create();
        EXPECT_NE(screen, nullptr);
        if (screen) scene()->addChild(screen, 3);
        _kept.emplace_back(screen);
        return screen;
    }
    // Holds a reference to each opened screen until the fixture is destroyed, which is after
    // TearDown. Without it, asking a removed screen for its parent would read freed memory.
    std::vector<engine::RefPtr<AchievementLayer>> _kept;
    // Keeps the menu's child order, which the tests rely on: medal k belongs to entry k of the
    // achievement table. Without a menu the result is empty.
    static std::vector<engine::MenuItemSprite*> medalsOf(AchievementLayer* screen) {
        std::vector<engine::MenuItemSprite*> medals;
        if (engine::Menu* menu = screen->getMedals())
            for (engine::Node* child : menu->getChildren())
                if (auto* medal = dynamic_cast<engine::MenuItemSprite*>(child)) medals.push_back(medal);
        return medals;
    }
    // Searches the whole log for an exact file name, so clear the log before the action whose
    // sound is wanted, or an earlier play would match.
    static bool played(const std::string& file) {
        for (const auto& entry : engine::AudioEngine::getLog())
            if (entry.call == "play" && entry.file == file) return true;
        return false;
    }
    // Looks at direct children only and returns the first match; null means that no card is open.
    AutoRemoveLayerColor* cardPopUp(AchievementLayer* screen) {
        for (engine::Node* child : screen->getChildren())
            if (auto* popUp = dynamic_cast<AutoRemoveLayerColor*>(child)) return popUp;
        return nullptr;
    }
};

TEST_F(AchievementScreensTest, SeventyTwoMedalsOnSevenRowsOverTheCoveringUniform) {
    Achievement* done = Achievement::getAchievements()[12];
    // Set before the screen opens, since the medals take their opacity when they are built. Index
    // 12 lands in the second column of the second row: 12 % 11 = 1 and 12 / 11 = 1.
    done->setIsAccomplished(true);
    engine::AudioEngine::clearLog();
    AchievementLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    engine::Node* uniform = screen->getUniform();
    ASSERT_NE(uniform, nullptr);
    EXPECT_FLOAT_EQ(screen->getPositionX(), 1024.0f) << "it starts off screen to the right";
    EXPECT_TRUE(played("woosh.ogg"));
    advance(0.8);
    EXPECT_FLOAT_EQ(screen->getPositionX(), 0.0f);

    // The uniform covers the screen with 1 % to spare.
    const engine::Size art = uniform->getChildByTag(AchievementLayer::kBackgroundTag)->getContentSize();
    // The larger ratio wins, so neither side leaves a gap. Art of 512 by 768 would give 2.02 and
    // 1.01, hence a scale of 2.02.
    EXPECT_FLOAT_EQ(uniform->getScale(), std::max(1024 * 1.01f / art.width, 768 * 1.01f / art.height));
    EXPECT_EQ(uniform->getChildByTag(AchievementLayer::kFrontTag)->getLocalZOrder(), 1000);
    EXPECT_FALSE(uniform->getChildByTag(3)->isVisible());
    EXPECT_FALSE(uniform->getChildByTag(20)->isVisible());
    auto* badge = dynamic_cast<engine::Sprite*>(uniform->getChildByTag(AchievementLayer::kBadgeTag));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getFrameName(), MilitarRange::getCurrentRange()->imageName);
    // The same frame is drawn twice: this sprite is tinted black and its one child lies over it.
    EXPECT_EQ(badge->getColor(), engine::Color3B::BLACK);
    ASSERT_EQ(badge->getChildrenCount(), 1u) << "the insignia over its black copy";

    const std::vector<engine::MenuItemSprite*> medals = medalsOf(screen);
    ASSERT_EQ(medals.size(), 72u);
    const engine::Size u = uniform->getContentSize();
    // Eleven columns have ten gaps and seven rows have six, hence the divisors. On a uniform 1000
    // wide and 1000 high the steps would be 48 and 95, putting medal 12 at x 478 and y 285.
    const float columnStep = 0.48f * u.width / 10, rowStep = 0.57f * u.height / 6;
    for (size_t k = 0; k < medals.size(); ++k) {
        SCOPED_TRACE(k);
        engine::MenuItemSprite* medal = medals[k];
        Achievement* achievement = Achievement::getAchievements()[k];
        // Each medal carries its achievement as user data, in table order.
        EXPECT_EQ(medal->getUserData(), achievement);
        EXPECT_NEAR(medal->getPositionX(), 0.43f * u.width + columnStep * (k % 11), 0.01f);
        // k / 11 is an integer division, so the row number stays the same for eleven medals in a
        // row.
        EXPECT_NEAR(medal->getPositionY(), 0.19f * u.height + rowStep * (k / 11), 0.01f);
        EXPECT_FLOAT_EQ(medal->getScale(), 0.9f);
        const uint8_t opacity = achievement == done ? 255 : 60;
        // Both images are checked, so that a dimmed medal does not light up while it is pressed.
        EXPECT_EQ(medal->getNormalImage()->getOpacity(), opacity);
        EXPECT_EQ(medal->getSelectedImage()->getOpacity(), opacity);
    }
    // 71 / 11 = 6, so the last medal is six row steps above the first, the full height of the
    // grid.
    EXPECT_NEAR(medals[71]->getPositionY() - medals[0]->getPositionY(), 0.57f * u.height, 0.01f)
        << "the seventh row, of six medals, at the top of the grid";
}

TEST_F(AchievementScreensTest, AMedalWonAfterTheBuildStaysDimUntilTheScreenOpensAgain) {
    Achievement* later = Achievement::getAchievements()[3];
    AchievementLayer* first = open();
    later->setIsAccomplished(true);
    // The open screen does not follow the achievement; its medal keeps the opacity it was built
    // with.
    EXPECT_EQ(medalsOf(first)[3]->getNormalImage()->getOpacity(), 60);
    first->removeFromParent();
    // A new layer is built here, and it reads the flag afresh.
    EXPECT_EQ(medalsOf(open())[3]->getNormalImage()->getOpacity(), 255);
}

TEST_F(AchievementScreensTest, TheBackKeyClosesTheCardThenTheScreenAtOnceAndTheButtonSlidesOut) {
    AchievementLayer* screen = open();
    // Lets the slide in finish before the screen is used.
    advance(0.8);
    // Called directly, without a touch, because this test is about the back key; the next one
    // opens the card by tapping.
    screen->didTapAchievement(medalsOf(screen)[0]);
    AutoRemoveLayerColor* popUp = cardPopUp(screen);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getLocalZOrder(), 1000);
    backKey();
    EXPECT_EQ(cardPopUp(screen), nullptr) << "the card takes the first press";
    // One press may close only one thing, so the screen must still be in the scene.
    ASSERT_EQ(screen->getParent(), scene());
    // Cleared after the first press, so the closing sound found below belongs to the second.
    engine::AudioEngine::clearLog();
    backKey();
    // No time is advanced between the press and this check, which is what shows that there is no
    // slide.
    EXPECT_EQ(screen->getParent(), nullptr) << "removed at once, no slide";
    EXPECT_TRUE(played("buttonClose.ogg"));

    AchievementLayer* again = open();
    advance(0.8);
    // The button sits inside the screen's menu, so it takes two lookups by tag.
    auto* back = dynamic_cast<engine::MenuItemSprite*>(
        again->getChildByTag(AchievementLayer::kMenuTag)->getChildByTag(AchievementLayer::kBackItemTag));
    ASSERT_NE(back, nullptr);
    // Relies on the caption being the button's last child.
    auto* caption = dynamic_cast<engine::Label*>(back->getChildren().back());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Back");
    tapOn(back);
    EXPECT_EQ(again->getParent(), scene()) << "it slides out first";
    advance(0.4);
    // Halfway through the 0.8 s it is left of its resting place: it came in from the right and
    // leaves to the left.
    EXPECT_LT(again->getPositionX(), 0.0f);
    advance(0.4);
    // Removal follows the end of the slide. The pointer is still good because _kept holds the
    // layer.
    EXPECT_EQ(again->getParent(), nullptr);
}

TEST_F(AchievementScreensTest, AnyTapClosesTheCardEvenOnTheCard) {
    AchievementLayer* screen = open();
    advance(0.8);
    Achievement* achievement = Achievement::getAchievements()[0];
    tapOn(medalsOf(screen)[0]);
    AutoRemoveLayerColor* popUp = cardPopUp(screen);
    ASSERT_NE(popUp, nullptr);
    // The card is expected to be the pop-up's last child; anything else there makes the cast null.
    auto* card = dynamic_cast<AchievementNode*>(popUp->getChildren().back());
    ASSERT_NE(card, nullptr);
    // The cast is not checked, so a missing label crashes the test instead of failing it.
    const auto text = [card](int tag) {
        return dynamic_cast<engine::Label*>(card->getChildByTag(tag))->getString();
    };
    EXPECT_EQ(text(AchievementNode::kHeaderTag), "Achievements");
    // The card puts the title in double quotes, which the achievement's own title does not
    // include.
    EXPECT_EQ(text(AchievementNode::kTitleTag), "\"" + achievement->getTitle() + "\"");
    EXPECT_EQ(text(AchievementNode::kTextTag), achievement->getText());
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(card->getChildByTag(AchievementNode::kIconTag))->getFrameName(),
              achievement->getIcon());
    advance(0.6);
    // Taps the card itself, not the area around it, since a card that swallowed its touches would
    // stay open.
    tapOn(card);
    advance(0.1);
    EXPECT_EQ(cardPopUp(screen), nullptr);
    EXPECT_EQ(screen->getParent(), scene()) << "the screen stays";
}

TEST_F(AchievementScreensTest, WithoutItsLayoutTheScreenStillTakesTheBackKey) {
    // The file must be written and its folder put first in the search order before the screen
    // opens, so that this unreadable layout is found ahead of the real one.
    writeFile("broken/Uniform.ccbi", "not a layout");
    searchFirstIn(tempDir() + "/broken");
    AchievementLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // A failed layout leaves the uniform null while create still returns a screen, so code using
    // getUniform has to allow for null.
    EXPECT_EQ(screen->getUniform(), nullptr);
    EXPECT_NE(screen->getChildByTag(AchievementLayer::kMenuTag), nullptr) << "the back button is there";
    advance(0.8);
    // The layer itself must handle the key, as there is no uniform to depend on.
    backKey();
    EXPECT_EQ(screen->getParent(), nullptr);
}

} // namespace
