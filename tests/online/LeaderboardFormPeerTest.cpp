// The player board against the loopback leaderboard server: a login and a whole refresh chain
// fill it, a chain failing after the login shows that no connection could be made, and a
// server that refuses the connection leaves the board waiting.
#include <string>

#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/ScrollLayer.h"
#include "core/ui/Spinner.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "online/LeaderboardForm.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardRow.h"
#include "online/LeaderboardTestSupport.h"

namespace {

// Runs the board end to end over a real connection, with nothing inside the program replaced.
// SetUp readies the layout scale, the sprite frames and a running scene; a test then starts the
// server with the data or fault it wants and adds the form last, because the form begins its first
// refresh by itself. From there the tests step frames until the board's visible parts change, and
// judge the outcome by which of the spinner, the message and the list is shown.
class LeaderboardFormPeerTest : public LeaderboardTest {
protected:
    void SetUp() override {
        LeaderboardTest::SetUp();
        LayoutReaderHelper::initWithScaleFactor(2.0f);
        SpriteFrameCacheHelper::addSpriteFramesWithFile("form.plist", false);
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
        step();
    }
    // EXPECT is used because ASSERT can't return from a function with a result; callers therefore
    // repeat the null check with ASSERT_NE. Width 0 keeps the layout's own width.
    LeaderboardForm* addForm() {
        LeaderboardForm* form = LeaderboardForm::create("Game Over", 0);
        EXPECT_NE(form, nullptr);
        if (form) _scene->addChild(form);
        return form;
    }
    engine::Scene* _scene = nullptr;
};

TEST_F(LeaderboardFormPeerTest, TheServersPlayersFillTheBoardWithTheOwnRowHighlighted) {
    // The local player is new to the server and gets 500 points, which places him between Ann
    // (900) and Bob (300): four rows, his own at index 1 with rank 2.
    ASSERT_TRUE(startServer({"--player", "p1|Ann|US|900", "--player", "p2|Bob|fr|300", "--player",
                             "p3|Cy|JP|100", "--newcomer-score", "500", "--trophies", "1|2|10"}));
    LeaderboardForm* form = addForm();
    ASSERT_NE(form, nullptr);
    ScrollLayer* list = form->getScrollLayer();
    // Waits for the list to be both visible and full. It stops at the first such frame, so the
    // scroll to the own row is still under way for the last check.
    ASSERT_TRUE(stepUntil([&] { return list->isVisible() && list->getNumberOfEntries() == 4; }, kAnswerWait));
    EXPECT_FALSE(form->getSpinner()->isVisible());
    EXPECT_FALSE(form->getNoScoreLabel()->isVisible());
    const LeaderboardRow* top = form->getRowTop();
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Label*>(top->getChildByTag(LeaderboardRow::kNameTag))->getString(), "Ann");
    const auto rows = list->getChildrenInScroll();
    const char* names[] = {"Ann", "New player", "Bob", "Cy"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(
            dynamic_cast<engine::Label*>(rows.at(i)->getChildByTag(LeaderboardRow::kNameTag))->getString(),
            names[i]);
        EXPECT_EQ(rows.at(i)->getChildByTag(LeaderboardRow::kHighlightTag)->isVisible(), i == 1) << i;
    }
    EXPECT_EQ(dynamic_cast<engine::Label*>(rows.at(1)->getChildByTag(LeaderboardRow::kRankTag))->getString(),
              "2");
    EXPECT_TRUE(list->isRelaxing()) << "scrolled to the own row";
}

TEST_F(LeaderboardFormPeerTest, AChainFailingAfterTheLoginShowsNoConnection) {
    // The fault answers just the top-player request with a 500, so the login before it succeeds
    // and the chain breaks afterwards.
    ASSERT_TRUE(startServer({"--fault", "top-player=500", "--newcomer-score", "500"}));
    LeaderboardForm* form = addForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(stepUntil([&] { return form->getNoScoreLabel()->isVisible(); }, kAnswerWait));
    EXPECT_TRUE(LeaderboardManager::getInstance()->isLogged());
    EXPECT_EQ(form->getNoScoreLabel()->getString(), LocalizedString("LEADERBOARD_PLAYER_CANT_CONNECT"));
    EXPECT_FALSE(form->getSpinner()->isVisible());
    EXPECT_FALSE(form->getScrollLayer()->isVisible());
}

TEST_F(LeaderboardFormPeerTest, ARefusedServerLeavesTheSpinnerTurning) {
    ASSERT_TRUE(startServer());
    // The address has to be read while the server is up; the next line drops it.
    const std::string url = baseUrl();
    _peer.reset(); // the port now refuses
    // Keeps the settings pointing at the closed port, so the form's login is refused.
    writeSettings({{LeaderboardSettings::kBaseUrlKey, engine::Value(url)}});
    LeaderboardForm* form = addForm();
    ASSERT_NE(form, nullptr);
    // 0.6 s passes the form's first refresh delay, settle() lets the refused login finish, and the
    // further 0.5 s gives a late reaction time to show.
    advance(0.6);
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_FALSE(LeaderboardManager::getInstance()->isLogged());
    EXPECT_TRUE(form->getSpinner()->isVisible());
    EXPECT_FALSE(form->getNoScoreLabel()->isVisible());
    EXPECT_FALSE(form->getScrollLayer()->isVisible());
}

} // namespace
