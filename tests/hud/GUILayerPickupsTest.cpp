// The HUD's answers to picked power-ups and letters, the next-score badge and the banners.
#include <gtest/gtest.h>

#include "career/Mission.h"
#include "career/MissionRow.h"
#include "core/ui/SpriteOrEmpty.h"
#include "hud/HudFixture.h"
#include "online/UserPhotoNode.h"
#include "world/pickups/BonusLetter.h"
#include "world/pickups/PowerUp.h"

namespace {

using E = GameEntityType;

// Starts every test from a HUD that has finished its entry, and finds the passing nodes by what
// they show, since halos and letters are not reached through accessors.
class GUILayerPickupsTest : public HudTest {
protected:
    // The entry has to be over before a test begins, because halos, icons and banners are compared
    // by their place in the HUD and a moving HUD would shift them.
    void SetUp() override {
        HudTest::SetUp();
        startScene();
        hud->runEntry();
        advance(1.1); // in view, at the origin
    }
    // The additive sprites of the HUD that show the halo.
    std::vector<engine::Sprite*> halos() const {
        // Compares the frames by identity, not by name, so both have to be the same object from
        // the frame cache.
        std::vector<engine::Sprite*> found;
        for (engine::Sprite* sprite : childrenOfType<engine::Sprite>())
            if (sprite->getSpriteFrame() == frame("guiPowerUpHalo.png")) found.push_back(sprite);
        return found;
    }
    engine::Sprite* slot(int player = 1) const { return hud->getPowerUpSlot(player); }
    // The HUD's children holding a letter (the nodes BonusLetter makes), in the order added.
    std::vector<engine::Node*> letters() const {
        // A letter is recognised by its build: a plain Node with a single Sprite as its child. The
        // typeid test keeps out classes derived from Node, which a dynamic_cast would let through.
        std::vector<engine::Node*> found;
        for (engine::Node* child : hud->getChildren())
            if (child->getChildrenCount() == 1 && dynamic_cast<engine::Sprite*>(child->getChildren().at(0)) &&
                typeid(*child) == typeid(engine::Node))
                found.push_back(child);
        return found;
    }
};

// The heart flashed is chosen by the lives held after the pick: with 2 lives it is the second
// heart, tag kFullHeartTag + 1. With 0 lives there is no heart to point at, so nothing may flash.
TEST_F(GUILayerPickupsTest, AHealthPackFlashesTheHeartOfTheLivesNowHeld) {
    struct Case {
        int lives;
        int heart; // 0: no flash
    };
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.lives);
        advance(1.1); // earlier halos gone
        state->lives[0] = c.lives;
        hud->didPickPowerUp(E::PowerUpHealthPack, engine::Vec2(300, 300), 1);
        const std::vector<engine::Sprite*> found = halos();
        if (c.heart == 0) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        engine::Node* heart = panelChild(1, GUILayer::kFullHeartTag + c.heart - 1);
        // The heart belongs to the player's panel while the halo is a child of the HUD, so the
        // heart's position is converted before the two are compared.
        EXPECT_EQ(found[0]->getPosition(), inHud(heart));
        EXPECT_FLOAT_EQ(found[0]->getScale(), 16.0f);
        EXPECT_EQ(found[0]->getBlendFunc(), engine::kAdditive);
        EXPECT_EQ(found[0]->getLocalZOrder(), heart->getLocalZOrder() + 1);
        // A halo lasts about a second and removes itself.
        advance(1.05);
        EXPECT_TRUE(halos().empty());
    }
}

// The number of children is enough here: any icon, halo or label for the samba would raise it.
TEST_F(GUILayerPickupsTest, TheSambaShowsNothing) {
    const size_t children = hud->getChildrenCount();
    hud->didPickPowerUp(E::PowerUpSamba, engine::Vec2(300, 300), 1);
    EXPECT_EQ(hud->getChildrenCount(), children);
}

TEST_F(GUILayerPickupsTest, APickedWeaponFliesToItsPlayersSlotWithATrail) {
    const size_t children = hud->getChildrenCount();
    hud->didPickPowerUp(E::PowerUpLaser, engine::Vec2(400, 200), 7); // any number but 1: player 2
    ASSERT_EQ(hud->getChildrenCount(), children + 1);
    // The icon was the last sprite added, so it is the last in the list. The pointer stays usable
    // while the icon flies, which is why it is not read after the arrival.
    engine::Sprite* icon = childrenOfType<engine::Sprite>().back();
    EXPECT_EQ(icon->getSpriteFrame(), frame(PowerUp::getSmallIconFrameName(E::PowerUpLaser)));
    EXPECT_EQ(icon->getPosition(), engine::Vec2(400, 200));
    advance(0.5);
    // Copies every 0.05 s, each fading from 200 over 0.5 s, under the icon.
    size_t copies = 0;
    for (engine::Sprite* sprite : childrenOfType<engine::Sprite>())
        if (sprite != icon && sprite->getSpriteFrame() == icon->getSpriteFrame()) {
            ++copies;
            EXPECT_LT(sprite->getLocalZOrder(), icon->getLocalZOrder());
            EXPECT_LE(sprite->getOpacity(), 200);
        }
    // Half a second at one copy every 0.05 s makes about ten. Asking for 8 leaves room for the
    // rounding to frames.
    EXPECT_GE(copies, 8u);
    EXPECT_NE(slot(2)->getSpriteFrame(), icon->getSpriteFrame()); // the icon arrives only at the end
    // Brings the flight to 1.05 s, just past its end at 1 s.
    advance(0.55);
    EXPECT_EQ(slot(2)->getSpriteFrame(), frame(PowerUp::getSmallIconFrameName(E::PowerUpLaser)));
    EXPECT_EQ(halos().size(), 1u);
    EXPECT_EQ(halos()[0]->getPosition(), inHud(slot(2)));
    // The other player's slot has to stay empty, or the pick went to the wrong side.
    EXPECT_EQ(slot(1)->getSpriteFrame(), frame("guiIconEmpty.png"));
    advance(1.0);
    EXPECT_EQ(hud->getChildrenCount(), children); // icon, copies and halo gone
}

// Two flights overlap: the laser leaves at 0 s and lands at 1 s, the plasma leaves at 0.5 s and
// lands at 1.5 s. The checks at 1.1 s and 1.6 s fall just after each landing.
TEST_F(GUILayerPickupsTest, TheSlotShowsWhicheverIconArrivesLastAndEmptiesAtOnce) {
    hud->didPickPowerUp(E::PowerUpLaser, engine::Vec2(400, 200), 1);
    advance(0.5);
    hud->didPickPowerUp(E::PowerUpPlasma, engine::Vec2(400, 200), 1);
    advance(0.6);
    EXPECT_EQ(slot()->getSpriteFrame(), frame(PowerUp::getSmallIconFrameName(E::PowerUpLaser)));
    // The laser's ammunition runs out while the plasma flies: empty at once, then the plasma.
    hud->didFinishPowerUp(1);
    // No frame passes between the call and this check. Emptying the slot must not cancel the
    // plasma still in flight, which fills it half a second later.
    EXPECT_EQ(slot()->getSpriteFrame(), frame("guiIconEmpty.png"));
    advance(0.5);
    EXPECT_EQ(slot()->getSpriteFrame(), frame(PowerUp::getSmallIconFrameName(E::PowerUpPlasma)));
}

// Five letters rise as a row while a sixth flies from the pick to its place. The row is thus read
// by index: 0 to 4 are the word, 5 is the flying copy.
TEST_F(GUILayerPickupsTest, ALetterRisesWithItsRowAndFliesToItsPlace) {
    const engine::Size letter = spriteFrameSize("bonusLetterB.png");
    ASSERT_GT(letter.width, 0.0f);
    const float width = hud->getContentSize().width;
    hud->didPickBonusLetter(E::BonusO, engine::Vec2(700, 400));
    std::vector<engine::Node*> row = letters();
    ASSERT_EQ(row.size(), 6u); // B O N U S and the flying O
    for (int i = 0; i < 5; ++i) {
        // B lit, the others (the O included until its copy lands) at 100.
        EXPECT_EQ(row[i]->getChildren().at(0)->getOpacity(), i == 0 ? 255 : 100) << i;
        EXPECT_FLOAT_EQ(row[i]->getPositionY(), -letter.height) << i; // 2h below its place
    }
    EXPECT_EQ(row[5]->getPosition(), engine::Vec2(700, 400));
    // The rise and the flight both take about a second.
    advance(1.02);
    for (int i = 0; i < 5; ++i) {
        // The row is centred on its third letter, with 1.25 letter widths between neighbours. The
        // O, at i = 1, stands 1.25 widths to the left of the middle.
        EXPECT_NEAR(row[i]->getPositionX(), 0.5f * width + (i - 2) * 1.25f * letter.width, 1e-3f) << i;
        EXPECT_NEAR(row[i]->getPositionY(), letter.height, 0.5f) << i;
    }
    EXPECT_NEAR(row[5]->getPositionX(), row[1]->getPositionX(), 0.5f);
    EXPECT_EQ(halos().size(), 1u);
    // 2 s after the arrival the six letters slide down and go.
    advance(2.0);
    // About 3.02 s after the pick the letters are only about to leave, so the row is still
    // complete. The next 0.55 s cover the slide down and the removal.
    EXPECT_EQ(letters().size(), 6u);
    advance(0.55);
    EXPECT_TRUE(letters().empty());
}

// The S ends the word, so the four letters before it are lit from the start and the pops follow
// once it has landed.
TEST_F(GUILayerPickupsTest, TheSPopsTheWholeWordWithFiveSounds) {
    const size_t before = countPlays("bonus.ogg");
    hud->didPickBonusLetter(E::BonusS, engine::Vec2(700, 400));
    const std::vector<engine::Node*> row = letters();
    ASSERT_EQ(row.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row[i]->getChildren().at(0)->getOpacity(), 255) << i;
    advance(1.0); // the S lands
    // The landing itself is silent: the first sound comes a little later, with the first pop.
    EXPECT_EQ(countPlays("bonus.ogg"), before);
    advance(0.21);
    EXPECT_EQ(countPlays("bonus.ogg"), before + 1);
    // At 1.21 s the first letter is near its largest while the second has not begun, so the
    // letters pop one by one and not together.
    EXPECT_GT(row[0]->getScale(), 1.4f);
    EXPECT_FLOAT_EQ(row[1]->getScale(), 1.0f);
    advance(0.8);
    // At about 2 s each of the five letters has had its sound, which puts them about 0.2 s apart.
    EXPECT_EQ(countPlays("bonus.ogg"), before + 5);
    advance(0.55);
    for (engine::Node* node : row)
        EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

// The first badge is for a score of 1200 at a distance of 1500, which would leave -300 metres and
// has to read 0.
TEST_F(GUILayerPickupsTest, TheBadgeShowsTheMetresLeftWithAPhotoAndAName) {
    state->distance = 1500.0f;
    hud->showNextScoreToBeat(UserScore(UserScoreType::GameServices, "ann", "Ann", false, 1200), false);
    engine::Node* badge = hud->getChildByTag(GUILayer::kNextScoreBadgeTag);
    ASSERT_NE(badge, nullptr);
    std::vector<std::string> texts;
    bool photo = false;
    for (engine::Node* child : badge->getChildren()) {
        if (auto* l = dynamic_cast<engine::Label*>(child)) texts.push_back(l->getString());
        // The or keeps a photo once found, whatever children follow it.
        photo = photo || dynamic_cast<UserPhotoNode*>(child);
    }
    EXPECT_TRUE(photo);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "Ann"})); // passed already: 0, not negative
    // The badge is drawn at 4/3 of its frame's width. It starts one such width beyond the right
    // edge, out of view.
    const float fw = spriteFrameSize("nextScoreFrame.png").width * 4.0f / 3.0f;
    const float width = hud->getContentSize().width;
    EXPECT_FLOAT_EQ(badge->getPositionX(), width + fw);

    // The own best is named by the strings file; the metres left are truncated, every 1/60 s.
    hud->showNextScoreToBeat(UserScore(UserScoreType::Local, "", "", true, 2000), true);
    // Fetched again because the second call replaced the first badge, and the old pointer must not
    // be used.
    badge = hud->getChildByTag(GUILayer::kNextScoreBadgeTag);
    state->distance = 1499.6f;
    // Long enough for the slide of 0.7 s and for an update of the text. 2000 - 1499.6 = 500.4,
    // which is cut to 500.
    advance(0.75);
    texts.clear();
    for (engine::Node* child : badge->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) texts.push_back(l->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"500", "Me"}));
    // The slide covers 1.75 badge widths, so the badge comes to rest 0.75 widths inside the right
    // edge.
    EXPECT_NEAR(badge->getPositionX(), width + fw - 1.75f * fw, 0.5f);
}

TEST_F(GUILayerPickupsTest, AFollowingBadgeLeavesOnceItsScoreIsPassedAFixedOneStaysItsTime) {
    const UserScore score(UserScoreType::GameServices, "bo", "Bo", false, 300);
    // Fixed: in 0.7 s, 2.5 s whatever the distance, out 0.7 s.
    hud->showNextScoreToBeat(score, false);
    state->distance = 400.0f;
    // The whole stay is 0.7 + 2.5 + 0.7 = 3.9 s, and the two checks stand at 3.8 s and 3.95 s. The
    // distance of 400 is already past the score of 300, which a fixed badge ignores.
    advance(3.8);
    EXPECT_TRUE(hud->isShowingNextScoreToBeat());
    advance(0.15);
    EXPECT_FALSE(hud->isShowingNextScoreToBeat());

    state->distance = 100.0f;
    hud->showNextScoreToBeat(score, true);
    engine::Node* badge = hud->getChildByTag(GUILayer::kNextScoreBadgeTag);
    advance(2.0);
    // The following badge is in place and watches the distance through this action. Its end is how
    // the test sees that the badge has decided to leave.
    EXPECT_NE(badge->getActionByTag(GUILayer::kBadgeWatchActionTag), nullptr);
    const float shown = badge->getPositionX();
    // Just past the score of 300. The 0.05 s that follow cover a few frames, enough for the watch
    // to notice.
    state->distance = 300.5f;
    advance(0.05);
    EXPECT_EQ(badge->getActionByTag(GUILayer::kBadgeWatchActionTag), nullptr);
    EXPECT_GT(badge->getPositionX(), shown); // leaving at once
    advance(0.7);
    EXPECT_FALSE(hud->isShowingNextScoreToBeat());
}

// The count is taken right after the second call, with no frame in between, so the old badge has
// to be removed at once and not slid out.
TEST_F(GUILayerPickupsTest, ANewBadgeReplacesTheOneShown) {
    hud->showNextScoreToBeat(UserScore(UserScoreType::GameServices, "a", "A", false, 300), true);
    hud->showNextScoreToBeat(UserScore(UserScoreType::GameServices, "b", "B", false, 400), false);
    size_t badges = 0;
    for (engine::Node* child : hud->getChildren())
        badges += child->getTag() == GUILayer::kNextScoreBadgeTag;
    EXPECT_EQ(badges, 1u);
}

TEST_F(GUILayerPickupsTest, BannersSlideInFromTheRightStayAndGo) {
    const float width = hud->getContentSize().width;
    const size_t sounds = countPlays("bonus.ogg");
    // The banner's text does not depend on the score, so an empty one will do. The sound is
    // checked before the level banner is shown, so it can only come from the record.
    hud->showNewRecord(UserScore());
    EXPECT_EQ(countPlays("bonus.ogg"), sounds + 1);
    hud->showLevelEntry("Jungle", 3);
    engine::Label* record = nullptr;
    engine::Label* number = nullptr;
    engine::Label* title = nullptr;
    for (engine::Label* l : childrenOfType<engine::Label>()) {
        if (l->getString() == "NEW RECORD!") record = l;
        if (l->getString() == "STAGE 3") number = l;
        if (l->getString() == "Jungle") title = l;
    }
    // Missing any of the three would make the reads below use a null pointer, so the test stops
    // here.
    ASSERT_TRUE(record && number && title);
    EXPECT_EQ(record->getColor(), engine::Color3B(255, 192, 0));
    EXPECT_EQ(number->getColor(), engine::Color3B(255, 192, 0));
    // The anchor is the top right corner, so the positions below are those of the text's right
    // edge, and a longer text grows to the left.
    EXPECT_EQ(record->getAnchorPoint(), engine::Vec2(1, 1));
    // The resting place is 0.965 of the width, and the banner starts half a screen further right:
    // 0.965 + 0.5 = 1.465.
    EXPECT_FLOAT_EQ(record->getPositionX(), 1.465f * width);
    EXPECT_FLOAT_EQ(title->getPositionY(), 1.25f * title->getContentSize().height);
    // The stage number stands on top of the title, one title height higher.
    EXPECT_FLOAT_EQ(number->getPositionY(), title->getPositionY() + title->getContentSize().height);
    advance(0.55);
    EXPECT_NEAR(record->getPositionX(), 0.965f * width, 0.5f);
    EXPECT_NEAR(title->getPositionX(), 0.965f * width, 0.5f);
    // At 3.55 s the banners are still up, and at 4.05 s they have slid away and been removed.
    advance(3.0);
    EXPECT_TRUE(hasBanner("STAGE 3"));
    advance(0.5);
    EXPECT_FALSE(hasBanner("NEW RECORD!"));
    EXPECT_FALSE(hasBanner("STAGE 3"));
    EXPECT_FALSE(hasBanner("Jungle"));
}

TEST_F(GUILayerPickupsTest, TheMissionRowsSlideInOneAfterAnother) {
    const std::vector<Mission*> missions = state->getMissions();
    ASSERT_EQ(missions.size(), 4u);
    // Set before the rows are shown, so that the third one is built as accomplished.
    missions[2]->setIsAccomplished(true);
    hud->showMissions();
    std::vector<MissionRow*> rows = childrenOfType<MissionRow>();
    ASSERT_EQ(rows.size(), 4u);
    const float width = hud->getContentSize().width;
    const float start = rows[0]->getPositionX();
    // 0.5 x 0.4 - 0.5 = -0.3, so the rows begin 0.3 of the width to the left of the HUD's origin
    // and slide in from there.
    EXPECT_FLOAT_EQ(start, 0.5f * 0.4f * width - 0.5f * width);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i - 1]->getPositionY(), rows[i]->getPositionY()) << i;
    EXPECT_LT(rows[2]->getIcon()->getOpacity(), 255); // accomplished: transparent
    EXPECT_EQ(rows[1]->getIcon()->getOpacity(), 255);
    // Row i waits 0.2 x i s: the first starts after 0.2 s, the fourth after 0.8 s.
    advance(0.19);
    EXPECT_FLOAT_EQ(rows[0]->getPositionX(), start);
    advance(0.05);
    EXPECT_GT(rows[0]->getPositionX(), start);
    // At 0.24 s only the first row has moved, as the second waits until 0.4 s.
    EXPECT_FLOAT_EQ(rows[1]->getPositionX(), start);
    advance(0.55);
    // At 0.79 s the fourth row is still waiting, and 0.05 s later it is on its way.
    EXPECT_FLOAT_EQ(rows[3]->getPositionX(), start);
    advance(0.05);
    EXPECT_GT(rows[3]->getPositionX(), start);
    // Up to about 4.94 s in total, by which time the last row has come, stayed and been removed as
    // well.
    advance(4.1);
    EXPECT_TRUE(childrenOfType<MissionRow>().empty());
}

} // namespace
