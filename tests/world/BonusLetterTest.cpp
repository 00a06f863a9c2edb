// Bonus letters: a pick sets the run's last letter; missed letters and dead players leave it; the
// HUD row's letter nodes.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"
#include "world/pickups/BonusLetter.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

// Lets letters meet a soldier on the prize layer and watches the run's lastBonusLetter, which only
// a pick by a living player changes. Missed letters drift out past the left bound. The last test
// needs no pick: it builds the HUD nodes directly and checks their frame names and opacity.
class BonusLetterTest : public PrizeTest {};

TEST_F(BonusLetterTest, APickSetsTheRunsLastLetterAndTheRunOffersTheNext) {
    run().lastBonusLetter = E::None;
    layer->addCharacter(1, Vec2(400, 300));
    make<BonusLetter>(E::BonusB, Vec2(400, 300));
    frames(1);
    EXPECT_EQ(run().lastBonusLetter, E::BonusB);
    // The soldier still stands at this point, so the second letter is touched within one frame as
    // well.
    make<BonusLetter>(E::BonusO, Vec2(400, 300));
    frames(1);
    EXPECT_EQ(run().lastBonusLetter, E::BonusO);
    EXPECT_EQ(layer->pickParticles, 2);
}

TEST_F(BonusLetterTest, AMissedLetterLeavesTheLastLetter) {
    run().lastBonusLetter = E::BonusN;
    auto* letter = make<BonusLetter>(E::BonusU, Vec2(300, sea() + 20));
    held.emplace_back(letter);
    // The letter has to drift out by itself. The limit of 3600 frames only stops a letter that
    // does not leave.
    for (int i = 0; i < 60 * 60 && onLayer(letter); ++i)
        frames(1);
    EXPECT_FALSE(onLayer(letter));
    EXPECT_LT(letter->getPositionX(), -0.1f * layer->getContentSize().width);
    EXPECT_EQ(run().lastBonusLetter, E::BonusN);
}

TEST_F(BonusLetterTest, ADeadPlayersCharacterPassesThrough) {
    run().lastBonusLetter = E::None;
    // One flag for each player. The character is still on the layer and right on the letter, so
    // the flag alone must prevent the pick.
    run().playerDead = {true, true};
    layer->addCharacter(1, Vec2(400, 300));
    auto* letter = make<BonusLetter>(E::BonusB, Vec2(400, 300));
    frames(1);
    EXPECT_TRUE(onLayer(letter));
    EXPECT_EQ(run().lastBonusLetter, E::None);
}

TEST_F(BonusLetterTest, RowNodesShowTheLetterLitOrAtOpacity100) {
    const char* frames[] = {"bonusLetterB.png", "bonusLetterO.png", "bonusLetterN.png", "bonusLetterU.png",
                            "bonusLetterS.png"};
    for (int i = 0; i < 5; ++i) {
        // Relies on the five letters having consecutive enum values in the order of the frame
        // names: BonusB + 2 must be BonusN.
        const auto type = static_cast<E>(static_cast<int>(E::BonusB) + i);
        EXPECT_STREQ(BonusLetter::getLetterFrameName(type), frames[i]);
        for (bool collected : {true, false}) {
            engine::RefPtr<engine::Node> node(BonusLetter::createBonusNode(type, collected));
            ASSERT_EQ(node->getChildrenCount(), 1u);
            EXPECT_EQ(node->getChildren().at(0)->getOpacity(), collected ? 255 : 100);
        }
    }
    // A type that is no letter still gives a node, just without children, so a caller need not
    // test for null.
    engine::RefPtr<engine::Node> none(BonusLetter::createBonusNode(E::Coin, true));
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

} // namespace
