// The poker screen at the end of a run: a prize with the revival brings player 1 of a one-player
// run back, gives the chips left back to the run and leaves without closing the chain.
#include "core/profile/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/GameState.h"
#include "poker/PokerCardHand.h"
#include "poker/PokerLayer.h"

namespace {

using Card = PokerCardConfig;

class PokerRevivalTest : public GameSceneTest {
protected:
    // The run ends with two chips; the first hand is four queens, held, a prize that revives.
    PokerLayer* playFourOfAKind(GameScene* scene) {
        GameManager::getInstance()->_pokerGames = 1;
        scene->getGameState()->pokerChipsToPlay = 2;
        scene->endGame();
        auto* poker = childOfType<PokerLayer>(scene);
        EXPECT_NE(poker, nullptr);
        if (!poker) return nullptr;
        poker->setRandomSource([n = 0]() mutable { return ++n; });
        advance(0.8);
        poker->didTapDrawItem();
        advance(1.3);
        poker->tableCards = {Card{0, 12}, Card{1, 12}, Card{2, 12}, Card{3, 12}, Card{0, 2}};
        poker->holdCard.fill(true);
        poker->didTapDealItem();
        advance(1.5);
        return poker;
    }
};

TEST_F(PokerRevivalTest, FourOfAKindRevivesTheOnePlayerRun) {
    ASSERT_TRUE(PokerCardHand::isPrizeReborn(PokerCardHandType::FourOfAKind)) << "the game's parameters";
    GameScene* scene = runStartedRun(1);
    GameState* state = scene->getGameState();
    PokerLayer* poker = playFourOfAKind(scene);
    ASSERT_NE(poker, nullptr);
    engine::RefPtr<PokerLayer> keep(poker);
    ASSERT_TRUE(poker->getPrizeContainer()->isVisible());
    EXPECT_TRUE(poker->getPrizeChild(PokerLayer::kPrizeHeartLabelTag)->isVisible());
    state->lives[0] = 0;
    poker->didTapGetPrize();
    EXPECT_EQ(poker->getParent(), nullptr) << "gone at once";
    EXPECT_EQ(state->lives[0], 1);
    EXPECT_EQ(state->pokerChipsToPlay, 1) << "the chip left goes back to the run";
    EXPECT_EQ(state->pokerChipsSinceLastPoker, 0);
    EXPECT_EQ(state->reborns, 1);
    EXPECT_EQ(state->pokerReborns, 1);
    EXPECT_FALSE(state->isSecondChanceRefused(1));
    EXPECT_EQ(scene->getBookkeepingCount(), 0) << "the end-of-run chain does not go on";
}

TEST_F(PokerRevivalTest, ATwoPlayerRunIsNeverRevived) {
    GameScene* scene = runStartedRun(2);
    PokerLayer* poker = playFourOfAKind(scene);
    ASSERT_NE(poker, nullptr);
    ASSERT_TRUE(poker->getPrizeContainer()->isVisible());
    EXPECT_FALSE(poker->getPrizeChild(PokerLayer::kPrizeHeartLabelTag)->isVisible());
    const int gems = GameManager::getInstance()->_specialCoins;
    poker->didTapGetPrize();
    EXPECT_EQ(poker->getParent(), scene);
    EXPECT_EQ(scene->getGameState()->reborns, 0);
    EXPECT_EQ(GameManager::getInstance()->_specialCoins,
              gems + PokerCardHand::getPrizeSpecialCoins(PokerCardHandType::FourOfAKind));
}

} // namespace
