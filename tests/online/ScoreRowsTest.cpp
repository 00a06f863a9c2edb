// The two score rows: the notification row of a beaten score and the line of a friends' ranking,
// shown here for the player's own best (no photo download; the bridge's tests fetch photos).
#include <gmock/gmock.h>

#include <fstream>

#include "common/GameFixture.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/RankingRow.h"
#include "online/ScoreBeatenRow.h"
#include "online/UserPhotoNode.h"

namespace {

// Every test starts with both frame sheets in the shared cache and an empty scene running. The
// scene is made after the base set-up.
class ScoreRowsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("entity.plist");
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
    }
    engine::Scene* _scene = nullptr;

    // The empty second argument is the player's id slot and the fourth marks the score as the
    // player's own. The ranking test shows the mark with true and hides it with false.
    static UserScore ownBest(int metres) { return UserScore(UserScoreType::Local, "", "Me", true, metres); }
    // Yields null both for a missing tag and for a child of another type, so a test that does not
    // check the result first relies on the row having built its label.
    static engine::Label* label(engine::Node* row, int tag) {
        return dynamic_cast<engine::Label*>(row->getChildByTag(tag));
    }
};

// The expected sizes and positions below are multiples of this side, so the default row is 5 * 64
// = 320 wide and 1.2 * 64 = 76.8 high.
constexpr float kIcon = 64.0f; // the accomplished-mission icon's side

TEST_F(ScoreRowsTest, AScoreBeatenRowTakesItsDefaultSizeFromTheMissionIcon) {
    struct Case {
        engine::Size asked;
        engine::Size made;
    };
    // One side that is zero or negative discards the whole asked size: (400, 0) gives 320 by 76.8,
    // not 400 by 76.8. Only the last case has two positive sides and is kept as asked.
    const Case cases[] = {
        {engine::Size(0, 0), engine::Size(5 * kIcon, 1.2f * kIcon)},
        {engine::Size(400, 0), engine::Size(5 * kIcon, 1.2f * kIcon)},
        {engine::Size(-1, 50), engine::Size(5 * kIcon, 1.2f * kIcon)},
        {engine::Size(600, 100), engine::Size(600, 100)},
    };
    for (const Case& c : cases) {
        ScoreBeatenRow* row =
            ScoreBeatenRow::create(UserScore(UserScoreType::GameServices, "p", "Pia", false, 10), c.asked);
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->getContentSize().width, c.made.width);
        EXPECT_FLOAT_EQ(row->getContentSize().height, c.made.height);
        EXPECT_EQ(row->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        auto* photo = dynamic_cast<UserPhotoNode*>(row->getChildByTag(ScoreBeatenRow::kPhotoTag));
        ASSERT_NE(photo, nullptr);
        EXPECT_FLOAT_EQ(photo->getSize(), kIcon) << "one icon width square";
        // The horizontal places come from the icon, not from the row's width: the photo sits at
        // 0.64 * 64 = 40.96 and the text starts at 1.3 * 64 = 83.2. Only the height moves them, to
        // 38.4 in a default row and 50 in the 100 high one.
        EXPECT_EQ(photo->getPosition(), engine::Vec2(0.64f * kIcon, 0.5f * c.made.height));
        EXPECT_EQ(photo->getLocalZOrder(), 0);
        engine::Label* text = label(row, ScoreBeatenRow::kLabelTag);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getLocalZOrder(), 1);
        EXPECT_EQ(text->getString(), "Pia beaten!");
        EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
        EXPECT_EQ(text->getPosition(), engine::Vec2(1.3f * kIcon, 0.5f * c.made.height));
        // 0.6 is the largest scale, not a fixed one, as the text may shrink to fit. The small
        // margin absorbs float rounding.
        EXPECT_LE(text->getScale(), 0.6f + 1e-5f);
        EXPECT_EQ(row->getScore().name, "Pia");
    }
}

TEST_F(ScoreRowsTest, ALongNameIsScaledDownToFitRightOfThePhoto) {
    const std::string name = "Maximiliano Wolfgang Alejandro de la Vega Montenegro y Villalobos";
    ScoreBeatenRow* row =
        ScoreBeatenRow::create(UserScore(UserScoreType::GameServices, "p", name, false, 10), engine::Size());
    engine::Label* text = label(row, ScoreBeatenRow::kLabelTag);
    ASSERT_NE(text, nullptr);
    EXPECT_LT(text->getScale(), 0.6f);
    // Shrinking has a floor of 0.1, and this name has to fit before it is reached.
    EXPECT_GE(text->getScale(), 0.1f - 1e-5f);
    // The text is anchored at its left edge, so its x is where the free room begins: 320 - 83.2 =
    // 236.8 in a default row. The content size is unscaled and must be multiplied by the scale
    // before comparing.
    const float room = row->getContentSize().width - text->getPositionX();
    EXPECT_LE(text->getContentSize().width * text->getScale(), room + 0.01f);
    EXPECT_LE(text->getContentSize().height * text->getScale(), row->getContentSize().height + 0.01f);
}

TEST_F(ScoreRowsTest, NamesAreArgumentsAndAFormatWithOtherPlaceholdersIsRefused) {
    ScoreBeatenRow* row = ScoreBeatenRow::create(
        UserScore(UserScoreType::GameServices, "p", "%s%n%d", false, 10), engine::Size());
    // The name goes in as an argument and is not read as a format again, so its percent signs come
    // out as typed.
    EXPECT_EQ(label(row, ScoreBeatenRow::kLabelTag)->getString(), "%s%n%d beaten!");

    const std::string folder = tempDir() + "/strings";
    // This table puts a %d before the name's %s, which does not match the single string argument
    // the row passes.
    writeFile("strings/Localized_en.strings", "\"FACEBOOK_SCORE_BEATEN\" = \"%d %s beaten\";\n");
    searchFirstIn(folder);
    // Strings looked up for the first row may still be cached, and the purge makes the next lookup
    // read the new table. The log is cleared so that the count below covers the second row alone.
    PurgeLocalizedStringCached();
    clearLog();
    row =
        ScoreBeatenRow::create(UserScore(UserScoreType::GameServices, "p", "Pia", false, 10), engine::Size());
    // A refused format leaves the key itself as the text and writes one log line.
    EXPECT_EQ(label(row, ScoreBeatenRow::kLabelTag)->getString(), "FACEBOOK_SCORE_BEATEN");
    EXPECT_EQ(countLogLines("FACEBOOK_SCORE_BEATEN"), 1);
}

TEST_F(ScoreRowsTest, ARankingRowOfTheOwnBestShowsTheDefaultPictureAndTheMark) {
    RankingRow* row = RankingRow::create(1234, ownBest(12345));
    ASSERT_NE(row, nullptr);
    _scene->addChild(row);
    EXPECT_EQ(label(row, RankingRow::kPositionTag)->getString(), "1,234");
    EXPECT_EQ(label(row, RankingRow::kScoreTag)->getString(), "12,345");
    EXPECT_EQ(label(row, RankingRow::kNameTag)->getString(), "Me");
    EXPECT_FLOAT_EQ(label(row, RankingRow::kNameTag)->getMaxLineWidth(), 0.55f * row->getContentSize().width);
    EXPECT_TRUE(row->getChildByTag(RankingRow::kOwnLineMarkTag)->isVisible());

    engine::Node* frame = row->getChildByTag(RankingRow::kPhotoFrameTag);
    EXPECT_EQ(frame->getLocalZOrder(), 1) << "the frame over the photo";
    UserPhotoNode* photo = nullptr;
    // The photo is searched by type among the row's children. It stays null if the row has none,
    // which the assertion below catches before the pointer is used.
    for (engine::Node* child : row->getChildren())
        if (auto* found = dynamic_cast<UserPhotoNode*>(child)) photo = found;
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getLocalZOrder(), 0);
    EXPECT_EQ(photo->getPosition(), frame->getPosition());
    // The photo is square, with the frame's height as its side.
    EXPECT_FLOAT_EQ(photo->getSize(), frame->getContentSize().height);
    auto* picture = dynamic_cast<engine::Sprite*>(photo->getChildByTag(UserPhotoNode::kPictureTag));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(UserPhotoNode::kDefaultPhoto));

    // Type and empty id are the same as for the own best, so the flag alone hides the mark here.
    RankingRow* other = RankingRow::create(2, UserScore(UserScoreType::Local, "", "Zed", false, 5));
    EXPECT_FALSE(other->getChildByTag(RankingRow::kOwnLineMarkTag)->isVisible());
}

} // namespace
