// The level-progress strip of the second-chance offer: the previews as far as the run and the
// profile's best stage go, the links and the current stage's bar, and where the marker of the
// next score to beat stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "hud/ArmoryFixture.h"
#include "hud/ProgressionLayer.h"
#include "play/Box2DHelpers.h"

namespace {

// In stage order: chain() gives stage k the theme at (k - 1) % 7, so stage 5 is Sunset and an
// eighth would be Jungle again.
constexpr LevelType kThemes[] = {LevelType::Jungle, LevelType::Volcano, LevelType::Snow, LevelType::Tempest,
                                 LevelType::Sunset, LevelType::Japan,   LevelType::Chaos};

// Every layout test writes a level chain, a distance and scores into the state of a started run,
// then creates a fresh strip and reads its children by tag. The strip is built from that state in
// create(), so the state has to be complete before the call. Previews and links carry the stage
// number added to a tag base, which lets the tests address them one by one.
class ProgressionLayerTest : public ArmoryTest {
protected:
    void SetUp() override {
        ArmoryTest::SetUp();
        start();
    }
    // The entry stage, then `stages` themed stages of `length` m with a cave of 200 m after each
    // but the last; the run is `travelled` m into stage `current` (0: the entry stage).
    void chain(int stages, int current, float travelled, float length = 600.0f) {
        // Clearing destroys the old levels, so firstLevel and currentLevel point nowhere until the
        // entry stage is set below.
        state->levels.clear();
        Level* previous = nullptr;
        auto add = [&](LevelType type, int number, float metres) {
            auto level = std::make_unique<Level>();
            level->type = type;
            level->number = number;
            level->length = metres;
            // The links are raw pointers to levels owned by the vector. They stay good while it
            // grows, because only the owning pointers move.
            if (previous) previous->next = level.get();
            previous = level.get();
            state->levels.push_back(std::move(level));
            return previous;
        };
        // The entry stage is current unless a later k matches, which is how current 0 selects it.
        state->firstLevel = state->currentLevel = add(LevelType::Entry, 0, 400.0f);
        for (int k = 1; k <= stages; ++k) {
            Level* stage = add(kThemes[(k - 1) % 7], k, length);
            if (k == current) state->currentLevel = stage;
            // Caves have number 0 like the entry stage, so only themed stages carry a number above
            // 0. chain(7, ...) makes 14 levels: the entry, seven stages and six caves.
            if (k < stages) add(LevelType::Cave, 0, 200.0f);
        }
        state->currentLevel->travelled = travelled;
    }
    void scoreToBeat(int metres, bool own = false) {
        // Replaces the whole list with one score. The player's own is Local with an empty id, a
        // friend's comes from GameServices.
        state->scoresToBeat = {UserScore(own ? UserScoreType::Local : UserScoreType::GameServices,
                                         own ? "" : "f1", own ? "Me" : "Ana", own, metres)};
    }
    // Gives an empty string for a null node, a node that is no sprite and a sprite without a
    // frame, so a mismatch fails the comparison instead of crashing.
    static std::string frameOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }
};

TEST_F(ProgressionLayerTest, StagesAreLitGreyedOrUnknownAndTheCurrentBarBlinks) {
    // With the run in stage 3 and a best of 5, stages 1 to 3 are lit, 4 and 5 show their picture
    // greyed by the HSV shader, and 6 and 7 are unknown.
    profile()->_bestLevel = 5;
    chain(7, 3, 150.0f);
    state->scoresToBeat.clear();
    ProgressionLayer* strip = ProgressionLayer::create();
    ASSERT_NE(strip, nullptr);
    engine::ShaderProgram* hsv = engine::ShaderProgramCache::getInstance()->getProgram("shaderHSV");
    ASSERT_NE(hsv, nullptr);
    // Seven previews 72 apart span six gaps, so the first stands three gaps, 216, left of the
    // middle.
    const float w = 72.0f, x0 = strip->getContentSize().width / 2 - w * 3;
    const float y = strip->getContentSize().height / 2 - 5.4f * getPTMRatio();
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        engine::Node* frame = strip->getChildByTag(ProgressionLayer::kPreviewTagBase + k);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getPosition(), engine::Vec2(x0 + w * (k - 1), y));
        EXPECT_EQ(frameOf(frame),
                  k <= 3 ? "levelPreviewIconFrameComplete.png" : "levelPreviewIconFrameIncomplete.png");
        auto* picture = dynamic_cast<engine::Sprite*>(frame->getChildByTag(ProgressionLayer::kPictureTag));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(frameOf(picture), k <= 5 ? ProgressionLayer::getSpriteName(kThemes[k - 1])
                                           : std::string("levelPreviewIconUnknown.png"));
        EXPECT_EQ(picture->getProgram() == hsv, k == 4 || k == 5);

        engine::Node* link = strip->getChildByTag(ProgressionLayer::kLinkTagBase + k);
        // A link leads from a stage to the next one, so the seventh has none.
        ASSERT_EQ(link != nullptr, k < 7);
        if (!link) continue;
        engine::Node* bar = link->getChildByTag(ProgressionLayer::kBarTag);
        ASSERT_EQ(bar != nullptr, k <= 3);
        if (!bar) continue;
        // Stages already passed have full bars; 150 m of 600 m gives the current one a quarter.
        EXPECT_FLOAT_EQ(bar->getScaleX(), k < 3 ? 1.0f : 150.0f / 600.0f);
        EXPECT_EQ(bar->getActionByTag(ProgressionLayer::kBarBlinkActionTag) != nullptr, k == 3);
    }
    EXPECT_EQ(strip->getChildByTag(ProgressionLayer::kMarkerTag), nullptr) << "no score to beat";
}

// 0 m travelled of 0 m has no quotient, so the expected scale of 1 holds create() to a defined
// answer.
TEST_F(ProgressionLayerTest, AStageWithoutLengthShowsItsBarFull) {
    chain(3, 2, 0.0f, 0.0f);
    ProgressionLayer* strip = ProgressionLayer::create();
    engine::Node* bar =
        strip->getChildByTag(ProgressionLayer::kLinkTagBase + 2)->getChildByTag(ProgressionLayer::kBarTag);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1.0f);
}

TEST_F(ProgressionLayerTest, TheMarkerStandsUnderTheStageTheScoreLiesIn) {
    struct Case {
        const char* name;
        int stages, current;
        float travelled, distance;
        int score;
        // Counted from 0, one less than the stage number: a score of 2900 lies between 2600 and
        // 3200, in stage 5, and gives 4.
        int index; // -1: no marker
    };
    // Stages of 600 m: 100 m into stage 3 at 1500 m, stage 3 began at 1400, 4 at 2000, 5 at 2600.
    const Case cases[] = {
        {"in the current stage", 7, 3, 100, 1500, 1700, 2},
        {"in stage 5", 7, 3, 100, 1500, 2900, 4},
        {"beyond the distance to the last stage", 7, 3, 100, 1500, 1500 + 3000, 6},
        {"anywhere while in the last stage", 7, 7, 100, 5000, 5050, 6},
        {"before the first stage", 7, 0, 100, 100, 200, 0},
        {"no numbered stage", 0, 0, 100, 100, 200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chain(c.stages, c.current, c.travelled);
        state->distance = c.distance;
        scoreToBeat(c.score);
        // The index is checked by itself first, so a wrong stage can be told from a marker drawn
        // in the wrong place.
        EXPECT_EQ(ProgressionLayer::getMarkerIndex(*state, c.score, c.distance), c.index);
        ProgressionLayer* strip = ProgressionLayer::create();
        ASSERT_NE(strip, nullptr);
        engine::Node* marker = strip->getChildByTag(ProgressionLayer::kMarkerTag);
        ASSERT_EQ(marker != nullptr, c.index >= 0);
        if (!marker) continue;
        // The same centring for any number of stages. With seven, index 4 stands 288 right of the
        // first preview and 72 right of the middle.
        const float x0 = strip->getContentSize().width / 2 - 72.0f * (c.stages - 1) / 2;
        EXPECT_FLOAT_EQ(marker->getPositionX(), x0 + 72.0f * c.index);
        EXPECT_FLOAT_EQ(marker->getScale(), 0.6f);
    }
}

TEST_F(ProgressionLayerTest, TheOwnBestIsCaptionedAsThePlayersOwn) {
    chain(4, 2, 0.0f);
    for (bool own : {true, false}) {
        scoreToBeat(1500, own);
        // The own score is given a name other than "Me", so the caption can only match if it comes
        // from the score being the player's own and not from its name.
        state->scoresToBeat.back().name = own ? "my best" : "Ana";
        ProgressionLayer* strip = ProgressionLayer::create();
        engine::Node* marker = strip->getChildByTag(ProgressionLayer::kMarkerTag);
        ASSERT_NE(marker, nullptr);
        auto* caption = dynamic_cast<engine::Label*>(marker->getChildByTag(ProgressionLayer::kCaptionTag));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), own ? "Me" : "Ana");
    }
}

TEST_F(ProgressionLayerTest, TheSecondChanceOfAOnePlayerRunCarriesTheStrip) {
    kill();
    ArmoryLayer* a = open();
    ASSERT_NE(a, nullptr);
    engine::Node* strip = a->getChildByTag(ArmoryLayer::kProgressionTag);
    // The cast gives null both for a missing child and for one of another class, and the fatal
    // check protects the call below.
    ASSERT_NE(dynamic_cast<ProgressionLayer*>(strip), nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 0);
}

} // namespace
